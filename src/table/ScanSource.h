// Table engine: what a Scan (Scan.h) asks of the table object, which Table.cpp gives. Each call
// is one guarded table operation: a failure goes to the error hook, and when the hook gives up
// the call gives its empty result.
#pragma once

#include "Dbf.h"
#include "Scan.h"
#include "Table.h"
#include "TableImpl.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace corvanth::table::scansource {

// The table's header, or null when it is not open (a usage error).
const dbf::Header* header(const Table::Impl& t);

// Copies the records from `first` (1-based) on, as many as `room` bytes hold, into `out` and
// gives how many; 0 past the last record or when the hook gave up on a failed read.
std::uint32_t copyRecords(const Table::Impl& t, std::uint32_t first, unsigned char* out,
                          std::size_t room);

// The text of the memo field whose bytes are `field` (`length` of them), at `offset` in record
// `n`: in place in `run` when it lies there (the run is read anew from the memo's first block
// on when it does not), else read the long way into `longWay`. Empty when the hook gave up.
std::string_view memo(const Table::Impl& t, const unsigned char* field, std::uint32_t n,
                      std::uint32_t offset, std::uint32_t length, Scan::MemoRun& run,
                      std::string& longWay);

// The same when the memo lies in `run` whole: the quick way, which reads nothing and cannot fail
// (so no guarded operation, and inline); false when memo() must be asked.
inline bool memoInRun(const Table::Impl& t, const unsigned char* field, std::uint32_t length,
                      const Scan::MemoRun& run, std::string_view& text) {
    return t.memoInRun(field, length, run, text);
}

// The usage error of a field position the table does not have.
void noPosition(const Table::Impl& t, int position);

} // namespace corvanth::table::scansource
