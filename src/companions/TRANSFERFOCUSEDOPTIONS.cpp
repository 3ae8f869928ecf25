// View companions, window side: the options window of the Focused view's Transfer Out.
#include "TRANSFERFOCUSEDOPTIONS.h"

namespace corvanth::companions {

namespace {
const TransferOptionsFamily kFamily{Family::Focused, "TRANSFERFOCUSEDOPTIONS",
                                    "TRANSFERCITATIONOPTIONSFOCUSED", true};
} // namespace

// Every method is the shared window's; the table gives the class its own name.
WCL_METHOD_TABLE(TRANSFERFOCUSEDOPTIONS, TransferOptionsWindow, )

TRANSFERFOCUSEDOPTIONS::TRANSFERFOCUSEDOPTIONS(wcl::Window* owner)
    : TransferOptionsWindow(owner, kFamily) {
    INIT(QStringLiteral("TransferFocusedOptions"));
}

} // namespace corvanth::companions
