// View companions, window side: registration of the companion window classes.
#include "Register.h"

#include "wcl/WindowClasses.h"

namespace corvanth::companions {

void registerWindowClasses() {
    using wcl::WindowClasses;
    using wcl::WindowKind;

    // So What, metaphors and modes, metaphor transfer.


    // Transfer Out.


    // Relata and What Else.

}

} // namespace corvanth::companions
