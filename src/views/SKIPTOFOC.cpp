// Probe views, window side: the skip-to window of the Focused view page.
#include "SKIPTOFOC.h"

namespace corvanth::views {

// Every method is the shared window's; the table gives the class its own name.
WCL_METHOD_TABLE(SKIPTOFOC, SkipToWindow, )

SKIPTOFOC::SKIPTOFOC(wcl::Window* owner) : SkipToWindow(owner, app::Family::Focused) {
    INIT(QStringLiteral("SkipToFoc"));
}

} // namespace corvanth::views
