// Probe views, window side: registration of the probe-view window classes.
#include "Register.h"

#include "ProbeLaunchWindow.h"
#include "SkipToWindow.h"
#include "WorkspaceWindow.h"

#include "app/names/ViewWindows.h"
#include "wcl/WindowClasses.h"

namespace corvanth::views {

// Gives the window library the name and kind of each probe-view class: the workspace is an MDI
// child, while the launch window and both skip-to windows are modeless and differ only in class
// and name.
void registerWindowClasses() {
    using wcl::WindowClasses;
    using wcl::WindowKind;
    WindowClasses::add<DRUMEVIEW>(windows::DRUMEVIEW, WindowKind::Modeless);
    WindowClasses::add<PROBEYIELDALT>(windows::PROBEYIELDALT, WindowKind::MdiChild);
    WindowClasses::add<SKIPTOFOC>(windows::SKIPTOFOC, WindowKind::Modeless);
    WindowClasses::add<SKIPTOFUZZ>(windows::SKIPTOFUZZ, WindowKind::Modeless);
}

} // namespace corvanth::views
