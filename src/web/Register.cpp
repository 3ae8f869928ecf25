// Web mode, window side: registration of the web-mode window classes.
#include "Register.h"

#include "Purge.h"

#include "wcl/WindowClasses.h"

namespace corvanth::web {

void registerWindowClasses() {
    using wcl::WindowClasses;
    using wcl::WindowKind;

    // Browser window, bookmarks, history window.


    // Purge and removal of the user's links.
    WindowClasses::add<ZAPHISTORY>(QStringLiteral("ZAPHISTORY"), WindowKind::Modal);
    WindowClasses::add<SELECTURLS>(QStringLiteral("SELECTURLS"), WindowKind::Modeless);

}

} // namespace corvanth::web
