// View companions, window side: TRANSFERFUZZY, the Transfer Out window of the Fuzzy view page.
#pragma once

#include "TransferWindow.h"

namespace corvanth::companions {

class TRANSFERFUZZY : public TransferWindow {
    WCL_METHODS(TRANSFERFUZZY)
public:
    explicit TRANSFERFUZZY(wcl::Window* owner);
};

} // namespace corvanth::companions
