// Application frame: registration of its window classes.
#include "Register.h"

#include "HelpAbout.h"

#include "names/AppWindows.h"

#include "wcl/WindowClasses.h"

namespace corvanth::app {

void registerWindowClasses() {
    wcl::WindowClasses::add<_HELPABOUT>(windows::_HELPABOUT, wcl::WindowKind::Modeless);
}

} // namespace corvanth::app
