// Application frame: registration of its window classes.
#include "Register.h"

#include "ElUpdate.h"
#include "HelpAbout.h"
#include "HelpWindows.h"

#include "names/AppWindows.h"

#include "wcl/WindowClasses.h"

namespace corvanth::app {

// Enters the frame's window classes in the toolkit's class table, each under its name from
// names/AppWindows.h and with its window kind. The kind is stated here separately from the modal
// flag that the fixed-text help twins pass to their constructor, so a change to one needs the same
// change to the other.
void registerWindowClasses() {
    using wcl::WindowClasses;
    using wcl::WindowKind;
    WindowClasses::add<_HELPABOUT>(windows::_HELPABOUT, WindowKind::Modeless);
    WindowClasses::add<STARTUPHELP>(windows::STARTUPHELP, WindowKind::Modal);
    WindowClasses::add<SOURCES>(windows::SOURCES, WindowKind::Modal);
    WindowClasses::add<HISTORYHELP>(windows::HISTORYHELP, WindowKind::Modal);
    WindowClasses::add<TRANSFEROUT>(windows::TRANSFEROUT, WindowKind::Modal);
    WindowClasses::add<TOCLIPBOARD>(windows::TOCLIPBOARD, WindowKind::Modal);
    WindowClasses::add<TOPRINT>(windows::TOPRINT, WindowKind::Modal);
    WindowClasses::add<TOFILE>(windows::TOFILE, WindowKind::Modal);
    // Modeless, unlike the other fixed-text help windows, to agree with the false in its WCL_TWIN
    // line.
    WindowClasses::add<INTENSIVE>(windows::INTENSIVE, WindowKind::Modeless);
    WindowClasses::add<EXTENSIVE>(windows::EXTENSIVE, WindowKind::Modal);
    WindowClasses::add<MM_HELP>(windows::MM_HELP, WindowKind::Modeless);
    WindowClasses::add<COMMANDCENT>(windows::COMMANDCENT, WindowKind::Modeless);
    WindowClasses::add<EL_UPDATE>(windows::EL_UPDATE, WindowKind::Modal);
}

} // namespace corvanth::app
