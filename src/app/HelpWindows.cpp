// Application frame: the Help menu's fixed-text and rich-text help windows.
#include "HelpWindows.h"

#include "ProgramState.h"
#include "TableLayouts.h"

#include "rtf/Cp1252.h"
#include "wcl/OtherControls.h"

namespace corvanth::app {

WCL_METHOD_TABLE(FixedTextHelp, DIALOGWINDOW, {"PUSHBUTTON1", &FixedTextHelp::PUSHBUTTON1},
                 {"CANCELBUTTON", &FixedTextHelp::CANCELBUTTON})
WCL_METHOD_TABLE(STARTUPHELP, FixedTextHelp, )
WCL_METHOD_TABLE(SOURCES, FixedTextHelp, )
WCL_METHOD_TABLE(HISTORYHELP, FixedTextHelp, )
WCL_METHOD_TABLE(TRANSFEROUT, FixedTextHelp, )
WCL_METHOD_TABLE(TOCLIPBOARD, FixedTextHelp, )
WCL_METHOD_TABLE(TOPRINT, FixedTextHelp, )
WCL_METHOD_TABLE(TOFILE, FixedTextHelp, )
WCL_METHOD_TABLE(INTENSIVE, FixedTextHelp, )
WCL_METHOD_TABLE(EXTENSIVE, FixedTextHelp, )

WCL_METHOD_TABLE(RichTextHelp, DATADIALOG, {"CANCELBUTTON", &RichTextHelp::CANCELBUTTON})
WCL_METHOD_TABLE(MM_HELP, RichTextHelp, )
WCL_METHOD_TABLE(COMMANDCENT, RichTextHelp, )

FixedTextHelp::FixedTextHelp(wcl::Window* owner, bool modal) : DIALOGWINDOW(owner, modal) {}

void FixedTextHelp::build(const char* templateName) {
    INIT(QString::fromLatin1(templateName));
    setCAPTION(QString());
    ENABLESYSTEMMENU(false);
    SHOWTITLEBAR(false);
}

RichTextHelp::RichTextHelp(wcl::Window* owner, std::int16_t element, const char* richEdit)
    : DATADIALOG(owner), element_(element), richEdit_(richEdit) {}

void RichTextHelp::build(const char* templateName) {
    INIT(QString::fromLatin1(templateName));
    ICON(QStringLiteral("DARKBLUE"));
}

void RichTextHelp::POSTINIT() {
    ENABLESYSTEMMENU(false);
    // The seek is not tested: a missing element reads as the empty text after a failed seek.
    Table& elements = *state().halvorenDbf;
    elements.seek(element_);
    const std::string text = elements.readText(field::FCM);
    auto* rich = control<wcl::RICHEDIT>(QString::fromLatin1(richEdit_));
    if (!rich)
        return;
    rich->ALIGNMENT(1);
    rich->SETOPTION(wcl::RICHEDIT::AUTOVSCROLL);
    rich->SETOPTION(wcl::RICHEDIT::READONLY);
    rich->setVALUE(QByteArray::fromStdString(text));
}

} // namespace corvanth::app
