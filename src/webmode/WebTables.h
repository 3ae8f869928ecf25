// Web mode: what the web windows read from and write to their tables: the user's own links
// (QUIST.DBT), the web history (QUIST.NTX), the probe history (MORVEL.DBT) and the supplied
// links of an element or a metaphor (QUIST.DBF). Every write is one appended row, committed
// at once; a failing table operation goes to the error handler through the table engine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvanth::webmode {

enum class StoreResult {
    Stored,
    TooLong, // the address cannot fit the field: nothing stored
    Failed,  // the table refused the write (reported by the engine)
};

// Appends the user's link to QUIST.DBT, commits, and rebuilds BookmarkList. An empty
// description is stored as it is (the page's title may be empty).
StoreResult addUserLink(std::string_view description, std::string_view address);
// Appends one web-history row (the link entry and the date text) to QUIST.NTX and commits.
StoreResult recordVisit(std::string_view description, std::string_view address,
                        std::string_view date);

// The probe-history lines, newest first, as stored (with the blanks that fill the field); the
// placeholder alone when the table is empty.
std::vector<std::string> probeHistoryLines();

// The web history, newest first: the display lines and the addresses; the placeholder alone
// (and no address) when the table is empty.
struct WebHistoryList {
    std::vector<std::string> lines;
    std::vector<std::string> addresses;
};
WebHistoryList webHistoryLines();

// The supplied links whose SMT equals `owner`, in record order: each description as split
// (untrimmed) and each address right-trimmed. QUIST.DBF is read from and left on its first row.
struct ContextLinks {
    std::vector<std::string> labels;
    std::vector<std::string> addresses;
};
ContextLinks contextLinks(std::int16_t owner);

} // namespace corvanth::webmode
