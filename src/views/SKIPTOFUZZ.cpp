// Probe views, window side: the skip-to window of the Fuzzy view page.
#include "SKIPTOFUZZ.h"

namespace corvanth::views {

// Every method is the shared window's; the table gives the class its own name.
WCL_METHOD_TABLE(SKIPTOFUZZ, SkipToWindow, )

SKIPTOFUZZ::SKIPTOFUZZ(wcl::Window* owner) : SkipToWindow(owner, app::Family::Fuzzy) {
    INIT(QStringLiteral("SkipToFuzz"));
}

} // namespace corvanth::views
