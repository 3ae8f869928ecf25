// Probe views, window side: registration of the probe-view window classes.
#include "Register.h"

#include "DRUMEVIEW.h"
#include "PROBEYIELDALT.h"
#include "SKIPTOFOC.h"
#include "SKIPTOFUZZ.h"
#include "wcl/WindowClasses.h"

namespace corvanth::views {

void registerWindowClasses() {
    using wcl::WindowClasses;
    using wcl::WindowKind;
    WindowClasses::add<DRUMEVIEW>(QStringLiteral("DRUMEVIEW"), WindowKind::Modeless);
    WindowClasses::add<PROBEYIELDALT>(QStringLiteral("PROBEYIELDALT"), WindowKind::MdiChild);
    WindowClasses::add<SKIPTOFOC>(QStringLiteral("SKIPTOFOC"), WindowKind::Modeless);
    WindowClasses::add<SKIPTOFUZZ>(QStringLiteral("SKIPTOFUZZ"), WindowKind::Modeless);
}

} // namespace corvanth::views
