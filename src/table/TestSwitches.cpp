// Table engine: the test switches, in the engine built for the tests that plant faults only.
#include "TestSwitches.h"

namespace corvanth::table {

TestSwitches& testSwitches() {
    static TestSwitches switches;
    return switches;
}

} // namespace corvanth::table
