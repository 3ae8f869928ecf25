// View companions, window side: registration of the companion window classes.
#include "Register.h"

#include "RelataWindows.h"
#include "WhatElseWindows.h"
#include "wcl/WindowClasses.h"

namespace corvanth::companions {

void registerWindowClasses() {
    using wcl::WindowClasses;
    using wcl::WindowKind;

    // So What, metaphors and modes, metaphor transfer.


    // Transfer Out.


    // Relata and What Else.
    WindowClasses::add<RELATAFOCUSED>(QStringLiteral("RELATAFOCUSED"), WindowKind::Modeless);
    WindowClasses::add<RELATAFUZZY>(QStringLiteral("RELATAFUZZY"), WindowKind::Modeless);
    WindowClasses::add<WHATELSEFOCUSED1>(QStringLiteral("WHATELSEFOCUSED1"), WindowKind::Modeless);
    WindowClasses::add<WHATELSEFUZZY1>(QStringLiteral("WHATELSEFUZZY1"), WindowKind::Modeless);
    WindowClasses::add<WHATELSEFOCUSED2>(QStringLiteral("WHATELSEFOCUSED2"), WindowKind::Modeless);
    WindowClasses::add<WHATELSEFUZZY2>(QStringLiteral("WHATELSEFUZZY2"), WindowKind::Modeless);
    WindowClasses::add<WHATELSEFOCUSED3>(QStringLiteral("WHATELSEFOCUSED3"), WindowKind::Modeless);
    WindowClasses::add<WHATELSEFUZZY3>(QStringLiteral("WHATELSEFUZZY3"), WindowKind::Modeless);

}

} // namespace corvanth::companions
