// View companions, window side: the options window of the Fuzzy view's Transfer Out; it keeps the
// library's default icon.
#include "TRANSFERFUZZYOPTIONS.h"

namespace corvanth::companions {

namespace {
const TransferOptionsFamily kFamily{Family::Fuzzy, "TRANSFERFUZZYOPTIONS",
                                    "TRANSFERCITATIONOPTIONSFUZZY", false};
} // namespace

// Every method is the shared window's; the table gives the class its own name.
WCL_METHOD_TABLE(TRANSFERFUZZYOPTIONS, TransferOptionsWindow, )

TRANSFERFUZZYOPTIONS::TRANSFERFUZZYOPTIONS(wcl::Window* owner)
    : TransferOptionsWindow(owner, kFamily) {
    INIT(QStringLiteral("TransferFuzzyOptions"));
}

} // namespace corvanth::companions
