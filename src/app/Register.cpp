// Application frame: registration of its window classes.
#include "Register.h"

#include "ElUpdate.h"
#include "HelpAbout.h"
#include "HelpWindows.h"

#include "wcl/WindowClasses.h"

namespace corvanth::app {

void registerWindowClasses() {
    using wcl::WindowClasses;
    using wcl::WindowKind;
    WindowClasses::add<_HELPABOUT>(QStringLiteral("_HELPABOUT"), WindowKind::Modeless);
    WindowClasses::add<STARTUPHELP>(QStringLiteral("STARTUPHELP"), WindowKind::Modal);
    WindowClasses::add<SOURCES>(QStringLiteral("SOURCES"), WindowKind::Modal);
    WindowClasses::add<HISTORYHELP>(QStringLiteral("HISTORYHELP"), WindowKind::Modal);
    WindowClasses::add<TRANSFEROUT>(QStringLiteral("TRANSFEROUT"), WindowKind::Modal);
    WindowClasses::add<TOCLIPBOARD>(QStringLiteral("TOCLIPBOARD"), WindowKind::Modal);
    WindowClasses::add<TOPRINT>(QStringLiteral("TOPRINT"), WindowKind::Modal);
    WindowClasses::add<TOFILE>(QStringLiteral("TOFILE"), WindowKind::Modal);
    WindowClasses::add<INTENSIVE>(QStringLiteral("INTENSIVE"), WindowKind::Modeless);
    WindowClasses::add<EXTENSIVE>(QStringLiteral("EXTENSIVE"), WindowKind::Modal);
    WindowClasses::add<MM_HELP>(QStringLiteral("MM_HELP"), WindowKind::Modeless);
    WindowClasses::add<COMMANDCENT>(QStringLiteral("COMMANDCENT"), WindowKind::Modeless);
    WindowClasses::add<EL_UPDATE>(QStringLiteral("EL_UPDATE"), WindowKind::Modal);
}

} // namespace corvanth::app
