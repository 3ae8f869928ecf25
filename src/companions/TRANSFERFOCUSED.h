// View companions, window side: TRANSFERFOCUSED, the Transfer Out window of the Focused view page.
#pragma once

#include "TransferWindow.h"

namespace corvanth::companions {

class TRANSFERFOCUSED : public TransferWindow {
    WCL_METHODS(TRANSFERFOCUSED)
public:
    explicit TRANSFERFOCUSED(wcl::Window* owner);
};

} // namespace corvanth::companions
