// Application frame: the Help menu's windows. Nine fixed-text windows share one implementation
// driven by their templates (no title bar, a heading, a line per fixed text, a captionless
// default button that ends the window); MM_HELP and COMMANDCENT show the rich text of a help
// element of the knowledge base (199 and 200) read-only. None of them writes a table.
#pragma once

#include "wcl/WindowKinds.h"

#include <cstdint>

namespace corvanth::app {

// What every fixed-text help window is: built from its template, with an empty caption and
// neither title bar nor system menu; its label is named after its class. Its one button
// (PUSHBUTTON1 or CANCELBUTTON, as the template names it) or Enter ends it.
class FixedTextHelp : public wcl::DIALOGWINDOW {
    WCL_METHODS(FixedTextHelp)
public:
    void PUSHBUTTON1() { ENDDIALOG(); }
    void CANCELBUTTON() { ENDDIALOG(); }

protected:
    FixedTextHelp(wcl::Window* owner, bool modal);
    void build(const char* templateName);
};

// One fixed-text help class: its name, its template and whether it is modal.
#define CORVANTH_FIXED_TEXT_HELP(Class, Template, Modal)                                          \
    class Class : public FixedTextHelp {                                                           \
        WCL_METHODS(Class)                                                                         \
    public:                                                                                        \
        explicit Class(wcl::Window* owner = nullptr) : FixedTextHelp(owner, Modal) {               \
            build(Template);                                                               \
        }                                                                                          \
    };

CORVANTH_FIXED_TEXT_HELP(STARTUPHELP, "StartUpHelp", true)
CORVANTH_FIXED_TEXT_HELP(SOURCES, "Sources", true)
CORVANTH_FIXED_TEXT_HELP(HISTORYHELP, "HistoryHelp", true)
CORVANTH_FIXED_TEXT_HELP(TRANSFEROUT, "TransferOut", true)
CORVANTH_FIXED_TEXT_HELP(TOCLIPBOARD, "ToClipboard", true)
CORVANTH_FIXED_TEXT_HELP(TOPRINT, "ToPrint", true)
CORVANTH_FIXED_TEXT_HELP(TOFILE, "ToFile", true)
CORVANTH_FIXED_TEXT_HELP(INTENSIVE, "Intensive", false)
CORVANTH_FIXED_TEXT_HELP(EXTENSIVE, "Extensive", true)

// A help window whose text is the citation of a help element, shown read-only. A missing
// element gives an empty text area and no message.
class RichTextHelp : public wcl::DATADIALOG {
    WCL_METHODS(RichTextHelp)
public:
    void CANCELBUTTON() { ENDWINDOW(); }
    void POSTINIT() override;

protected:
    RichTextHelp(wcl::Window* owner, std::int16_t element, const char* richEdit);
    void build(const char* templateName);

private:
    std::int16_t element_;
    const char* richEdit_;
};

#define CORVANTH_RICH_TEXT_HELP(Class, Template, Element, RichEdit)                               \
    class Class : public RichTextHelp {                                                            \
        WCL_METHODS(Class)                                                                         \
    public:                                                                                        \
        explicit Class(wcl::Window* owner = nullptr) : RichTextHelp(owner, Element, RichEdit) {    \
            build(Template);                                                               \
        }                                                                                          \
    };

CORVANTH_RICH_TEXT_HELP(MM_HELP, "MM_Help", 199, "RTFMETMODEHELP")
CORVANTH_RICH_TEXT_HELP(COMMANDCENT, "CommandCent", 200, "RTFCOMMANDCENTHELP")

#undef CORVANTH_FIXED_TEXT_HELP
#undef CORVANTH_RICH_TEXT_HELP

} // namespace corvanth::app
