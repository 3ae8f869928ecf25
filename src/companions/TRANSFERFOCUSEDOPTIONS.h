// View companions, window side: TRANSFERFOCUSEDOPTIONS, the options window of the Focused view's
// Transfer Out.
#pragma once

#include "TransferOptionsWindow.h"

namespace corvanth::companions {

class TRANSFERFOCUSEDOPTIONS : public TransferOptionsWindow {
    WCL_METHODS(TRANSFERFOCUSEDOPTIONS)
public:
    explicit TRANSFERFOCUSEDOPTIONS(wcl::Window* owner);
};

} // namespace corvanth::companions
