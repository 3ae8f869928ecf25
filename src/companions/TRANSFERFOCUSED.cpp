// View companions, window side: the Transfer Out window of the Focused view page.
#include "TRANSFERFOCUSED.h"

#include "TRANSFERFOCUSEDOPTIONS.h"

namespace corvanth::companions {

namespace {
const TransferFamily kFamily{
    Family::Focused, "TRANSFERFOCUSED", "SLETRANSFERFOCUSED",
    [](wcl::Window* owner) -> wcl::Window* { return new TRANSFERFOCUSEDOPTIONS(owner); }};
} // namespace

// Every method is the shared window's; the table gives the class its own name.
WCL_METHOD_TABLE(TRANSFERFOCUSED, TransferWindow, )

TRANSFERFOCUSED::TRANSFERFOCUSED(wcl::Window* owner) : TransferWindow(owner, kFamily) {
    INIT(QStringLiteral("TransferFocused"));
}

} // namespace corvanth::companions
