// View companions, window side: the Transfer Out window of the Fuzzy view page.
#include "TRANSFERFUZZY.h"

#include "TRANSFERFUZZYOPTIONS.h"

namespace corvanth::companions {

namespace {
const TransferFamily kFamily{
    Family::Fuzzy, "TRANSFERFUZZY", "SLETRANSFERFUZZY",
    [](wcl::Window* owner) -> wcl::Window* { return new TRANSFERFUZZYOPTIONS(owner); }};
} // namespace

// Every method is the shared window's; the table gives the class its own name.
WCL_METHOD_TABLE(TRANSFERFUZZY, TransferWindow, )

TRANSFERFUZZY::TRANSFERFUZZY(wcl::Window* owner) : TransferWindow(owner, kFamily) {
    INIT(QStringLiteral("TransferFuzzy"));
}

} // namespace corvanth::companions
