// Table engine, format module: the roll-back journal of a table, the file "<table>-journal"
// beside it. Before a commit overwrites or cuts bytes that the table's files hold, it stores
// the original bytes of every such region and the size of every file it changes here, and
// writes the journal through to disk; once the commit is on disk the journal is emptied. A
// journal that is whole when a table is next opened belongs to a commit that was cut short,
// and putting its regions back and cutting each file to its size gives the table as it was
// before that commit.
//
//   offset  size  header (the first 64 bytes, inside one disk sector)
//   0       16    "CORVANTH JOURNAL"
//   16      4     version 1
//   20      4     zero
//   24      8     length of the body
//   32      8     hash of the body (FNV-1a, 64 bits)
//   40      8     hash of bytes 0-39
//   48      16    zero
//   64            the body:
//     8   fingerprint of the table (hash of its header from byte 8 on)
//     4   the record count the table goes back to
//     4   number of files, then for each file:
//       2 + n   length and bytes of its name (in the table's folder)
//       8       its size before the commit
//       4       number of regions, then for each: 8 offset, 4 length, the original bytes
// A journal whose header or body does not check out was cut short while it was written, before
// the commit changed anything; it is ignored. An emptied journal has 64 zero bytes at its start.
//
// A journal file holds no commit when it is empty, when its header is zero (emptied once its
// commit was on disk, or never written), when its header checks out but its body does not (cut
// short while it was written), or when it is shorter than a header and is zero or begins with
// the header's first bytes. A kill leaves such a file behind (the journal stays while its table
// is open); the start-up repairs remove it. A file of that name that holds anything else (a
// journal of another version or another table, or bytes that are no journal) is left alone.
#pragma once

#include "FileIO.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvanth::table::journal {

constexpr std::size_t kHeaderSize = 64;

struct Region {
    std::uint64_t offset = 0;
    std::vector<unsigned char> bytes;
};

struct FileEntry {
    std::string name;
    std::uint64_t size = 0;
    std::vector<Region> regions;
};

struct Journal {
    std::uint64_t fingerprint = 0;
    std::uint32_t recordCount = 0;
    std::vector<FileEntry> files;
    // The entry of the file `name` (compared without regard to case), or null.
    const FileEntry* entryFor(const std::string& name) const;
};

std::string pathFor(const std::string& tablePath);

// The fingerprint of a table from its header bytes.
std::uint64_t fingerprint(const unsigned char* header, std::size_t headerLength);

std::vector<unsigned char> encode(const Journal& journal);

// Puts the entry's regions back into a file image and cuts it to the entry's size.
void rollBack(const FileEntry& entry, std::vector<unsigned char>& image);
// Puts back the parts of the entry's regions that fall into `start`, the first bytes of the
// file (fewer when the entry's size is smaller).
void rollBackStart(const FileEntry& entry, std::vector<unsigned char>& start);

// What the journal file beside a table holds.
enum class Holds {
    Nothing,  // there is no journal file, or it cannot be read
    NoCommit, // nothing to play back (see above)
    Commit,   // the whole journal of this table's commit that was cut short
    Other,    // anything else; not this program's to play back or to remove
};
struct Found {
    Holds holds = Holds::Nothing;
    std::string path; // of the journal file, when there is one
    Journal journal;  // when it holds a commit
};

// The journal file beside the table whose file begins with `tableBytes`. Reads only.
Found inspect(FileIO& io, const std::string& tablePath,
              const std::vector<unsigned char>& tableBytes);

// The whole journal beside the table, when there is one and it is this table's; `journalPath`
// gets its path. Reads only.
std::optional<Journal> find(FileIO& io, const std::string& tablePath,
                            const std::vector<unsigned char>& tableBytes, std::string& journalPath);

// What a read-only use reports about a table with such a journal.
std::string describe(const Journal& journal, const std::string& tablePath,
                     const std::string& journalPath);

} // namespace corvanth::table::journal
