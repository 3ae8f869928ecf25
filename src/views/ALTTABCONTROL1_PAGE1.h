// Probe views, window side: ALTTABCONTROL1_PAGE1, the Focused view page of a workspace.
#pragma once

#include "ViewPageWindow.h"

namespace corvanth::views {

class ALTTABCONTROL1_PAGE1 : public ViewPageWindow {
    WCL_METHODS(ALTTABCONTROL1_PAGE1)
public:
    explicit ALTTABCONTROL1_PAGE1(wcl::Window* owner);
};

} // namespace corvanth::views
