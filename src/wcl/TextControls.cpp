// Window class library: text controls.
#include "TextControls.h"

#include "DialogTemplate.h"

namespace corvanth::wcl {

FIXEDTEXT::FIXEDTEXT(Window* window, QWidget* parent) : QLabel(parent), Control(this, window) {
    // Static texts break at blanks when they are wider than their place.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
}

SINGLELINEEDIT::SINGLELINEEDIT(Window* window, QWidget* parent)
    : QLineEdit(parent), Control(this, window) {
    setFrame(false);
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
