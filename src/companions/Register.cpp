// View companions, window side: registration of the companion window classes.
#include "Register.h"

#include "MetaphorTransferWindow.h"
#include "MetaphorWindow.h"
#include "ObservationsWindow.h"
#include "wcl/WindowClasses.h"

namespace corvanth::companions {

void registerWindowClasses() {
    using wcl::WindowClasses;
    using wcl::WindowKind;

    // So What, metaphors and modes, metaphor transfer.
    WindowClasses::add<SOWHATFOCUSED>(QStringLiteral("SOWHATFOCUSED"), WindowKind::Modeless);
    WindowClasses::add<SOWHATFUZZY>(QStringLiteral("SOWHATFUZZY"), WindowKind::Modeless);
    WindowClasses::add<METAPHORSFOCUSED>(QStringLiteral("METAPHORSFOCUSED"), WindowKind::Modeless);
    WindowClasses::add<METAPHORSFUZZY>(QStringLiteral("METAPHORSFUZZY"), WindowKind::Modeless);
    WindowClasses::add<METAPHORSFOCUSEDSOWHAT>(QStringLiteral("METAPHORSFOCUSEDSOWHAT"),
                                               WindowKind::Modeless);
    WindowClasses::add<METAPHORSFUZZYSOWHAT>(QStringLiteral("METAPHORSFUZZYSOWHAT"),
                                             WindowKind::Modeless);
    WindowClasses::add<METAPHORSFOCUSEDTRANSFER>(QStringLiteral("METAPHORSFOCUSEDTRANSFER"),
                                                 WindowKind::Modeless);
    WindowClasses::add<METAPHORSFUZZYTRANSFER>(QStringLiteral("METAPHORSFUZZYTRANSFER"),
                                               WindowKind::Modeless);


    // Transfer Out.


    // Relata and What Else.

}

} // namespace corvanth::companions
