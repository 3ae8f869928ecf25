// Probe views, window side: ALTTABCONTROL1_PAGE2, the Fuzzy view page of a workspace.
#pragma once

#include "ViewPageWindow.h"

namespace corvanth::views {

class ALTTABCONTROL1_PAGE2 : public ViewPageWindow {
    WCL_METHODS(ALTTABCONTROL1_PAGE2)
public:
    explicit ALTTABCONTROL1_PAGE2(wcl::Window* owner);
};

} // namespace corvanth::views
