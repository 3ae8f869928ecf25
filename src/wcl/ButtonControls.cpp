// Window class library: buttons and frames.
#include "ButtonControls.h"

#include "DialogTemplate.h"

#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace corvanth::wcl {

PUSHBUTTON::PUSHBUTTON(Window* window, QWidget* parent)
    : QPushButton(parent), Control(this, window) {
    setAutoDefault(false);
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
    if (spec.has(QStringLiteral("multiline")) && !wrapped_) {
        // The button draws its mark; a label beside it shows the caption broken into lines.
        wrapped_ = new QLabel(this);
        wrapped_->setWordWrap(true);
        wrapped_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        wrapped_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    Control::applySpec(spec);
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
    return wrapped_ ? rect().contains(pos) : QRadioButton::hitButton(pos);
}

void RADIOBUTTON::resizeEvent(QResizeEvent* event) {
    QRadioButton::resizeEvent(event);
    placeCaption();
}

void RADIOBUTTON::placeCaption() {
    if (!wrapped_)
        return;
    QStyleOptionButton option;
    initStyleOption(&option);
    const int left = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, this) +
                     style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &option, this);
    wrapped_->setGeometry(left, 0, std::max(0, width() - left), height());
}

GROUPBOX::GROUPBOX(Window* window, QWidget* parent) : QGroupBox(parent), Control(this, window) {}

RADIOBUTTONGROUP::RADIOBUTTONGROUP(Window* window, QWidget* parent) : GROUPBOX(window, parent) {
    group_.setExclusive(true);
}

void RADIOBUTTONGROUP::ADDBUTTON(RADIOBUTTON* button, const QVariant& value) {
    if (!button)
        return;
    group_.addButton(button);
    buttons_.append({button, value});
}

QVariant RADIOBUTTONGROUP::VALUE() const {
    for (const auto& [button, value] : buttons_) {
        if (button->isChecked())
            return value;
    }
    return {};
}

void RADIOBUTTONGROUP::setVALUE(const QVariant& value) {
    for (const auto& [button, v] : buttons_) {
        if (v == value)
            button->setChecked(true);
    }
}

QList<RADIOBUTTON*> RADIOBUTTONGROUP::BUTTONS() const {
    QList<RADIOBUTTON*> result;
    for (const auto& b : buttons_)
        result.append(b.first);
    return result;
}

} // namespace corvanth::wcl
