// Table engine: where the engine asks whether a test has planted one of its faults on purpose
// (TestSwitches.h). In the engine that ships every answer is a constant false, so the code
// behind it is gone and no switch is left; only the build of the engine for the tests that
// plant them (corvanth_table_testing, with CORVANTH_TABLE_TEST_SWITCHES) reads the switches.
#pragma once

#ifdef CORVANTH_TABLE_TEST_SWITCHES
#include "TestSwitches.h"
#endif

namespace corvanth::table::planted {

#ifdef CORVANTH_TABLE_TEST_SWITCHES
inline bool skipIndexPageSync() {
    return testSwitches().skipIndexPageSync;
}
inline bool undoLeavesNewRecords() {
    return testSwitches().undoLeavesNewRecords;
}
inline bool skipJournalSync() {
    return testSwitches().skipJournalSync;
}
inline bool skipCutAppendRepairSync() {
    return testSwitches().skipCutAppendRepairSync;
}
#else
consteval bool skipIndexPageSync() {
    return false;
}
consteval bool undoLeavesNewRecords() {
    return false;
}
consteval bool skipJournalSync() {
    return false;
}
consteval bool skipCutAppendRepairSync() {
    return false;
}
#endif

} // namespace corvanth::table::planted
