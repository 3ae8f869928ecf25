// View companions, window side: registration of the companion window classes.
#include "Register.h"

#include "TRANSFERFOCUSED.h"
#include "TRANSFERFOCUSEDOPTIONS.h"
#include "TRANSFERFUZZY.h"
#include "TRANSFERFUZZYOPTIONS.h"
#include "wcl/WindowClasses.h"

namespace corvanth::companions {

void registerWindowClasses() {
    using wcl::WindowClasses;
    using wcl::WindowKind;

    // So What, metaphors and modes, metaphor transfer.

    // Transfer Out.
    WindowClasses::add<TRANSFERFOCUSED>(QStringLiteral("TRANSFERFOCUSED"), WindowKind::Modeless);
    WindowClasses::add<TRANSFERFUZZY>(QStringLiteral("TRANSFERFUZZY"), WindowKind::Modeless);
    WindowClasses::add<TRANSFERFOCUSEDOPTIONS>(QStringLiteral("TRANSFERFOCUSEDOPTIONS"),
                                               WindowKind::Modeless);
    WindowClasses::add<TRANSFERFUZZYOPTIONS>(QStringLiteral("TRANSFERFUZZYOPTIONS"),
                                             WindowKind::Modeless);

    // Relata and What Else.
}

} // namespace corvanth::companions
