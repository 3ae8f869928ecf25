// Table engine: switches that break the engine on purpose, for the tests that show that the
// trials catch each such fault. Nothing but those tests sets them, and only the engine built for
// them (corvanth_table_testing) has them: the engine that ships reads none (Planted.h).
#pragma once

namespace corvanth::table {

struct TestSwitches {
    bool skipIndexPageSync = false;       // an index's pages are not synced before its header
    bool undoLeavesNewRecords = false;    // undoing a failed commit leaves what it wrote: its new
                                          // records and record count
    bool skipJournalSync = false;         // a commit overwrites before its journal is on disk
    bool skipCutAppendRepairSync = false; // the repair of an append cut short between its
                                          // record count and its end mark cuts the file back
                                          // before the count it sets back is on disk
};

TestSwitches& testSwitches();

} // namespace corvanth::table
