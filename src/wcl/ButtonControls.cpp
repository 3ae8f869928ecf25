// Window class library: buttons and frames.
#include "ButtonControls.h"

#include "DialogTemplate.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace corvanth::wcl {

// Wires the Qt buttons and frames to the window class library: a push button's click leaves as an
// event named after its label, while radio buttons keep their state among themselves. A multi-line
// radio button puts its caption in a child label, so text access, hit testing and layout all ask
// first whether that label exists. A radio button joins a group through ADDBUTTON, which sets its
// back pointer and listens to its toggled signal. From then on clicks and arrow keys check a
// button, and the signal makes the group release the others.
PUSHBUTTON::PUSHBUTTON(Window* window, QWidget* parent)
    : QPushButton(parent), Control(this, window) {
    // Inside a QDialog, Qt would otherwise let a push button become the default by taking the
    // focus; here just the template's "default" style decides.
    setAutoDefault(false);
    // The name is read at the click, not now: the label is set later by applySpec.
    connect(this, &QPushButton::clicked, this, [this] { raiseEvent(NAME()); });
}

void PUSHBUTTON::applySpec(const ControlSpec& spec) {
    Control::applySpec(spec);
    setDefault(spec.has(QStringLiteral("default")));
}

CHECKBOX::CHECKBOX(Window* window, QWidget* parent) : QCheckBox(parent), Control(this, window) {}

RADIOBUTTON::RADIOBUTTON(Window* window, QWidget* parent)
    : QRadioButton(parent), Control(this, window) {
    // Grouping is the RADIOBUTTONGROUP's, not the parent widget's.
    setAutoExclusive(false);
}

void RADIOBUTTON::applySpec(const ControlSpec& spec) {
    // The label must exist before Control::applySpec, which sets the text through the virtual
    // setTEXTVALUE; otherwise the caption would go to the button itself.
    if (spec.has(QStringLiteral("multiline")) && !wrapped_) {
        // The button draws its mark; a label beside it shows the caption broken into lines.
        wrapped_ = new QLabel(this);
        wrapped_->setWordWrap(true);
        wrapped_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        wrapped_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    Control::applySpec(spec);
    // Qt holds back the resize event of a widget not yet shown, so the label is placed here as
    // well.
    placeCaption();
}

QString RADIOBUTTON::TEXTVALUE() const {
    return wrapped_ ? wrapped_->text() : text();
}

void RADIOBUTTON::setTEXTVALUE(const QString& t) {
    if (wrapped_)
        wrapped_->setText(t);
    else
        setText(t);
}

bool RADIOBUTTON::hitButton(const QPoint& pos) const {
    // Qt's own test goes by the button's text, which is empty when the label carries the caption.
    return wrapped_ ? rect().contains(pos) : QRadioButton::hitButton(pos);
}

void RADIOBUTTON::resizeEvent(QResizeEvent* event) {
    QRadioButton::resizeEvent(event);
    placeCaption();
}

void RADIOBUTTON::nextCheckState() {
    if (group_) {
        // Without automatic exclusion Qt would toggle, and a second click would leave the group
        // with no pressed button.
        if (!isChecked())
            setChecked(true);
        return;
    }
    QRadioButton::nextCheckState();
}

void RADIOBUTTON::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool arrow =
        key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
    if (!group_ || !arrow || event->modifiers() != Qt::NoModifier) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    const QList<RADIOBUTTON*> buttons = group_->BUTTONS();
    const int step = key == Qt::Key_Up || key == Qt::Key_Left ? -1 : 1;
    const auto at = buttons.indexOf(this);
    for (qsizetype i = 1; i < buttons.size(); ++i) {
        // Adding the size keeps the index from going negative: with three buttons, Up on the first
        // gives (0 - 1 + 3) % 3 = 2, the last one.
        RADIOBUTTON* next = buttons.at((at + step * i + buttons.size()) % buttons.size());
        if (next->isVisible() && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            // click() runs through nextCheckState and also emits clicked, as a mouse click does.
            next->click();
            break;
        }
    }
    event->accept();
}

void RADIOBUTTON::placeCaption() {
    if (!wrapped_)
        return;
    QStyleOptionButton option;
    initStyleOption(&option);
    const int left = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, this) +
                     style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &option, this);
    // With an indicator of 16 and a spacing of 6, a button 100 wide gives a label 78 wide at 22;
    // one narrower than 22 gives width 0.
    wrapped_->setGeometry(left, 0, std::max(0, width() - left), height());
}

GROUPBOX::GROUPBOX(Window* window, QWidget* parent) : QGroupBox(parent), Control(this, window) {}

RADIOBUTTONGROUP::RADIOBUTTONGROUP(Window* window, QWidget* parent) : GROUPBOX(window, parent) {}

void RADIOBUTTONGROUP::ADDBUTTON(RADIOBUTTON* button, const QVariant& value) {
    if (!button)
        return;
    button->group_ = this;
    buttons_.append({button, value});
    connect(button, &QAbstractButton::toggled, this, [this, button](bool on) {
        if (on)
            pressed(button);
    });
    // A button checked before it joined sends no toggled signal now, so the others are released by
    // hand.
    if (button->isChecked())
        pressed(button);
}

void RADIOBUTTONGROUP::pressed(RADIOBUTTON* button) {
    for (const auto& [other, value] : buttons_) {
        if (other && other != button)
            other->setChecked(false);
    }
}

QVariant RADIOBUTTONGROUP::VALUE() const {
    for (const auto& [button, value] : buttons_) {
        if (button && button->isChecked())
            return value;
    }
    return {};
}

// A value no button stands for changes nothing; if several stand for it, the last one stays
// pressed.
void RADIOBUTTONGROUP::setVALUE(const QVariant& value) {
    for (const auto& [button, v] : buttons_) {
        if (button && v == value)
            button->setChecked(true);
    }
}

QList<RADIOBUTTON*> RADIOBUTTONGROUP::BUTTONS() const {
    QList<RADIOBUTTON*> result;
    for (const auto& b : buttons_) {
        if (b.first)
            result.append(b.first);
    }
    return result;
}

} // namespace corvanth::wcl
