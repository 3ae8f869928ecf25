// Table engine, the table object: one open table (DBF, its DBT memo file, at most one NTX
// index) with a record pointer, on top of the format modules and the file layer.
//
// The header is read when the table is opened; the counted records are kept in memory from the
// first operation that needs them (a write, an append, a pack, a read other than one in record
// order from the first record on, which goes through a window of records), read then in one
// piece (bytes past them are not read, unless a commit cut short is rolled back, which reads the
// whole file at open). What opening and attaching an index check in the records (the flags of
// an append cut short, the keys of the index) is read through a window of a few records at a
// time and not kept, so a table that is only counted (the histories at start-up) costs no
// memory. Memos are read from the memo file when asked for, and an index is read whole when
// attached. Every change is made
// to the memory image at once and to the files at commit (and by pack, zap, index building and
// close). Since the table is held exclusively, the memory image is always what the files hold
// (as the roll-back of a commit cut short leaves them) plus the changes not yet committed, and
// reads never see stale data. Opening and attaching write nothing.
//
// A commit is whole or not there at all, for any number of records, memos and the index, after
// a failure, a kill or a power cut (where a write not yet synced may be kept, lost or torn at
// any 512-byte sector, and the order of unsynced writes is the disk's). Two ways:
//
// A commit that only appends records, with no memo and no index to write, has no journal:
//   1. the new records, written after the end-of-file mark (which stays where it is) with a
//      new mark after them; sync.
//   2. the old mark's byte becomes the first new record's flag, and the header's date and
//      record count (one write of 8 bytes, in the first sector); sync.
//   A cut in 1 leaves bytes past the mark that the count does not name (an unfinished append,
//   which the repair keeps aside and cuts off); a cut in 2 leaves them, or the new count with
//   its first new record still beginning with the mark (dbf::cutAfterCount), which opening
//   reads as the table before and the repair sets back.
//   Until 2 every reader, whether it goes by the count or by the mark, sees the table before.
//
// Every other commit (records changed in place, memos, the index), pack and zap go through
// the journal (Journal.h), one file "<table>-journal" beside the table:
//   1. the journal: the bytes each write or cut of the commit will overwrite or remove, where
//      the table refers to them (memo blocks past the next free block and index pages outside
//      the current tree are not kept: nothing refers to them), and every file's size; sync
//      (and the folder, when the journal file is new).
//   2. the writes, in any order: new memo blocks and the next free block, records in place,
//      appended records and the mark, the header, a new index tree in unused pages and the
//      index header naming its root; then the cuts (so that an undo before them grows no
//      file); sync every file.
//   3. the journal's header is zeroed; sync. The commit is on disk.
//   A cut before 1 is synced leaves files the commit has not touched (a journal cut short does
//   not check out and is ignored); a cut in 2 or 3 leaves a whole journal, and opening the
//   table gives it as it was before the commit: the journal's bytes put back and every file
//   cut to its size, in memory at first and on disk by the repair, which any write does first.
//   A failure in 1 to 3 puts the bytes back at once (each file's size first, then its bytes),
//   so a failed commit leaves the files as they were; when that fails too, the journal stays
//   and the next write or open plays it back.
// Pack and zap change the records in place in one such change with the index; pack takes the
// changes not yet committed with it. An index written on its own (created, rebuilt, brought in
// step) needs no journal: the new tree goes to unused pages and is synced, then the header page
// naming the new root (the root is in its first sector, the rest of the page stays the same),
// synced. The journal file is kept while the table is open and removed, empty, at close; one
// that a kill left holding no commit is a finding of the next open, removed by its repair.
#include "Table.h"

#include "Bytes.h"
#include "Dbf.h"
#include "Dbt.h"
#include "Journal.h"
#include "Ntx.h"
#include "Paths.h"
#include "ScanSource.h"
#include "TableError.h"
#include "TestSwitches.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <type_traits>
#include <unordered_map>

namespace corvanth::table {

namespace {

// Thrown inside the engine; the operation's guard hands it to the error hook.
struct Failure {
    TableError error;
};

[[noreturn]] void fail(TableError::Kind kind, const std::string& file, std::uint64_t offset,
                       std::string message) {
    const bool retry = kind == TableError::Kind::Io || kind == TableError::Kind::InUse;
    throw Failure{TableError{kind, file, offset, std::move(message), {}, retry}};
}

[[noreturn]] void failDamaged(const std::string& file, const Damage& d) {
    fail(TableError::Kind::Damaged, file, d.offset, damagedText(file, d.offset, d.what));
}

[[noreturn]] void failIo(const std::string& file, std::uint64_t offset, const char* action,
                         const File& f) {
    fail(TableError::Kind::Io, file, offset,
         std::string("Could not ") + action + " " + file + " at offset " + std::to_string(offset) +
             ": " + f.errorText());
}

[[noreturn]] void failUsage(const std::string& file, std::string message) {
    fail(TableError::Kind::Usage, file, 0, std::move(message));
}

// Runs one table operation; a failure goes to the hook, which decides whether it is run again,
// gives up with an empty result, or throws TableAbort.
template <class F> auto guarded(const char* operation, F&& body) -> decltype(body()) {
    using R = decltype(body());
    while (true) {
        try {
            return body();
        } catch (Failure& f) {
            f.error.operation = operation;
            switch (reportError(f.error)) {
            case ErrorAnswer::Retry:
                continue;
            case ErrorAnswer::Ignore:
                if constexpr (std::is_void_v<R>)
                    return;
                else
                    return R{};
            case ErrorAnswer::Abort:
                throw TableAbort(f.error);
            }
        }
    }
}

std::unique_ptr<File> openFile(FileIO& io, const std::string& path, bool create) {
    FileIO::OpenResult result;
    std::string why;
    auto file = io.open(path, create, result, why);
    switch (result) {
    case FileIO::OpenResult::Ok:
        return file;
    case FileIO::OpenResult::NotFound:
        fail(TableError::Kind::NotFound, path, 0, path + " does not exist");
    case FileIO::OpenResult::InUse:
        fail(TableError::Kind::InUse, path, 0, path + " is in use by another program");
    case FileIO::OpenResult::Failed:
        break;
    }
    fail(TableError::Kind::Io, path, 0, "Could not open " + path + ": " + why);
}

// `size` bytes from `offset` on, fewer when the file ends before.
std::vector<unsigned char> readPart(File& f, const std::string& path, std::uint64_t offset,
                                    std::uint64_t size) {
    std::vector<unsigned char> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::exception&) { // bad_alloc, length_error
        fail(TableError::Kind::Io, path, 0,
             "Could not read " + path + ": it is too large to hold in memory");
    }
    std::size_t got = 0;
    if (size > 0 && !f.read(offset, bytes.data(), bytes.size(), got))
        failIo(path, offset, "read", f);
    bytes.resize(got);
    return bytes;
}

std::vector<unsigned char> readAll(File& f, const std::string& path) {
    std::uint64_t size = 0;
    if (!f.size(size))
        failIo(path, 0, "find the size of", f);
    return readPart(f, path, 0, size);
}

void writeAt(File& f, const std::string& path, std::uint64_t offset, const void* data,
             std::size_t size) {
    if (size > 0 && !f.write(offset, data, size))
        failIo(path, offset, "write", f);
}

void syncFile(File& f, const std::string& path) {
    if (!f.sync())
        failIo(path, 0, "write through to disk", f);
}

void truncateFile(File& f, const std::string& path, std::uint64_t size) {
    if (!f.truncate(size))
        failIo(path, size, "cut back", f);
}

// A file created (or a name changed) is on disk only once its folder is synced.
void syncFolderOf(FileIO& io, const std::string& file) {
    std::string why;
    if (!io.syncFolder(folderOf(file), why))
        fail(TableError::Kind::Io, file, 0,
             "Could not write the folder of " + file + " through to disk: " + why);
}

std::string upperCase(std::string_view name) {
    std::string upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

} // namespace

class Table::Impl {
public:
    struct Index {
        std::string path;
        std::unique_ptr<File> file;
        ntx::Header header;
        ntx::Keys keys;
        int field = 0; // 0-based
        std::uint64_t fileSize = 0;
        std::uint64_t treeStart = 0; // the pages the current tree lies in
        std::uint64_t treeEnd = 0;
        bool dirty = false;
    };

    std::shared_ptr<FileIO> io;
    std::string path;
    std::unique_ptr<File> dbfFile;
    dbf::Header header;
    // The header and records, without the end-of-file byte. Until `recordsLoaded` the image
    // holds the header (and whatever of the first records came with it) and the records are
    // still only in the file; loadRecords() reads them in. Everything that touches a record goes
    // through record(), recordForWrite() or loadRecords().
    mutable std::vector<unsigned char> image;
    mutable bool recordsLoaded = true;
    std::uint32_t count = 0;     // records in memory
    std::uint32_t diskCount = 0; // records the file's header gives
    std::uint64_t dbfSize = 0;   // of the table file, as it stands
    std::vector<Finding> findingList;
    std::map<std::uint32_t, std::vector<unsigned char>> originals; // changed, as on disk

    std::string memoPath;
    std::unique_ptr<File> dbtFile;
    // The memo file is read memo by memo, never whole. New memos wait in `newMemos`, the blocks
    // from memoDiskNext on, until the commit writes them.
    std::uint64_t memoSize = 0; // of the memo file
    std::vector<unsigned char> newMemos;
    std::uint32_t memoNext = 1;
    std::uint32_t memoDiskNext = 1;
    // Bytes of the memo file read ahead, as on disk from memoAheadAt on (memoAheadSize of them,
    // none when 0), dropped whenever the file may change. A read that goes on from them takes
    // twice as many as the last (up to kMemoAheadMost), any other only what is asked for: a
    // scan in record order costs few reads, a memo read here and there no more than before.
    static constexpr std::size_t kMemoAheadMost = std::size_t{64} * 1024;
    mutable std::vector<unsigned char> memoAhead;
    mutable std::uint64_t memoAheadAt = 0;
    mutable std::size_t memoAheadSize = 0;

    std::unique_ptr<Index> index;
    std::uint32_t current = 0; // 1-based, 0 at end of file

    unsigned char diskHead[8] = {}; // the table file's first 8 bytes as on disk
    std::string journalPath;
    std::unique_ptr<File> journalFile;
    // The journal of a commit that failed and whose roll-back has not been done yet: it is
    // on disk and must be played back before anything else is written.
    std::optional<journal::Journal> pending;
    bool cutAppend = false; // an append cut short, rolled back in memory only
    std::size_t indexPos = 0;
    bool isOpen = false;

    // --- opening ---------------------------------------------------------------------------

    void openFiles(const std::string& p, std::shared_ptr<FileIO> fileIO) {
        io = std::move(fileIO);
        path = p;
        journalPath = journal::pathFor(path);
        dbfFile = openFile(*io, path, false);
        std::uint64_t size = 0;
        if (!dbfFile->size(size))
            failIo(path, 0, "find the size of", *dbfFile);
        // The header first, then the records it counts: bytes past them are never read here.
        image = readPart(*dbfFile, path, 0, std::min<std::uint64_t>(size, 65536));
        // A commit that was cut short is rolled back here in memory only; the files are put
        // back by its repair (rollBackInterruptedCommit), which every write makes first.
        std::optional<unsigned char> lastByte;
        journal::Found found = journal::inspect(*io, path, image);
        if (found.holds == journal::Holds::Commit) {
            journalPath = found.path;
            image = readAll(*dbfFile, path);
            if (const journal::FileEntry* e = found.journal.entryFor(fileNameOf(path)))
                journal::rollBack(*e, image);
            size = image.size();
            lastByte = image.empty() ? 0 : image.back();
            findingList.push_back({Finding::Kind::InterruptedCommit, path,
                                   journal::describe(found.journal, path, journalPath)});
            pending = std::move(found.journal);
        } else if (found.holds == journal::Holds::NoCommit) {
            // A commit of this run writes its journal over this file, whatever case its name has.
            journalPath = found.path;
            findingList.push_back(
                {Finding::Kind::IdleJournal, journalPath,
                 "The journal " + journalPath + " of " + path + " holds no commit"});
        }
        Damage damage;
        if (!dbf::parseHeader(image.data(), image.size(), size, header, damage))
            failDamaged(path, damage);
        for (std::size_t i = 0; i < header.fields.size(); ++i)
            slots.push_back({header.fields[i].type, header.offsets[i],
                             static_cast<std::uint32_t>(header.fields[i].length)});
        const std::uint64_t end = header.dataEnd();
        dbfSize = size;
        if (!lastByte && size > 0)
            lastByte = size <= image.size() ? image[size - 1]
                                            : readPart(*dbfFile, path, size - 1, 1).at(0);
        std::uint32_t before = 0;
        // The records the header counts: in the image already when they came with the first
        // bytes (or with a roll-back), else read when first needed.
        recordsLoaded = end <= image.size();
        diskCount = header.recordCount;
        RecordWindow window(*this);
        const auto flagOf = [&](std::uint32_t n) { return window.record(n)[0]; };
        if (!pending && size == end + 1 && dbf::cutAfterCount(header, flagOf, *lastByte, before)) {
            // The header of a plain append reached the disk, its end mark did not move.
            findingList.push_back(
                {Finding::Kind::InterruptedCommit, path, dbf::cutAppendText(path, before)});
            cutAppend = true;
            header.recordCount = before;
            put32(image.data() + 4, before);
        }
        count = diskCount = header.recordCount;
        std::memcpy(diskHead, image.data(), sizeof diskHead);
        image.resize(
            static_cast<std::size_t>(recordsLoaded ? header.dataEnd() : header.headerLength));
        noteUnfinishedAppend(lastByte.value_or(0));
        if (header.hasMemoFields())
            openMemo();
        isOpen = true;
        goTop();
    }

    // The bytes of a file as the repair of an interrupted commit leaves them.
    void settled(const std::string& filePath, std::vector<unsigned char>& bytes) const {
        if (pending)
            if (const journal::FileEntry* e = pending->entryFor(fileNameOf(filePath)))
                journal::rollBack(*e, bytes);
    }
    // The same for the first bytes of a file and its size.
    void settledStart(const std::string& filePath, std::vector<unsigned char>& start,
                      std::uint64_t& size) const {
        if (pending)
            if (const journal::FileEntry* e = pending->entryFor(fileNameOf(filePath))) {
                journal::rollBackStart(*e, start);
                size = e->size;
            }
    }

    // The repair of a table whose last commit was cut short: the journal's original bytes go
    // back into every file it names and each file is cut to its size before the commit (or,
    // after a plain append cut short between its record count and its end mark, the count
    // goes back to the records before the mark).
    std::string rollBackInterruptedCommit() {
        const std::uint32_t before = diskCount;
        settlePending();
        return "Rolled back a commit that was cut short in " + path + ": it holds " +
               std::to_string(before) + " records, as before that commit";
    }

    // The header and the end mark go first, so that a cut before the file is cut back leaves
    // bytes past the mark, which the next open finds as an unfinished append.
    void undoCutAppend() {
        if (cutAppend) {
            const std::uint64_t end =
                header.headerLength + static_cast<std::uint64_t>(diskCount) * header.recordLength;
            const unsigned char eofByte = dbf::kEndOfFile;
            writeAt(*dbfFile, path, 0, diskHead, sizeof diskHead);
            writeAt(*dbfFile, path, end, &eofByte, 1);
            if (!testSwitches().skipCutAppendRepairSync)
                syncFile(*dbfFile, path);
            const std::uint64_t size = end + 1;
            truncateFile(*dbfFile, path, size);
            syncFile(*dbfFile, path);
            dbfSize = size;
            cutAppend = false;
        }
    }

    // Bytes past the counted records, other than the end-of-file byte, belong to an append
    // that never reached its commit point: they were never part of the table, but they are
    // left where they are until repair() keeps them aside.
    void noteUnfinishedAppend(unsigned char lastByte) {
        if (dbfSize <= header.dataEnd())
            return;
        std::string text = dbf::unfinishedAppendText(header, path, dbfSize, lastByte);
        if (!text.empty())
            findingList.push_back({Finding::Kind::UnfinishedAppend, path, std::move(text)});
    }

    void openMemo() {
        if (memoIsTable(path))
            fail(TableError::Kind::Damaged, path, 0,
                 path + " has memo fields, but its memo file would be the table itself");
        memoPath = findMemoPath(*io, path);
        if (memoPath.empty()) {
            const std::string wanted = newMemoPath(path);
            fail(TableError::Kind::NotFound, wanted, 0,
                 "The memo file " + wanted + " of " + path + " does not exist");
        }
        dbtFile = openFile(*io, memoPath, false);
        if (!dbtFile->size(memoSize))
            failIo(memoPath, 0, "find the size of", *dbtFile);
        std::vector<unsigned char> block0 =
            readPart(*dbtFile, memoPath, 0, std::min<std::uint64_t>(memoSize, dbt::kBlockSize));
        settledStart(memoPath, block0, memoSize);
        Damage damage;
        if (!dbt::parseHeader(block0.data(), block0.size(), memoSize, memoNext, damage))
            failDamaged(memoPath, damage);
        memoDiskNext = memoNext;
    }

    void requireOpen() const {
        if (!isOpen) [[unlikely]]
            failClosed();
    }
    [[noreturn, gnu::noinline]] void failClosed() const {
        failUsage(path, "The table " + path + " is closed");
    }

    // --- records ---------------------------------------------------------------------------

    std::uint64_t recordOffset(std::uint32_t n) const {
        return header.headerLength + static_cast<std::uint64_t>(n - 1) * header.recordLength;
    }
    const unsigned char* record(std::uint32_t n) const {
        if (!recordsLoaded) {
            if (!reading)
                reading.emplace(*this);
            if (reading->holds(n) || reading->isNext(n))
                return reading->record(n);
            loadRecords();
        }
        return image.data() + recordOffset(n);
    }
    unsigned char* recordForWrite(std::uint32_t n) {
        loadRecords();
        unsigned char* rec = image.data() + recordOffset(n);
        if (n <= diskCount && !originals.count(n))
            originals.emplace(n, std::vector<unsigned char>(rec, rec + header.recordLength));
        return rec;
    }

    // The records on disk (diskCount of them; nothing has changed them in memory yet) into the
    // image, in one read.
    void loadRecords() const {
        if (recordsLoaded)
            return;
        const std::uint64_t from = header.headerLength;
        const std::uint64_t end = recordOffset(diskCount + 1);
        std::vector<unsigned char> records = readPart(*dbfFile, path, from, end - from);
        records.resize(static_cast<std::size_t>(end - from)); // as a short file read before
        image.resize(static_cast<std::size_t>(from));
        image.insert(image.end(), records.begin(), records.end());
        recordsLoaded = true;
        reading.reset();
    }

    // Records 1 .. diskCount as they are on disk, for a pass in record order that keeps none of
    // them: from the image when it holds them, else read a window of records at a time.
    class RecordWindow {
    public:
        explicit RecordWindow(const Impl& t) : t_(t) {}
        const unsigned char* record(std::uint32_t n) {
            if (t_.recordsLoaded)
                return t_.image.data() + t_.recordOffset(n);
            if (!holds(n)) {
                const std::uint32_t perWindow =
                    std::max<std::uint32_t>(1, kWindowBytes / t_.header.recordLength);
                const std::uint32_t held = std::min(perWindow, t_.diskCount - n + 1);
                // One buffer for the whole pass, read into again for each window.
                const auto size = static_cast<std::size_t>(held) * t_.header.recordLength;
                if (bytes_.size() < kLead + size)
                    bytes_.resize(kLead + size, ' ');
                held_ = 0; // until the read has succeeded
                std::size_t got = 0;
                const std::uint64_t offset = t_.recordOffset(n);
                if (!t_.dbfFile->read(offset, bytes_.data() + kLead, size, got))
                    failIo(t_.path, offset, "read", *t_.dbfFile);
                // As a short file read before.
                std::memset(bytes_.data() + kLead + got, 0, size - got);
                first_ = n;
                held_ = held;
            }
            return bytes_.data() + kLead +
                   static_cast<std::size_t>(n - first_) * t_.header.recordLength;
        }
        bool holds(std::uint32_t n) const { return n >= first_ && n < first_ + held_; }
        // The record a pass in record order asks for next: the first one, or the one after
        // the window.
        bool isNext(std::uint32_t n) const { return held_ == 0 ? n == 1 : n == first_ + held_; }

    private:
        static constexpr std::uint32_t kWindowBytes = 256 * 1024;
        // Bytes kept before the first record, as the header lies before the records in the
        // file: a number field is read in one load of the eight bytes that end it.
        static constexpr std::size_t kLead = 8;
        const Impl& t_;
        std::uint32_t first_ = 0;
        std::uint32_t held_ = 0;
        std::vector<unsigned char> bytes_;
    };
    // Reads in record order from the first record on (a read to the end of file, as the
    // histories and the link lists are read) go through this window while the records are still
    // on disk; any other access reads them all into the image.
    mutable std::optional<RecordWindow> reading;

    // Field names compare without regard to case; the first field of a name counts.
    int fieldIndex(std::string_view name) const {
        if (fieldsByName.empty()) {
            for (std::size_t i = 0; i < header.fields.size(); ++i)
                fieldsByName.emplace(upperCase(header.fields[i].name), static_cast<int>(i));
        }
        const auto found = fieldsByName.find(upperCase(name));
        return found == fieldsByName.end() ? -1 : found->second;
    }
    // The field numbers by upper-case name, made at the first lookup (a table's fields never
    // change once it is open).
    mutable std::unordered_map<std::string, int> fieldsByName;
    int requireField(std::string_view name) const {
        requireOpen();
        int i = fieldIndex(name);
        if (i < 0)
            failUsage(path, path + " has no field named " + std::string(name));
        return i;
    }
    int requirePosition(int position) const {
        requireOpen();
        if (position < 1 || position > static_cast<int>(header.fields.size())) [[unlikely]]
            failNoPosition(position);
        return position - 1;
    }
    [[noreturn, gnu::noinline]] void failNoPosition(int position) const {
        failUsage(path, path + " has no field at position " + std::to_string(position) +
                            " (it has " + std::to_string(header.fields.size()) + ")");
    }

    std::string memoText(const unsigned char* field, std::uint64_t fieldOffset, int length) const {
        bool ok = true;
        std::uint32_t block = dbf::memoBlock(field, static_cast<std::size_t>(length), ok);
        if (!ok)
            fail(TableError::Kind::Damaged, path, fieldOffset,
                 damagedText(path, fieldOffset, "the memo field does not hold a block number"));
        if (block == 0)
            return {};
        // The file below the committed blocks, the pending memos past them.
        const std::uint64_t base = static_cast<std::uint64_t>(memoDiskNext) * dbt::kBlockSize;
        const std::uint64_t size = newMemos.empty() ? memoSize : base + newMemos.size();
        const dbt::ViewAt view = [&](std::uint64_t offset, std::size_t n,
                                     const unsigned char*& bytes) -> std::size_t {
            if (!newMemos.empty() && offset >= base) {
                const auto from = static_cast<std::size_t>(
                    std::min<std::uint64_t>(offset - base, newMemos.size()));
                bytes = newMemos.data() + from;
                return std::min(n, newMemos.size() - from);
            }
            if (!newMemos.empty())
                n = static_cast<std::size_t>(std::min<std::uint64_t>(n, base - offset));
            return memoFromDisk(offset, n, newMemos.empty() ? memoSize : base, bytes);
        };
        std::string text;
        Damage damage;
        if (!dbt::readMemoInPlace(view, size, block, &text, damage))
            failDamaged(memoPath, damage);
        return text;
    }

    // Up to `n` bytes of the memo file as on disk from `offset` on, below `limit`, in place
    // (see memoAhead).
    std::size_t memoFromDisk(std::uint64_t offset, std::size_t n, std::uint64_t limit,
                             const unsigned char*& bytes) const {
        const std::uint64_t aheadEnd = memoAheadAt + memoAheadSize;
        if (memoAheadSize > 0 && offset >= memoAheadAt && offset + n <= aheadEnd) {
            bytes = memoAhead.data() + (offset - memoAheadAt);
            return n;
        }
        const bool onward = memoAheadSize > 0 && offset >= memoAheadAt && offset <= aheadEnd;
        std::size_t want = onward ? std::max(n, std::min(2 * memoAheadSize, kMemoAheadMost)) : n;
        want = static_cast<std::size_t>(std::min<std::uint64_t>(want, limit - offset));
        if (memoAhead.size() < want)
            memoAhead.resize(want);
        memoAheadSize = 0;
        std::size_t got = 0;
        if (!dbtFile->read(offset, memoAhead.data(), want, got))
            failIo(memoPath, offset, "read", *dbtFile);
        memoAheadAt = offset;
        memoAheadSize = got;
        bytes = memoAhead.data();
        return std::min(got, n);
    }

    // Whenever the memo file may change on disk.
    void dropMemoAhead() { memoAheadSize = 0; }

    // --- a pass over every record (Scan.h) --------------------------------------------------

    // The records from `first` on, as many as `room` bytes hold, copied to `out`: from the
    // image when it holds them, else read from the file in one read.
    std::uint32_t copyRecords(std::uint32_t first, unsigned char* out, std::size_t room) const {
        requireOpen();
        if (first < 1 || first > count)
            return 0;
        const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(
            std::max<std::size_t>(1, room / header.recordLength), count - first + 1));
        const std::size_t size = static_cast<std::size_t>(n) * header.recordLength;
        if (recordsLoaded) {
            std::memcpy(out, image.data() + recordOffset(first), size);
            return n;
        }
        std::size_t got = 0;
        const std::uint64_t offset = recordOffset(first);
        if (!dbfFile->read(offset, out, size, got))
            failIo(path, offset, "read", *dbfFile);
        if (got < size)
            std::memset(out + got, 0, size - got); // as a short file read before
        return n;
    }

    // A memo's text in place in `run`, the memo file as on disk from run.at on, when its end
    // mark lies there too (the run is read anew from the memo's first block when it does not
    // hold the memo whole); else, and for a memo not yet committed, the text read as a single
    // memo is (memoText), kept in `longWay`.
    std::string_view scanMemo(const unsigned char* field, std::uint32_t n, std::uint32_t offset,
                              std::uint32_t length, Scan::MemoRun& run,
                              std::string& longWay) const {
        bool ok = true;
        const std::uint32_t block = dbf::memoBlock(field, length, ok);
        if (ok && block == 0)
            return {};
        const std::uint64_t start = static_cast<std::uint64_t>(block) * dbt::kBlockSize;
        const std::uint64_t limit =
            newMemos.empty() ? memoSize
                             : static_cast<std::uint64_t>(memoDiskNext) * dbt::kBlockSize;
        if (ok && start < limit) {
            std::size_t textLength = 0;
            if (start >= run.at && textEnd(run, start, textLength))
                return {reinterpret_cast<const char*>(run.bytes.data() + (start - run.at)),
                        textLength};
            const auto want = static_cast<std::size_t>(
                std::min<std::uint64_t>(std::max(kScanMemoRun, run.bytes.size()), limit - start));
            run.bytes.swap(run.before);
            if (run.bytes.size() < want)
                run.bytes.resize(want);
            run.size = 0;
            std::size_t got = 0;
            if (!dbtFile->read(start, run.bytes.data(), want, got))
                failIo(memoPath, start, "read", *dbtFile);
            run.at = start;
            run.size = got;
            if (textEnd(run, start, textLength))
                return {reinterpret_cast<const char*>(run.bytes.data()), textLength};
        }
        longWay = memoText(field, recordOffset(n) + offset, static_cast<int>(length));
        return longWay;
    }
    static constexpr std::size_t kScanMemoRun = std::size_t{256} * 1024;

    // The length of the text from `start` in the run when its end mark (two end bytes, as
    // dbt::readMemo finds it) lies in the run too.
    static bool textEnd(const Scan::MemoRun& run, std::uint64_t start, std::size_t& length) {
        if (start >= run.at + run.size)
            return false;
        const unsigned char* text = run.bytes.data() + (start - run.at);
        const unsigned char* end = run.bytes.data() + run.size;
        for (const unsigned char* p = text; p < end;) {
            const auto* mark = static_cast<const unsigned char*>(std::memchr(p, 0x1A, end - p));
            if (!mark || mark + 1 == end)
                return false;
            if (mark[1] == 0x1A) {
                length = static_cast<std::size_t>(mark - text);
                return true;
            }
            p = mark + 1;
        }
        return false;
    }

    FieldValue value(int i) const {
        const Slot& s = slots[static_cast<std::size_t>(i)];
        if (s.type == FieldType::Memo && current != 0)
            return memoText(record(current) + s.offset, recordOffset(current) + s.offset,
                            static_cast<int>(s.length));
        return plainValue(s);
    }

    // Where each field lies in a record, in one small array for the reads.
    struct Slot {
        FieldType type;
        std::uint32_t offset;
        std::uint32_t length;
    };
    std::vector<Slot> slots;

    // A field that is read without a failure: one held in the record, or any at end of file.
    [[gnu::always_inline]] const Slot* plainSlot(int position) const {
        if (!isOpen || position < 1 || position > static_cast<int>(slots.size()))
            return nullptr;
        const Slot& s = slots[static_cast<std::size_t>(position - 1)];
        return s.type != FieldType::Memo || current == 0 ? &s : nullptr;
    }

    [[gnu::always_inline]] FieldValue plainValue(const Slot& s) const {
        if (current == 0) {
            switch (s.type) {
            case FieldType::Numeric:
                return 0.0;
            case FieldType::Logical:
                return false;
            case FieldType::Memo:
                return std::string();
            default:
                return std::string(s.length, ' ');
            }
        }
        const auto* p = reinterpret_cast<const char*>(record(current) + s.offset);
        switch (s.type) {
        case FieldType::Numeric: // the header lies before every record
            return parseNumberInRecord(p, s.length);
        case FieldType::Logical:
            return dbf::isTrue(static_cast<unsigned char>(p[0]));
        default:
            return std::string(p, s.length);
        }
    }

    std::string text(int i) const {
        const FieldSpec& f = header.fields[static_cast<std::size_t>(i)];
        if (f.type == FieldType::Numeric || f.type == FieldType::Logical) {
            if (current == 0)
                return std::string(static_cast<std::size_t>(f.length), ' ');
            const unsigned char* p = record(current) + header.offsets[static_cast<std::size_t>(i)];
            return std::string(reinterpret_cast<const char*>(p),
                               static_cast<std::size_t>(f.length));
        }
        return value(i).text();
    }

    // The bytes a value takes in field i; memo text is added to the memo image here.
    void encode(int i, const FieldValue& v, unsigned char* out) {
        const FieldSpec& f = header.fields[static_cast<std::size_t>(i)];
        const auto length = static_cast<std::size_t>(f.length);
        auto wrongKind = [&](const char* wanted) {
            failUsage(path, "The field " + f.name + " of " + path + " takes " + wanted);
        };
        switch (f.type) {
        case FieldType::Numeric: {
            if (!v.isNumber())
                wrongKind("a number");
            if (!formatNumber(v.number(), f.length, f.decimals, reinterpret_cast<char*>(out)))
                failUsage(path, "The number " + std::to_string(v.number()) +
                                    " does not fit the field " + f.name + " of " + path + " (N " +
                                    std::to_string(f.length) + "," + std::to_string(f.decimals) +
                                    ")");
            return;
        }
        case FieldType::Logical:
            if (!v.isLogical())
                wrongKind("a logical");
            out[0] = v.logical() ? 'T' : 'F';
            return;
        case FieldType::Memo: {
            if (!v.isText())
                wrongKind("text");
            std::memset(out, ' ', length);
            const std::string& t = v.text();
            if (t.empty())
                return;
            if (!dbt::canHold(t))
                failUsage(path, "The text for the memo field " + f.name + " of " + path +
                                    " holds the end-of-text mark 1A 1A (or ends with 1A), "
                                    "which would cut it short; the memo is left as it was");
            std::vector<unsigned char> bytes = dbt::memoBytes(t);
            newMemos.resize(static_cast<std::size_t>(memoNext - memoDiskNext) * dbt::kBlockSize);
            newMemos.insert(newMemos.end(), bytes.begin(), bytes.end());
            const std::string number = std::to_string(memoNext);
            std::memcpy(out + length - number.size(), number.data(), number.size());
            memoNext += static_cast<std::uint32_t>(bytes.size() / dbt::kBlockSize);
            return;
        }
        default: {
            if (!v.isText())
                wrongKind("text");
            const std::string& t = v.text();
            std::memset(out, ' ', length);
            std::memcpy(out, t.data(), std::min(length, t.size()));
            return;
        }
        }
    }

    void write(std::string_view name, const FieldValue& v) {
        const int i = requireField(name);
        if (current == 0)
            failUsage(path, "There is no current record in " + path + " to write (end of file)");
        const FieldSpec& f = header.fields[static_cast<std::size_t>(i)];
        std::vector<unsigned char> bytes(static_cast<std::size_t>(f.length));
        const std::uint32_t memoBefore = memoNext;
        const std::size_t pendingBefore = newMemos.size();
        try {
            encode(i, v, bytes.data());
        } catch (Failure&) {
            memoNext = memoBefore;
            newMemos.resize(pendingBefore);
            throw;
        }
        const bool keyChanges = index && index->field == i;
        if (keyChanges)
            removeKey(current);
        std::memcpy(recordForWrite(current) + header.offsets[static_cast<std::size_t>(i)],
                    bytes.data(), bytes.size());
        if (keyChanges)
            insertKey(current);
    }

    void append() {
        requireOpen();
        if (count == 0xFFFFFFFFu)
            failUsage(path, path + " holds as many records as a table can");
        loadRecords();
        std::vector<unsigned char> blank = dbf::blankRecord(header);
        image.insert(image.end(), blank.begin(), blank.end());
        current = ++count;
        if (index)
            insertKey(current);
    }

    void deleteRecord() {
        requireOpen();
        if (current == 0)
            failUsage(path, "There is no current record in " + path + " to delete (end of file)");
        recordForWrite(current)[0] = '*';
    }

    // --- navigation ------------------------------------------------------------------------

    void goTop() {
        requireOpen();
        indexPos = 0;
        if (index)
            current = index->keys.size() ? index->keys.record(0) : 0;
        else
            current = count ? 1 : 0;
    }

    void skip() {
        requireOpen();
        if (current == 0)
            return;
        if (index) {
            ++indexPos;
            current = indexPos < index->keys.size() ? index->keys.record(indexPos) : 0;
        } else {
            current = current < count ? current + 1 : 0;
        }
    }

    void goTo(std::uint32_t n) {
        requireOpen();
        current = n >= 1 && n <= count ? n : 0;
        if (index && current) {
            std::vector<char> key = keyOf(current);
            indexPos = index->keys.lowerBound(key.data(), current);
        }
    }

    // --- index -----------------------------------------------------------------------------

    std::vector<char> keyOf(std::uint32_t n) const {
        const FieldSpec& f = header.fields[static_cast<std::size_t>(index->field)];
        std::vector<char> key(index->header.keySize, '0');
        const unsigned char* p = record(n) + header.offsets[static_cast<std::size_t>(index->field)];
        double v =
            parseNumber(reinterpret_cast<const char*>(p), static_cast<std::size_t>(f.length));
        if (!formatKey(v, index->header.keySize, index->header.keyDecimals, key.data()))
            std::fill(key.begin(), key.end(), '0');
        return key;
    }

    void removeKey(std::uint32_t n) {
        std::vector<char> key = keyOf(n);
        std::size_t at = index->keys.lowerBound(key.data(), n);
        if (at < index->keys.size() && index->keys.record(at) == n)
            index->keys.erase(at);
        index->dirty = true;
    }

    void insertKey(std::uint32_t n) {
        std::vector<char> key = keyOf(n);
        std::size_t at = index->keys.lowerBound(key.data(), n);
        index->keys.insert(at, key.data(), n);
        if (current == n)
            indexPos = at;
        index->dirty = true;
    }

    ntx::Keys keysFromRecords(const Index& ix) const {
        loadRecords();
        return keysFromRecords(ix, image, count);
    }

    // The same for a look at the keys that keeps no record (attaching an index checks them):
    // while nothing has changed in memory, the keys of the records on disk, read a window at a
    // time.
    ntx::Keys keysForCheck(const Index& ix) const {
        if (recordsLoaded)
            return keysFromRecords(ix, image, count);
        ntx::Keys keys(ix.header.keySize);
        keys.reserve(diskCount);
        RecordWindow window(*this);
        const FieldSpec& f = header.fields[static_cast<std::size_t>(ix.field)];
        const std::size_t at =
            static_cast<std::size_t>(header.offsets[static_cast<std::size_t>(ix.field)]);
        for (std::uint32_t n = 1; n <= diskCount; ++n)
            appendKey(ix, f, window.record(n) + at, n, keys);
        keys.sort();
        return keys;
    }

    static void appendKey(const Index& ix, const FieldSpec& f, const unsigned char* p,
                          std::uint32_t n, ntx::Keys& keys) {
        const auto length = static_cast<std::size_t>(f.length);
        const auto* text = reinterpret_cast<const char*>(p);
        // A whole number of up to 15 digits that fills the key's width: the key is its text.
        const bool asText =
            ix.header.keyDecimals == 0 && ix.header.keySize == length && length <= 15;
        char key[ntx::kMaxKeySize];
        if (!asText || !wholeNumberKey(text, length, key)) {
            if (!formatKey(parseNumber(text, length), ix.header.keySize, ix.header.keyDecimals,
                           key))
                std::memset(key, '0', ix.header.keySize);
        }
        keys.append(key, n);
    }

    ntx::Keys keysFromRecords(const Index& ix, const std::vector<unsigned char>& records,
                              std::uint32_t recordsCount) const {
        ntx::Keys keys(ix.header.keySize);
        keys.reserve(recordsCount);
        const FieldSpec& f = header.fields[static_cast<std::size_t>(ix.field)];
        const std::uint32_t offset = header.offsets[static_cast<std::size_t>(ix.field)];
        for (std::uint32_t n = 1; n <= recordsCount; ++n)
            appendKey(ix, f, records.data() + recordOffset(n) + offset, n, keys);
        keys.sort();
        return keys;
    }

    // The key of a field that holds blanks and then digits: its text with the blanks as '0'
    // (what formatKey gives for its number); false for any other text.
    static bool wholeNumberKey(const char* text, std::size_t length, char* key) {
        std::size_t i = 0;
        for (; i < length && text[i] == ' '; ++i)
            key[i] = '0';
        for (; i < length; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            key[i] = text[i];
        }
        return true;
    }

    int keyFieldFor(const ntx::Header& h, const std::string& indexPath) const {
        std::string name = h.keyExpression;
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        const int i = fieldIndex(name);
        if (i < 0 || header.fields[static_cast<std::size_t>(i)].type != FieldType::Numeric)
            fail(TableError::Kind::Damaged, indexPath, 22,
                 damagedText(indexPath, 22,
                             "the key \"" + name + "\" is not a numeric field of " + path));
        const FieldSpec& f = header.fields[static_cast<std::size_t>(i)];
        if (h.keySize != f.length || h.keyDecimals != f.decimals)
            fail(TableError::Kind::Damaged, indexPath, 14,
                 damagedText(indexPath, 14,
                             "the key of " + std::to_string(h.keySize) + " bytes with " +
                                 std::to_string(h.keyDecimals) +
                                 " decimals disagrees with the field " + f.name + " (N " +
                                 std::to_string(f.length) + "," + std::to_string(f.decimals) +
                                 ")"));
        return i;
    }

    // A new tree for an index, in pages its current tree does not use: at the front when the
    // current tree lies far enough back, else past the end.
    struct IndexWrite {
        ntx::Header header;
        std::uint64_t base = 0;
        std::vector<unsigned char> pages;
        std::vector<unsigned char> headerPage;
    };

    IndexWrite planIndex(const Index& ix, const ntx::Keys& keys) const {
        IndexWrite w;
        w.header = ix.header;
        w.header.version = static_cast<std::uint16_t>(w.header.version + 1);
        w.header.freePage = 0;
        std::uint32_t root = 0;
        w.base = ntx::kPageSize;
        w.pages = ntx::buildTree(w.header, keys, w.base, root);
        if (ntx::kPageSize + w.pages.size() > ix.treeStart) {
            std::uint64_t base = std::max({ix.fileSize, ix.treeEnd, std::uint64_t{ntx::kPageSize}});
            w.base = (base + ntx::kPageSize - 1) / ntx::kPageSize * ntx::kPageSize;
            w.pages = ntx::buildTree(w.header, keys, w.base, root);
        }
        w.header.root = root;
        w.headerPage = ntx::headerBytes(w.header);
        return w;
    }

    // After the new tree is on disk: the index takes it, and the file is cut back behind it
    // (pages there are no longer used, so a cut that fails costs only room).
    void finishIndex(Index& ix, const IndexWrite& w) {
        ix.header = w.header;
        if (&ix == index.get())
            dropFindings(Finding::Kind::IndexOutOfStep);
        ix.treeStart = w.base;
        ix.treeEnd = w.base + w.pages.size();
        ix.fileSize = std::max(ix.fileSize, ix.treeEnd);
        ix.dirty = false;
        if (ix.fileSize > ix.treeEnd && ix.file->truncate(ix.treeEnd))
            ix.fileSize = ix.treeEnd;
    }

    // An index written on its own (built, rebuilt, brought in step): the tree's pages, synced,
    // then the header page naming the new root, synced. The root is in the header's first
    // sector and the rest of the page does not change, so a cut leaves the old tree or the
    // new one.
    void writeIndexAlone(Index& ix, ntx::Keys keys) {
        settlePending();
        const IndexWrite w = planIndex(ix, keys);
        const std::vector<unsigned char> oldHeaderPage = ntx::headerBytes(ix.header);
        writeAt(*ix.file, ix.path, w.base, w.pages.data(), w.pages.size());
        if (!testSwitches().skipIndexPageSync)
            syncFile(*ix.file, ix.path);
        try {
            writeAt(*ix.file, ix.path, 0, w.headerPage.data(), w.headerPage.size());
            syncFile(*ix.file, ix.path);
        } catch (Failure&) {
            if (ix.fileSize >= ntx::kPageSize &&
                ix.file->write(0, oldHeaderPage.data(), oldHeaderPage.size()))
                ix.file->sync();
            throw;
        }
        ix.keys = std::move(keys);
        finishIndex(ix, w);
    }

    void dropFindings(Finding::Kind kind) {
        std::erase_if(findingList, [kind](const Finding& f) { return f.kind == kind; });
    }

    bool hasFinding(Finding::Kind kind) const {
        return std::any_of(findingList.begin(), findingList.end(),
                           [kind](const Finding& f) { return f.kind == kind; });
    }

    // Writes that would overwrite or drop the bytes of an unfinished append wait for its
    // roll-back, which keeps them.
    void requireNoUnfinishedAppend(const char* what) const {
        if (hasFinding(Finding::Kind::UnfinishedAppend))
            failUsage(path, "Cannot " + std::string(what) + " " + path +
                                ": it holds bytes of an append that did not finish; roll them "
                                "back first");
    }

    std::string repair(const Finding& finding) {
        requireOpen();
        auto at = std::find_if(findingList.begin(), findingList.end(), [&](const Finding& f) {
            return f.kind == finding.kind && f.file == finding.file;
        });
        if (at == findingList.end())
            failUsage(path, "There is nothing to repair in " + finding.file);
        std::string done;
        switch (finding.kind) {
        case Finding::Kind::InterruptedCommit:
            done = rollBackInterruptedCommit();
            break;
        case Finding::Kind::UnfinishedAppend:
            done = rollBackUnfinishedAppend();
            break;
        case Finding::Kind::IdleJournal:
            done = removeIdleJournal();
            break;
        case Finding::Kind::IndexOutOfStep:
            commitAll();
            if (hasFinding(Finding::Kind::IndexOutOfStep))
                writeIndexAlone(*index, index->keys); // drops the finding
            done = "The index file " + index->path + " was out of step with " + path +
                   " and has been rebuilt from it";
            break;
        }
        std::erase_if(findingList, [&](const Finding& f) {
            return f.kind == finding.kind && f.file == finding.file;
        });
        return done;
    }

    // The journal holds nothing to play back, so its removal loses nothing, whether or not it
    // reaches the disk before a cut.
    std::string removeIdleJournal() {
        if (!io->remove(journalPath) &&
            !io->findCaseInsensitive(folderOf(journalPath), fileNameOf(journalPath)).empty())
            fail(TableError::Kind::Io, journalPath, 0, "Could not remove " + journalPath);
        syncFolderOf(*io, journalPath);
        return "Removed the journal " + journalPath + " of " + path + ", which held no commit";
    }

    // A name beside the table for the bytes a roll-back removes, not yet taken.
    std::string keepPath() const {
        const std::string folder = folderOf(path);
        const std::string base = fileNameOf(path) + ".rolled-back";
        for (int n = 1;; ++n) {
            const std::string name = n == 1 ? base : base + "." + std::to_string(n);
            if (io->findCaseInsensitive(folder, name).empty())
                return joinPath(folder, name);
        }
    }

    std::string rollBackUnfinishedAppend() {
        settlePending();
        const std::uint64_t end = recordOffset(diskCount + 1);
        const std::string kept = keepPath();
        auto keepFile = openFile(*io, kept, true);
        constexpr std::uint64_t kChunk = 1 << 20;
        for (std::uint64_t at = end; at < dbfSize; at += kChunk) {
            const std::vector<unsigned char> part =
                readPart(*dbfFile, path, at, std::min(kChunk, dbfSize - at));
            writeAt(*keepFile, kept, at - end, part.data(), part.size());
        }
        syncFile(*keepFile, kept);
        // Its name too, before the bytes leave the table.
        syncFolderOf(*io, kept);
        const unsigned char eofByte = dbf::kEndOfFile;
        writeAt(*dbfFile, path, end, &eofByte, 1);
        truncateFile(*dbfFile, path, end + 1);
        syncFile(*dbfFile, path);
        const std::uint64_t removed = dbfSize - end;
        dbfSize = end + 1;
        return "Rolled back an append that did not finish in " + path + ": the " +
               std::to_string(removed) + " bytes past its last record are kept in " + kept;
    }

    void adoptIndex(std::unique_ptr<Index> ix) {
        index = std::move(ix);
        goTop();
    }

    void attachIndex(const std::string& baseName) {
        requireOpen();
        commitAll();
        std::string wanted;
        const std::string indexPath = findIndexPath(*io, path, baseName, wanted);
        if (indexPath.empty())
            fail(TableError::Kind::NotFound, wanted, 0,
                 "The index file " + wanted + " does not exist");
        auto ix = std::make_unique<Index>();
        ix->path = indexPath;
        ix->file = openFile(*io, indexPath, false);
        std::uint64_t size = 0;
        if (!ix->file->size(size))
            failIo(indexPath, 0, "find the size of", *ix->file);
        if (size > ntx::kMaxFileSize)
            fail(TableError::Kind::Damaged, indexPath, 0,
                 damagedText(indexPath, 0,
                             "the file (" + std::to_string(size) +
                                 " bytes) is larger than an index file can be (" +
                                 std::to_string(ntx::kMaxFileSize) + " bytes)"));
        std::vector<unsigned char> bytes = readAll(*ix->file, indexPath);
        settled(indexPath, bytes);
        ix->fileSize = bytes.size();
        Damage damage;
        if (!ntx::parseHeader(bytes.data(), bytes.size(), ix->header, damage))
            failDamaged(indexPath, damage);
        ix->field = keyFieldFor(ix->header, indexPath);
        ntx::TreeShape shape;
        if (!ntx::readTree(bytes.data(), bytes.size(), ix->header, ix->keys, shape, damage))
            failDamaged(indexPath, damage);
        ix->treeStart = shape.firstPage;
        ix->treeEnd = shape.endPage;
        ntx::Keys expected = keysForCheck(*ix);
        dropFindings(Finding::Kind::IndexOutOfStep);
        if (!(expected == ix->keys)) {
            // A sound index that disagrees with its table was left by an update that did not
            // finish (or by a program that changed the table alone): the table follows its
            // records, and the file is written anew by the repair or the next change.
            ix->keys = std::move(expected);
            findingList.push_back({Finding::Kind::IndexOutOfStep, indexPath,
                                   "The index file " + indexPath + " is out of step with " + path});
        }
        adoptIndex(std::move(ix));
    }

    void createIndex(const std::string& indexPath, std::string_view keyField) {
        const int i = requireField(keyField);
        const FieldSpec& f = header.fields[static_cast<std::size_t>(i)];
        if (f.type != FieldType::Numeric)
            failUsage(path, "An index needs a numeric key, and " + f.name + " of " + path +
                                " is not numeric");
        commitAll();
        auto ix = std::make_unique<Index>();
        ix->path = indexPath;
        ix->file = openFile(*io, indexPath, true);
        ix->header = ntx::newHeader(f.name, f.length, f.decimals);
        ix->field = i;
        writeIndexAlone(*ix, keysFromRecords(*ix));
        syncFolderOf(*io, indexPath);
        adoptIndex(std::move(ix));
    }

    void rebuildIndex() {
        requireOpen();
        if (!index)
            failUsage(path, "There is no index attached to " + path + " to rebuild");
        commitAll();
        writeIndexAlone(*index, keysFromRecords(*index));
        goTop();
    }

    bool seek(double key) {
        requireOpen();
        if (!index)
            failUsage(path, "A seek in " + path + " needs an attached index");
        const ntx::Header& h = index->header;
        char target[ntx::kMaxKeySize];
        const double scale = std::pow(10.0, h.keyDecimals);
        const bool exact = std::fabs(key * scale - std::round(key * scale)) < 1e-6;
        if (exact && formatKey(key, h.keySize, h.keyDecimals, target)) {
            const std::size_t at = index->keys.lowerBound(target, 0);
            if (at < index->keys.size() &&
                std::memcmp(index->keys.key(at), target, h.keySize) == 0) {
                indexPos = at;
                current = index->keys.record(at);
                return true;
            }
        }
        indexPos = index->keys.size();
        current = 0;
        return false;
    }

    // --- writing to disk -------------------------------------------------------------------

    // One change to the table's files that is made whole or not at all: the cuts and writes
    // to make, and which writes overwrite bytes that the table as it stands refers to.
    struct Change {
        struct Write {
            File* file;
            std::uint64_t offset;
            std::vector<unsigned char> bytes;
            bool keep; // the journal keeps the bytes it overwrites
        };
        struct Target {
            File* file;
            std::string path;
            std::uint64_t size = 0; // before the change
        };
        std::vector<Target> targets;
        std::vector<std::pair<File*, std::uint64_t>> cuts;
        std::vector<Write> writes;

        void write(File& f, const std::string& p, std::uint64_t offset, const unsigned char* data,
                   std::size_t size, bool keep) {
            target(f, p);
            writes.push_back({&f, offset, std::vector<unsigned char>(data, data + size), keep});
        }
        void cut(File& f, const std::string& p, std::uint64_t size) {
            target(f, p);
            cuts.emplace_back(&f, size);
        }
        const std::string& pathOf(const File* f) const {
            for (const Target& t : targets)
                if (t.file == f)
                    return t.path;
            return targets.front().path;
        }

    private:
        void target(File& f, const std::string& p) {
            for (const Target& t : targets)
                if (t.file == &f)
                    return;
            targets.push_back({&f, p, 0});
        }
    };

    // The journal (Journal.h) keeps the original bytes of every region the change overwrites
    // or cuts off and is synced; then the writes and the cuts are made and every file is
    // synced; then the journal is emptied and synced. A failure on the way puts the bytes back
    // at once; a kill or a power cut leaves the journal for the next open to play back.
    void runChange(Change& c) {
        settlePending();
        dropMemoAhead();
        journal::Journal j;
        j.fingerprint = journal::fingerprint(image.data(), header.headerLength);
        j.recordCount = diskCount;
        for (Change::Target& t : c.targets) {
            if (!t.file->size(t.size))
                failIo(t.path, 0, "find the size of", *t.file);
            journal::FileEntry e;
            e.name = fileNameOf(t.path);
            e.size = t.size;
            auto keep = [&](std::uint64_t from, std::uint64_t to) {
                to = std::min(to, t.size);
                if (from >= to)
                    return;
                journal::Region r;
                r.offset = from;
                r.bytes.resize(static_cast<std::size_t>(to - from));
                std::size_t got = 0;
                if (!t.file->read(from, r.bytes.data(), r.bytes.size(), got))
                    failIo(t.path, from, "read", *t.file);
                r.bytes.resize(got);
                e.regions.push_back(std::move(r));
            };
            for (const auto& [f, size] : c.cuts)
                if (f == t.file)
                    keep(size, t.size);
            for (const Change::Write& w : c.writes)
                if (w.file == t.file && w.keep)
                    keep(w.offset, w.offset + w.bytes.size());
            j.files.push_back(std::move(e));
        }
        try {
            writeJournal(j);
            // The cuts come last: until then an undo puts bytes back without growing a file.
            for (const Change::Write& w : c.writes)
                writeAt(*w.file, c.pathOf(w.file), w.offset, w.bytes.data(), w.bytes.size());
            for (const auto& [f, size] : c.cuts)
                truncateFile(*f, c.pathOf(f), size);
            for (const Change::Target& t : c.targets)
                syncFile(*t.file, t.path);
            emptyJournal();
        } catch (Failure&) {
            try {
                settlePending();
            } catch (Failure&) {
                // The journal stays; the next write, or the next open, plays it back.
            }
            throw;
        }
        pending.reset();
    }

    void writeJournal(const journal::Journal& j) {
        const std::vector<unsigned char> bytes = journal::encode(j);
        if (!journalFile) {
            journalFile = openFile(*io, journalPath, true);
            syncFolderOf(*io, journalPath);
            dropFindings(Finding::Kind::IdleJournal); // emptied and taken over
        }
        pending = j; // from here on the journal may be on disk
        writeAt(*journalFile, journalPath, 0, bytes.data(), bytes.size());
        if (!testSwitches().skipJournalSync)
            syncFile(*journalFile, journalPath);
    }

    void emptyJournal() {
        const unsigned char zeros[journal::kHeaderSize] = {};
        writeAt(*journalFile, journalPath, 0, zeros, sizeof zeros);
        syncFile(*journalFile, journalPath);
    }

    // The open file of the table named `name`, or null.
    File* fileNamed(const std::string& name, std::string& filePath) {
        if (fileNameOf(path) == name) {
            filePath = path;
            return dbfFile.get();
        }
        if (dbtFile && fileNameOf(memoPath) == name) {
            filePath = memoPath;
            return dbtFile.get();
        }
        if (index && fileNameOf(index->path) == name) {
            filePath = index->path;
            return index->file.get();
        }
        filePath = joinPath(folderOf(path), name);
        return nullptr;
    }

    // Puts back what the journal keeps, cuts every file to its size before the commit, syncs
    // them and empties the journal.
    void rollBack(const journal::Journal& j) {
        dropMemoAhead();
        for (const journal::FileEntry& e : j.files) {
            std::string filePath;
            File* f = fileNamed(e.name, filePath);
            std::unique_ptr<File> opened;
            if (!f) {
                FileIO::OpenResult result;
                std::string why;
                opened = io->open(filePath, false, result, why);
                if (result == FileIO::OpenResult::NotFound)
                    continue; // removed since: there is nothing to put back
                if (!opened)
                    fail(TableError::Kind::Io, filePath, 0,
                         "Could not open " + filePath + " to undo an unfinished commit: " + why);
                f = opened.get();
            }
            if (testSwitches().undoLeavesNewRecords)
                continue;
            // The size first: a file that the commit cut regains its length without taking
            // room, and one that it grew loses what it gained.
            truncateFile(*f, filePath, e.size);
            for (const journal::Region& r : e.regions)
                writeAt(*f, filePath, r.offset, r.bytes.data(), r.bytes.size());
            syncFile(*f, filePath);
            if (f == dbfFile.get())
                dbfSize = e.size;
        }
        if (!journalFile)
            journalFile = openFile(*io, journalPath, false);
        emptyJournal();
        pending.reset();
    }

    // Before anything else is written: the roll-back of a commit that failed, if it is still
    // to be done.
    void settlePending() {
        if (pending)
            rollBack(*pending);
        undoCutAppend();
        dropFindings(Finding::Kind::InterruptedCommit);
    }

    void headBytes(std::uint32_t n, unsigned char head[8]) const {
        std::memcpy(head, image.data(), 8);
        dbf::stampHeader(head, n);
    }

    // A commit that only appends records to a table whose memo file and index it leaves as
    // they are needs no journal: the new records go past the end-of-file mark, which stays
    // where it is, and are synced; then the mark's byte becomes the first record's flag and
    // the header takes the new record count, and the file is synced again. A cut before the
    // second sync leaves bytes past the mark that the count does not name, or, when only the
    // header reached the disk, a count whose first new record still begins with the mark;
    // opening rolls either back to the count before.
    void appendRecords() {
        settlePending();
        const std::uint64_t oldEnd = recordOffset(diskCount + 1);
        std::vector<unsigned char> tail(image.begin() + static_cast<std::ptrdiff_t>(oldEnd) + 1,
                                        image.end());
        tail.push_back(dbf::kEndOfFile);
        unsigned char head[8];
        headBytes(count, head);
        try {
            if (dbfSize > oldEnd + 1)
                truncateFile(*dbfFile, path, oldEnd + 1);
            writeAt(*dbfFile, path, oldEnd + 1, tail.data(), tail.size());
            syncFile(*dbfFile, path);
            writeAt(*dbfFile, path, oldEnd, image.data() + oldEnd, 1);
            writeAt(*dbfFile, path, 0, head, sizeof head);
            syncFile(*dbfFile, path);
        } catch (Failure&) {
            undoAppend(oldEnd);
            throw;
        }
        recordsOnDisk(head, image.size() + 1);
    }

    void undoAppend(std::uint64_t oldEnd) noexcept {
        if (testSwitches().undoLeavesNewRecords)
            return;
        dbfSize = ~std::uint64_t{0}; // unknown until the file is cut back
        try {
            writeAt(*dbfFile, path, 0, diskHead, sizeof diskHead);
            const unsigned char eofByte = dbf::kEndOfFile;
            writeAt(*dbfFile, path, oldEnd, &eofByte, 1);
            truncateFile(*dbfFile, path, oldEnd + 1);
            dbfSize = oldEnd + 1;
            syncFile(*dbfFile, path);
        } catch (Failure&) {
            // The file stays as the failed write left it; opening it rolls the append back.
        }
    }

    void recordsOnDisk(const unsigned char head[8], std::uint64_t size) {
        diskCount = count;
        dbfSize = std::max(dbfSize, recordOffset(count + 1) + 1);
        originals.clear();
        std::memcpy(diskHead, head, sizeof diskHead);
        dbfSize = size;
    }

    IndexWrite addIndexWrite(Change& c, const Index& ix, const ntx::Keys& keys) const {
        IndexWrite w = planIndex(ix, keys);
        // Pages outside the current tree hold nothing the index refers to, unless it has free
        // pages (an index from another program): the journal then keeps what they held.
        c.write(*ix.file, ix.path, w.base, w.pages.data(), w.pages.size(), ix.header.freePage != 0);
        c.write(*ix.file, ix.path, 0, w.headerPage.data(), w.headerPage.size(), true);
        return w;
    }

    // New memos go past the next free block, where nothing refers to them yet.
    void addMemoWrites(Change& c) {
        if (!dbtFile || memoNext == memoDiskNext)
            return;
        const std::uint64_t from = static_cast<std::uint64_t>(memoDiskNext) * dbt::kBlockSize;
        c.write(*dbtFile, memoPath, from, newMemos.data(), newMemos.size(), false);
        unsigned char next[4];
        put32(next, memoNext);
        c.write(*dbtFile, memoPath, 0, next, sizeof next, true);
    }

    // After a change with the new memos is on disk.
    void memosWritten() {
        if (!dbtFile || memoNext == memoDiskNext)
            return;
        memoSize = std::max(memoSize, static_cast<std::uint64_t>(memoDiskNext) * dbt::kBlockSize +
                                          newMemos.size());
        memoDiskNext = memoNext;
        newMemos.clear();
    }

    void commitAll() {
        requireOpen();
        if (count > diskCount)
            requireNoUnfinishedAppend("append to");
        const bool memoChanged = dbtFile && memoNext != memoDiskNext;
        const bool indexChanged = index && index->dirty;
        if (!memoChanged && !indexChanged && originals.empty()) {
            if (count != diskCount)
                appendRecords();
            return;
        }
        Change c;
        addMemoWrites(c);
        const std::uint64_t oldEnd = recordOffset(diskCount + 1);
        std::uint64_t size = dbfSize;
        for (const auto& [n, before] : originals)
            c.write(*dbfFile, path, recordOffset(n), record(n), header.recordLength, true);
        if (count > diskCount) {
            // The records after the old end mark, then the mark's byte (the first record's
            // flag), then the header: a reader that goes by the mark sees them with the count.
            std::vector<unsigned char> tail(image.begin() + static_cast<std::ptrdiff_t>(oldEnd) + 1,
                                            image.end());
            tail.push_back(dbf::kEndOfFile);
            c.write(*dbfFile, path, oldEnd + 1, tail.data(), tail.size(), true);
            c.write(*dbfFile, path, oldEnd, image.data() + oldEnd, 1, true);
            size = image.size() + 1;
            if (dbfSize > size) // left by an undo of ours that could not cut the file back
                c.cut(*dbfFile, path, size);
        }
        unsigned char head[8];
        headBytes(count, head);
        c.write(*dbfFile, path, 0, head, sizeof head, true);
        std::optional<IndexWrite> w;
        if (indexChanged)
            w = addIndexWrite(c, *index, index->keys);
        runChange(c);
        memosWritten();
        recordsOnDisk(head, size);
        if (w)
            finishIndex(*index, *w);
    }

    // Pack and zap change the records in place under the journal, with the index in the same
    // change, so that a cut leaves the table and its index before or after them. A pack takes
    // the changes not yet committed with it (the deletes it removes, as a rule).
    void pack() {
        requireOpen();
        requireNoUnfinishedAppend("pack");
        loadRecords();
        std::uint32_t first = 0;
        for (std::uint32_t n = 1; n <= count && first == 0; ++n)
            if (record(n)[0] == '*')
                first = n;
        if (first == 0) {
            commitAll();
            return;
        }
        // Records before `first` are on disk as they are in memory.
        if (!originals.empty())
            first = std::min(first, originals.begin()->first);
        first = std::min(first, diskCount + 1);
        const std::uint64_t from = recordOffset(first);
        std::vector<unsigned char> packed(image.begin(),
                                          image.begin() + static_cast<std::ptrdiff_t>(from));
        std::uint32_t kept = first - 1;
        for (std::uint32_t n = first; n <= count; ++n) {
            if (record(n)[0] == '*')
                continue;
            packed.insert(packed.end(), record(n), record(n) + header.recordLength);
            ++kept;
        }
        Change c;
        addMemoWrites(c);
        c.cut(*dbfFile, path, packed.size() + 1);
        std::vector<unsigned char> rest(packed.begin() + static_cast<std::ptrdiff_t>(from),
                                        packed.end());
        rest.push_back(dbf::kEndOfFile);
        c.write(*dbfFile, path, from, rest.data(), rest.size(), true);
        unsigned char head[8];
        headBytes(kept, head);
        c.write(*dbfFile, path, 0, head, sizeof head, true);
        std::optional<IndexWrite> w;
        ntx::Keys keys;
        if (index) {
            keys = keysFromRecords(*index, packed, kept);
            w = addIndexWrite(c, *index, keys);
        }
        runChange(c);
        memosWritten();
        image = std::move(packed);
        count = kept;
        recordsOnDisk(head, image.size() + 1);
        replaceIndex(w, std::move(keys));
    }

    void zap() {
        requireOpen();
        requireNoUnfinishedAppend("zap");
        Change c;
        c.cut(*dbfFile, path, header.headerLength + 1);
        const unsigned char eofByte = dbf::kEndOfFile;
        c.write(*dbfFile, path, header.headerLength, &eofByte, 1, true);
        unsigned char head[8];
        headBytes(0, head);
        c.write(*dbfFile, path, 0, head, sizeof head, true);
        if (dbtFile) {
            unsigned char next[4];
            put32(next, 1);
            c.write(*dbtFile, memoPath, 0, next, sizeof next, true);
        }
        std::optional<IndexWrite> w;
        ntx::Keys keys;
        if (index) {
            keys = ntx::Keys(index->header.keySize);
            w = addIndexWrite(c, *index, keys);
        }
        runChange(c);
        image.resize(header.headerLength);
        recordsLoaded = true;
        reading.reset();
        count = 0;
        recordsOnDisk(head, header.headerLength + 1);
        if (dbtFile) {
            // No record names a memo block any more: the blocks go (a cut that fails costs
            // only room).
            newMemos.clear();
            memoNext = memoDiskNext = 1;
            dropMemoAhead();
            if (dbtFile->truncate(dbt::kBlockSize))
                memoSize = dbt::kBlockSize;
        }
        replaceIndex(w, std::move(keys));
    }

    void replaceIndex(const std::optional<IndexWrite>& w, ntx::Keys keys) {
        if (w) {
            index->keys = std::move(keys);
            finishIndex(*index, *w);
        }
        goTop();
    }

    void close() {
        if (!isOpen)
            return;
        struct Release {
            Impl& d;
            ~Release() {
                d.index.reset();
                d.dbtFile.reset();
                d.dbfFile.reset();
                d.journalFile.reset();
                d.isOpen = false;
                d.current = 0;
            }
        } release{*this};
        commitAll();
        if (journalFile && !pending) {
            // Empty, so a removal that does not reach the disk leaves nothing to play back.
            journalFile.reset();
            io->remove(journalPath);
        }
    }
};

// --- what a pass over every record reads (ScanSource.h) ---------------------------------------

const dbf::Header* scansource::header(const Table::Impl& t) {
    return guarded("scan", [&] {
        t.requireOpen();
        return &t.header;
    });
}

std::uint32_t scansource::copyRecords(const Table::Impl& t, std::uint32_t first, unsigned char* out,
                                      std::size_t room) {
    return guarded("scan", [&] { return t.copyRecords(first, out, room); });
}

std::string_view scansource::memo(const Table::Impl& t, const unsigned char* field, std::uint32_t n,
                                  std::uint32_t offset, std::uint32_t length, Scan::MemoRun& run,
                                  std::string& longWay) {
    return guarded("scan", [&] { return t.scanMemo(field, n, offset, length, run, longWay); });
}

void scansource::noPosition(const Table::Impl& t, int position) {
    guarded("field read", [&] { t.requirePosition(position); });
}

// --- the public face ---------------------------------------------------------------------------

TestSwitches& testSwitches() {
    static TestSwitches switches;
    return switches;
}

Table::Table(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

Table::~Table() {
    try {
        close();
    } catch (...) {
        // A destructor must not throw; the hook has had the failure already.
    }
}

std::unique_ptr<Table> Table::open(const std::string& path, std::shared_ptr<FileIO> io) {
    return guarded("open", [&] {
        auto impl = std::make_unique<Impl>();
        impl->openFiles(path, io);
        return std::unique_ptr<Table>(new Table(std::move(impl)));
    });
}

std::unique_ptr<Table> Table::create(const std::string& path, const std::vector<FieldSpec>& fields,
                                     std::shared_ptr<FileIO> io) {
    const bool ok = guarded("create", [&] {
        if (std::string bad = dbf::checkFields(fields); !bad.empty())
            failUsage(path, "Cannot create " + path + ": " + bad);
        std::vector<unsigned char> head = dbf::buildHeader(fields);
        const bool memo = head[0] == 0x83;
        if (memo && memoIsTable(path))
            failUsage(path, "Cannot create " + path +
                                " with memo fields: its memo file would be the table itself");
        auto file = openFile(*io, path, true);
        // A journal left beside an earlier table of this name is not this table's.
        io->remove(journal::pathFor(path));
        head.push_back(dbf::kEndOfFile);
        writeAt(*file, path, 0, head.data(), head.size());
        syncFile(*file, path);
        if (memo) {
            std::string memoPath = findMemoPath(*io, path);
            if (memoPath.empty())
                memoPath = newMemoPath(path);
            auto memoFile = openFile(*io, memoPath, true);
            std::vector<unsigned char> block0 = dbt::newHeader();
            writeAt(*memoFile, memoPath, 0, block0.data(), block0.size());
            syncFile(*memoFile, memoPath);
        }
        syncFolderOf(*io, path);
        return true;
    });
    return ok ? open(path, std::move(io)) : nullptr;
}

void Table::createIndex(const std::string& indexPath, std::string_view keyField) {
    guarded("create index", [&] { d->createIndex(indexPath, keyField); });
}

const std::string& Table::path() const {
    return d->path;
}
const std::vector<FieldSpec>& Table::fields() const {
    return d->header.fields;
}
int Table::fieldPosition(std::string_view name) const {
    return d->fieldIndex(name) + 1;
}

void Table::goTop() {
    guarded("go to top", [&] { d->goTop(); });
}
void Table::skip() {
    guarded("skip", [&] { d->skip(); });
}
bool Table::eof() const {
    return d->current == 0;
}
std::uint32_t Table::recordCount() const {
    return d->count;
}
void Table::goTo(std::uint32_t n) {
    guarded("go to", [&] { d->goTo(n); });
}
std::uint32_t Table::recordNumber() const {
    return d->current;
}
bool Table::isDeleted() const {
    return d->isOpen && d->current && d->record(d->current)[0] == '*';
}

FieldValue Table::read(std::string_view name) const {
    return guarded("field read", [&] { return d->value(d->requireField(name)); });
}
FieldValue Table::read(int position) const {
    if (const Impl::Slot* s = d->plainSlot(position))
        return d->plainValue(*s);
    return guarded("field read", [&] { return d->value(d->requirePosition(position)); });
}
std::string Table::readText(std::string_view name) const {
    return guarded("field read", [&] { return d->text(d->requireField(name)); });
}
std::string Table::readText(int position) const {
    return guarded("field read", [&] { return d->text(d->requirePosition(position)); });
}
double Table::readNumber(std::string_view name) const {
    return read(name).number();
}
double Table::readNumber(int position) const {
    return read(position).number();
}
bool Table::readLogical(std::string_view name) const {
    return read(name).logical();
}
bool Table::readLogical(int position) const {
    return read(position).logical();
}

void Table::write(std::string_view name, const FieldValue& value) {
    guarded("field write", [&] { d->write(name, value); });
}
void Table::append() {
    guarded("append", [&] { d->append(); });
}
void Table::deleteRecord() {
    guarded("delete", [&] { d->deleteRecord(); });
}
void Table::pack() {
    guarded("pack", [&] { d->pack(); });
}
void Table::zap() {
    guarded("zap", [&] { d->zap(); });
}
void Table::commit() {
    guarded("commit", [&] { d->commitAll(); });
}

void Table::attachIndex(const std::string& baseName) {
    guarded("attach index", [&] { d->attachIndex(baseName); });
}
void Table::rebuildIndex() {
    guarded("rebuild index", [&] { d->rebuildIndex(); });
}
bool Table::hasIndex() const {
    return d->index != nullptr;
}
bool Table::seek(double key) {
    return guarded("seek", [&] { return d->seek(key); });
}

const std::vector<Finding>& Table::findings() const {
    return d->findingList;
}
std::string Table::repair(const Finding& finding) {
    return guarded("repair", [&] { return d->repair(finding); });
}

void Table::close() {
    guarded("close", [&] { d->close(); });
}
bool Table::isOpen() const {
    return d->isOpen;
}

} // namespace corvanth::table
