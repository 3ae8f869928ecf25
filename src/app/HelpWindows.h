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
// (PUSHBUTTON1 or CANCELBUTTON, as the template names it) or Enter ends it. `modal` is the
// twin's own: whether it is modal.
class FixedTextHelp : public wcl::DIALOGWINDOW {
    WCL_METHODS(FixedTextHelp)
public:
    void PUSHBUTTON1() { ENDDIALOG(); }
    void CANCELBUTTON() { ENDDIALOG(); }
    void POSTINIT() override;

protected:
    FixedTextHelp(wcl::Window* owner, bool modal);
};

WCL_TWIN(STARTUPHELP, FixedTextHelp, true, "StartUpHelp")
WCL_TWIN(SOURCES, FixedTextHelp, true, "Sources")
WCL_TWIN(HISTORYHELP, FixedTextHelp, true, "HistoryHelp")
WCL_TWIN(TRANSFEROUT, FixedTextHelp, true, "TransferOut")
WCL_TWIN(TOCLIPBOARD, FixedTextHelp, true, "ToClipboard")
WCL_TWIN(TOPRINT, FixedTextHelp, true, "ToPrint")
WCL_TWIN(TOFILE, FixedTextHelp, true, "ToFile")
WCL_TWIN(INTENSIVE, FixedTextHelp, false, "Intensive")
WCL_TWIN(EXTENSIVE, FixedTextHelp, true, "Extensive")

// A help window whose text is the citation of a help element, shown read-only. A missing
// element gives an empty text area and no message.
class RichTextHelp : public wcl::DATADIALOG {
    WCL_METHODS(RichTextHelp)
public:
    // What a twin shows: the help element and the rich edit that shows it.
    struct Source {
        std::int16_t element;
        const char* richEdit;
    };
    void CANCELBUTTON() { ENDWINDOW(); }
    void POSTINIT() override;

protected:
    RichTextHelp(wcl::Window* owner, const Source& source);

private:
    Source source_;
};

inline constexpr RichTextHelp::Source kMetaphorModeHelp{199, "RTFMETMODEHELP"};
inline constexpr RichTextHelp::Source kCommandCentreHelp{200, "RTFCOMMANDCENTHELP"};

WCL_TWIN(MM_HELP, RichTextHelp, kMetaphorModeHelp, "MM_Help")
WCL_TWIN(COMMANDCENT, RichTextHelp, kCommandCentreHelp, "CommandCent")

} // namespace corvanth::app
