// Table engine: checking files without opening them as tables. Each format module reports what
// is wrong with the file, the offset and the fault; these functions gather the reports for a
// table (with its memo file) and for an index, and tell the kinds of file apart by content.
#pragma once

#include "FileIO.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvanth::table {

struct Problem {
    enum class Kind {
        Damaged,           // what no repair can mend
        InterruptedCommit, // a commit cut short; the rest is checked as its roll-back leaves it
        UnfinishedAppend, // bytes past the counted records; not part of the table
        OutOfStep,        // a sound index that lacks changes of its table; rebuilt on open
    };
    std::string file;
    std::uint64_t offset = 0;
    std::string what;
    Kind kind = Kind::Damaged;
    // Damaged: "<file> is damaged at offset <offset>: <what>"; else `what`, a sentence naming
    // the file.
    std::string text() const;
};

enum class FileKind { Table, Index, Unknown };

// What a file holds, judged by its first bytes (its name plays no part).
FileKind identifyFile(const std::string& path, FileIO& io = *defaultFileIO());

// A table: its header against the file size, every record, and its memo file's chains.
// A file that cannot be opened (missing, in use) is reported as a problem at offset 0.
std::vector<Problem> verifyTable(const std::string& path, FileIO& io = *defaultFileIO());

// The text of verifyTable's InterruptedCommit finding (what the roll-back will leave), or empty.
std::string interruptedCommit(const std::string& tablePath, FileIO& io = *defaultFileIO());

// An index: page structure, key order and the free-page chain; with `tablePath`, also that its
// key field exists in the table with the key's size and that it holds one key per record.
std::vector<Problem> verifyIndex(const std::string& path, const std::string& tablePath = {},
                                 FileIO& io = *defaultFileIO());

} // namespace corvanth::table
