// Table engine: checking and reading files without opening them as tables, for the tools that
// only look (verify, dump). Each format module reports what is wrong with the file, the offset
// and the fault; these functions gather the reports for a table (with its memo file) and for an
// index, and tell the kinds of file apart by content. They write nothing, and read in bounded
// memory: records a piece at a time, memos and index pages one by one, so that a file of any
// size is checked (one larger than its format allows is reported as such).
#pragma once

#include "FileIO.h"
#include "Ntx.h"
#include "Table.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvanth::table {

struct Problem {
    enum class Kind {
        Damaged,           // what no repair can mend
        InterruptedCommit, // a commit cut short; the rest is checked as its roll-back leaves it
        UnfinishedAppend,  // bytes past the counted records; not part of the table
        OutOfStep,         // a sound index that lacks changes of its table; rebuilt on open
        Unreadable,        // a file that cannot be opened or its size read: nothing is known
    };
    std::string file;
    std::uint64_t offset = 0;
    std::string what;
    Kind kind = Kind::Damaged;
    // Damaged: "<file> is damaged at offset <offset>: <what>"; Unreadable: "<file>: <what>";
    // else `what`, a sentence naming the file.
    std::string text() const;
};

enum class FileKind { Table, Index, Unknown, Unreadable };

// What a file holds, judged by its first bytes (its name plays no part); Unreadable when it
// cannot be opened, with the reason added to `problems` when given.
FileKind identifyFile(const std::string& path, FileIO& io = *defaultFileIO(),
                      std::vector<Problem>* problems = nullptr);

// A table: its header against the file size, every record, and its memo file's chains.
// A file that cannot be opened (missing, in use) is reported as a problem at offset 0.
std::vector<Problem> verifyTable(const std::string& path, FileIO& io = *defaultFileIO());

// The text of verifyTable's InterruptedCommit finding (what the roll-back will leave), or empty.
std::string interruptedCommit(const std::string& tablePath, FileIO& io = *defaultFileIO());

// An index: page structure, key order and the free-page chain; with `tablePath`, also that its
// key field exists in the table with the key's size and that it holds one key per record.
std::vector<Problem> verifyIndex(const std::string& path, const std::string& tablePath = {},
                                 FileIO& io = *defaultFileIO());

// The keys of an index in order, read page by page; false with the problems when the index
// cannot be opened or is not a sound tree.
bool readIndex(const std::string& path, ntx::Header& header, ntx::Keys& keys,
               std::vector<Problem>& problems, FileIO& io = *defaultFileIO());

// Reads a table record by record in bounded memory, for the tools that only look.
class TableReader {
public:
    explicit TableReader(FileIO& io = *defaultFileIO());
    ~TableReader();
    TableReader(const TableReader&) = delete;
    TableReader& operator=(const TableReader&) = delete;

    // False with the problem when the table or its memo file cannot be opened or its header is
    // unsound.
    bool open(const std::string& path, std::vector<Problem>& problems);
    const std::vector<FieldSpec>& fields() const;
    std::uint32_t recordCount() const;
    // Moves to record n (1-based); false with the problem when it cannot be read.
    bool read(std::uint32_t n, std::vector<Problem>& problems);
    bool isDeleted() const;
    // Field i (0-based) of the current record as stored; a memo field gives its text.
    bool text(std::size_t i, std::string& out, std::vector<Problem>& problems);

    struct Files;

private:
    std::unique_ptr<Files> d;
};

} // namespace corvanth::table
