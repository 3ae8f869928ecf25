// View companions, window side: TRANSFERFUZZYOPTIONS, the options window of the Fuzzy view's
// Transfer Out; it keeps the library's default icon.
#pragma once

#include "TransferOptionsWindow.h"

namespace corvanth::companions {

class TRANSFERFUZZYOPTIONS : public TransferOptionsWindow {
    WCL_METHODS(TRANSFERFUZZYOPTIONS)
public:
    explicit TRANSFERFUZZYOPTIONS(wcl::Window* owner);
};

} // namespace corvanth::companions
