// Application frame: the Help menu's fixed-text and rich-text help windows.
#include "HelpWindows.h"

#include "ProgramState.h"
#include "app/layouts/TableLayouts.h"

#include "wcl/OtherControls.h"

namespace corvanth::app {

WCL_METHOD_TABLE(FixedTextHelp, DIALOGWINDOW, WCL_METHOD(PUSHBUTTON1), WCL_METHOD(CANCELBUTTON))
WCL_METHOD_TABLE(RichTextHelp, DATADIALOG, WCL_METHOD(CANCELBUTTON))

FixedTextHelp::FixedTextHelp(wcl::Window* owner, bool modal) : DIALOGWINDOW(owner, modal) {}

// Their templates have no caption bar: the window has no title bar and no frame.
void FixedTextHelp::POSTINIT() {
    setCAPTION(QString());
    ENABLESYSTEMMENU(false);
}

RichTextHelp::RichTextHelp(wcl::Window* owner, const Source& source)
    : DATADIALOG(owner), source_(source) {}

void RichTextHelp::POSTINIT() {
    ICON(QStringLiteral("DARKBLUE"));
    ENABLESYSTEMMENU(false);
    // The seek is not tested: a missing element reads as the empty text after a failed seek.
    Table& elements = *state().halvorenDbf;
    elements.seek(source_.element);
    const std::string text = elements.readText(field::FCM);
    auto* rich = control<wcl::RICHEDIT>(QString::fromLatin1(source_.richEdit));
    rich->ALIGNMENT(1);
    rich->SETOPTION(wcl::RICHEDIT::AUTOVSCROLL);
    rich->SETOPTION(wcl::RICHEDIT::READONLY);
    rich->setVALUE(QByteArray::fromStdString(text));
}

} // namespace corvanth::app
