// Window class library: slider, tab control, pictures, rich edit and the control container.
#include "OtherControls.h"

#include "ControlRegistry.h"
#include "DialogTemplate.h"
#include "ErrorHandler.h"
#include "Pictures.h"
#include "Window.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>
#include <QVBoxLayout>

#include <utility>

#include "rtf/Cp1252.h"
#include "rtf/RtfReader.h"

namespace corvanth::wcl {

// ---- VERTICALSLIDER

VERTICALSLIDER::VERTICALSLIDER(Window* window, QWidget* parent)
    : QSlider(Qt::Vertical, parent), Control(this, window) {
    // The low end at the top.
    setInvertedAppearance(true);
    setInvertedControls(true);
    setPageStep(1);
}

void VERTICALSLIDER::applySpec(const ControlSpec& spec) {
    Control::applySpec(spec);
    if (spec.has(QStringLiteral("ticks"))) {
        setTickPosition(QSlider::TicksBothSides);
        setTickInterval(1);
    }
}

// ---- TABCONTROL

TABCONTROL::TABCONTROL(Window* window, QWidget* parent)
    : QTabWidget(parent), Control(this, window) {}

void TABCONTROL::APPENDTAB(const QString& pageName, const QString& caption, Window* page) {
    if (!page)
        return;
    page->setProperty("wclPageName", pageName);
    // The tab control shows the current page and keeps the others hidden.
    addTab(page, caption);
}

void TABCONTROL::SELECTTAB(const QString& pageName) {
    if (Window* page = PAGE(pageName))
        setCurrentWidget(page);
}

QString TABCONTROL::CURRENTTAB() const {
    return currentWidget() ? currentWidget()->property("wclPageName").toString() : QString();
}

Window* TABCONTROL::PAGE(const QString& pageName) const {
    for (int i = 0; i < count(); ++i) {
        if (widget(i)->property("wclPageName").toString() == pageName)
            return qobject_cast<Window*>(widget(i));
    }
    return nullptr;
}

// ---- FIXEDBITMAP

FIXEDBITMAP::FIXEDBITMAP(Window* window, QWidget* parent) : QLabel(parent), Control(this, window) {
    setScaledContents(true);
}

void FIXEDBITMAP::applySpec(const ControlSpec& spec) {
    Control::applySpec(spec);
    if (spec.keys.contains(QStringLiteral("image")))
        BITMAP(spec.key(QStringLiteral("image")));
}

void FIXEDBITMAP::BITMAP(const QString& name) {
    setPixmap(wcl::picture(QStringLiteral(":/images/%1.png").arg(name)));
}

// ---- ANIMATIONCONTROL

ANIMATIONCONTROL::ANIMATIONCONTROL(Window* window, QWidget* parent)
    : QLabel(parent), Control(this, window) {
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TranslucentBackground);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { showFrame(frame_ + 1); });
}

bool ANIMATIONCONTROL::OPEN(int resourceId) {
    if (resourceId != 111)
        return false;
    QVector<QPixmap> frames;
    for (int n = 1; n <= 25; ++n) {
        const QString path =
            QStringLiteral(":/images/download/%1.png").arg(n, 2, 10, QLatin1Char('0'));
        if (!QFile::exists(path))
            return false;
        frames.append(QPixmap(path));
    }
    OPEN(frames, 4);
    return true;
}

void ANIMATIONCONTROL::OPEN(const QVector<QPixmap>& frames, int framesPerSecond) {
    STOP();
    frames_ = frames;
    timer_.setInterval(1000 / qMax(1, framesPerSecond));
    showFrame(0);
}

void ANIMATIONCONTROL::PLAY() {
    if (!frames_.isEmpty())
        timer_.start();
}

void ANIMATIONCONTROL::STOP() {
    timer_.stop();
}

void ANIMATIONCONTROL::showFrame(int n) {
    if (frames_.isEmpty())
        return;
    frame_ = static_cast<int>(n % frames_.size());
    setPixmap(frames_.at(frame_));
}

// ---- RICHEDIT

RICHEDIT::RICHEDIT(Window* window, QWidget* parent) : QTextEdit(parent), Control(this, window) {
    setReadOnly(true);
    setAcceptRichText(true);
}

void RICHEDIT::applySpec(const ControlSpec& spec) {
    Control::applySpec(spec);
    // The scroll bar a template asks for shows also while the text fits.
    templateScrollBar_ = spec.has(QStringLiteral("vscroll"));
    if (templateScrollBar_)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void RICHEDIT::setVALUE(const QByteArray& rtf) {
    // The text is read into a document of its own that the field then takes: filled in place,
    // every piece the reader adds would lay out the field's whole document again, which makes
    // a long text take milliseconds instead of microseconds.
    const QTextDocument* current = QTextEdit::document();
    auto* filled = new QTextDocument(this);
    filled->setDefaultFont(current->defaultFont());
    filled->setDocumentMargin(current->documentMargin());
    rtf::fillDocument(*filled, rtf);
    if (isVisible()) {
        takeDocument(filled);
    } else {
        delete kept_;
        kept_ = filled;
    }
}

void RICHEDIT::takeDocument(QTextDocument* filled) {
    // The field deletes the document it made itself when it takes another; ours we delete.
    QTextDocument* previous = QTextEdit::document();
    const bool ours = previous->parent() == this;
    setDocument(filled);
    if (ours)
        delete previous;
}

void RICHEDIT::takeKept() {
    if (QTextDocument* filled = std::exchange(kept_, nullptr))
        takeDocument(filled);
}

void RICHEDIT::showEvent(QShowEvent* event) {
    // The text is taken after the edit has shown its cursor: a text taken while the field shows
    // starts at its top, as this one does, and placing the cursor would lay out its first line
    // once more.
    QTextEdit::showEvent(event);
    takeKept();
}

QString RICHEDIT::toPlainText() const {
    return kept_ ? kept_->toPlainText() : QTextEdit::toPlainText();
}

QTextDocument* RICHEDIT::document() const {
    // Whoever works on the document gets the one the field shows.
    const_cast<RICHEDIT*>(this)->takeKept();
    return QTextEdit::document();
}

void RICHEDIT::setPlainText(const QString& text) {
    delete std::exchange(kept_, nullptr);
    QTextEdit::setPlainText(text);
}

void RICHEDIT::setVALUE(const QString& rtf) {
    setVALUE(QByteArray::fromStdString(rtf::toCp1252(rtf)));
}

void RICHEDIT::ALIGNMENT(int how) {
    if (how == 1)
        setAlignment(Qt::AlignLeft);
}

void RICHEDIT::SETOPTION(int option, bool on) {
    if (option & READONLY)
        setReadOnly(on);
    if ((option & AUTOVSCROLL) && !templateScrollBar_)
        setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// ---- AXCONTROL

AXCONTROL::AXCONTROL(Window* window, QWidget* parent) : QWidget(parent), Control(this, window) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void AXCONTROL::applySpec(const ControlSpec& spec) {
    Control::applySpec(spec);
    const QString progId = spec.key(QStringLiteral("progid"));
    if (!progId.isEmpty() && !CREATE(progId))
        reportWarning(QStringLiteral("The control \"%1\" is not registered.").arg(progId));
}

bool AXCONTROL::CREATE(const QString& progId) {
    std::unique_ptr<HostedControl> made =
        ControlRegistry::instance().create(progId, {QDir::currentPath(), this});
    if (!made)
        return false;
    hosted_ = std::move(made);
    hosted_->setEventSink([this](const QString& event, const QVariantList& args) {
        raiseEvent(NAME() + event, args);
    });
    if (QWidget* w = hosted_->widget()) {
        w->setParent(this);
        layout()->addWidget(w);
        w->show();
    }
    return true;
}

} // namespace corvanth::wcl
