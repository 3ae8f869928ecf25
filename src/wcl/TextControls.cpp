// Window class library: text controls.
#include "TextControls.h"

#include "DialogTemplate.h"

#include <QShowEvent>

#include <algorithm>

namespace corvanth::wcl {

FIXEDTEXT::FIXEDTEXT(Window* window, QWidget* parent) : QLabel(parent), Control(this, window) {
    // Static texts break at blanks when they are wider than their place.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
}

void FIXEDTEXT::applySpec(const ControlSpec& spec) {
    Control::applySpec(spec);
    // A text whose place holds one line (eight vertical units are a line) stays on that line;
    // a taller place, or one marked multiline, breaks at blanks.
    singleLine_ = !spec.has(QStringLiteral("multiline")) && spec.place.height() < 16;
    setWordWrap(!singleLine_);
}

void FIXEDTEXT::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    if (singleLine_)
        widenToText();
}

void FIXEDTEXT::widenToText() {
    // A one-line text wider than its place (the font measures wider than the template's) takes
    // the free room to its right, up to the next control on its line or the window's edge.
    const int needed = sizeHint().width();
    if (needed <= width() || !parentWidget())
        return;
    int room = parentWidget()->width() - x();
    for (QObject* object : parentWidget()->children()) {
        auto* other = qobject_cast<QWidget*>(object);
        if (!other || other == this || other->isHidden() || other->isWindow())
            continue;
        const QRect place = other->geometry();
        const bool onMyLine = place.top() < geometry().bottom() && place.bottom() > y();
        if (onMyLine && place.left() >= x() + width())
            room = std::min(room, place.left() - x());
    }
    resize(std::max(width(), std::min(needed, room)), height());
}

SINGLELINEEDIT::SINGLELINEEDIT(Window* window, QWidget* parent)
    : QLineEdit(parent), Control(this, window) {
    setFrame(false);
    // A read-only line shows the beginning of the text the program gives it, however long.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (isReadOnly())
            setCursorPosition(0);
    });
}

void SINGLELINEEDIT::applySpec(const ControlSpec& spec) {
    Control::applySpec(spec);
    setFrame(spec.has(QStringLiteral("border")));
    setReadOnly(spec.has(QStringLiteral("readonly")));
}

MULTILINEEDIT::MULTILINEEDIT(Window* window, QWidget* parent)
    : QPlainTextEdit(parent), Control(this, window) {
    setFrameShape(QFrame::NoFrame);
}

void MULTILINEEDIT::applySpec(const ControlSpec& spec) {
    Control::applySpec(spec);
    if (spec.has(QStringLiteral("border")))
        setFrameShape(QFrame::StyledPanel);
    setReadOnly(spec.has(QStringLiteral("readonly")));
    if (spec.has(QStringLiteral("vscroll")))
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (spec.has(QStringLiteral("autohscroll")) || spec.has(QStringLiteral("hscroll")))
        setLineWrapMode(QPlainTextEdit::NoWrap);
}

} // namespace corvanth::wcl
