// Probe views, window side: SKIPTOFUZZ, the skip-to window of the Fuzzy view page.
#pragma once

#include "SkipToWindow.h"

namespace corvanth::views {

class SKIPTOFUZZ : public SkipToWindow {
    WCL_METHODS(SKIPTOFUZZ)
public:
    explicit SKIPTOFUZZ(wcl::Window* owner);
};

} // namespace corvanth::views
