// Probe views, window side: SKIPTOFOC, the skip-to window of the Focused view page.
#pragma once

#include "SkipToWindow.h"

namespace corvanth::views {

class SKIPTOFOC : public SkipToWindow {
    WCL_METHODS(SKIPTOFOC)
public:
    explicit SKIPTOFOC(wcl::Window* owner);
};

} // namespace corvanth::views
