// Table engine, the table object's writing to disk: the commit, pack and zap as one change
// each, with the journal that makes them whole, the roll-back of a change that failed, the
// journal-free append, and an index written on its own. The rest of the table object is in
// Table.cpp; what both share is in TableImpl.h.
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
#include "Bytes.h"
#include "Dbf.h"
#include "Dbt.h"
#include "Journal.h"
#include "Ntx.h"
#include "Paths.h"
#include "Planted.h"
#include "TableError.h"
#include "TableImpl.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace corvanth::table {

// The header and the end mark go first, so that a cut before the file is cut back leaves
// bytes past the mark, which the next open finds as an unfinished append.
void Table::Impl::undoCutAppend() {
    if (cutAppend) {
        const std::uint64_t end =
            header.headerLength + static_cast<std::uint64_t>(diskCount) * header.recordLength;
        const unsigned char eofByte = dbf::kEndOfFile;
        writeAt(*dbfFile, path, 0, diskHead, sizeof diskHead);
        writeAt(*dbfFile, path, end, &eofByte, 1);
        if (!planted::skipCutAppendRepairSync())
            syncFile(*dbfFile, path);
        const std::uint64_t size = end + 1;
        truncateFile(*dbfFile, path, size);
        syncFile(*dbfFile, path);
        dbfSize = size;
        cutAppend = false;
    }
}

// An index written on its own (built, rebuilt, brought in step): the tree's pages, synced,
// then the header page naming the new root, synced. The root is in the header's first
// sector and the rest of the page does not change, so a cut leaves the old tree or the
// new one.
void Table::Impl::writeIndexAlone(Index& ix, ntx::Keys keys) {
    settlePending();
    const IndexWrite w = planIndex(ix, keys);
    const std::vector<unsigned char> oldHeaderPage = ntx::headerBytes(ix.header);
    writeAt(*ix.file, ix.path, w.base, w.pages.data(), w.pages.size());
    if (!planted::skipIndexPageSync())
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

// One change to the table's files that is made whole or not at all: the cuts and writes
// to make, and which writes overwrite bytes that the table as it stands refers to.
struct Table::Impl::Change {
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
void Table::Impl::runChange(Change& c) {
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

void Table::Impl::writeJournal(const journal::Journal& j) {
    const std::vector<unsigned char> bytes = journal::encode(j);
    if (!journalFile) {
        journalFile = openFile(*io, journalPath, true);
        syncFolderOf(*io, journalPath);
        dropFindings(Finding::Kind::IdleJournal); // emptied and taken over
    }
    pending = j; // from here on the journal may be on disk
    writeAt(*journalFile, journalPath, 0, bytes.data(), bytes.size());
    if (!planted::skipJournalSync())
        syncFile(*journalFile, journalPath);
}

void Table::Impl::emptyJournal() {
    const unsigned char zeros[journal::kHeaderSize] = {};
    writeAt(*journalFile, journalPath, 0, zeros, sizeof zeros);
    syncFile(*journalFile, journalPath);
}

// The open file of the table named `name`, or null.
File* Table::Impl::fileNamed(const std::string& name, std::string& filePath) {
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
void Table::Impl::rollBack(const journal::Journal& j) {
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
        if (planted::undoLeavesNewRecords())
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
void Table::Impl::settlePending() {
    if (pending)
        rollBack(*pending);
    undoCutAppend();
    dropFindings(Finding::Kind::InterruptedCommit);
}

void Table::Impl::headBytes(std::uint32_t n, unsigned char head[8]) const {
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
void Table::Impl::appendRecords() {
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

void Table::Impl::undoAppend(std::uint64_t oldEnd) noexcept {
    if (planted::undoLeavesNewRecords())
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

void Table::Impl::recordsOnDisk(const unsigned char head[8], std::uint64_t size) {
    diskCount = count;
    dbfSize = std::max(dbfSize, recordOffset(count + 1) + 1);
    originals.clear();
    std::memcpy(diskHead, head, sizeof diskHead);
    dbfSize = size;
}

Table::Impl::IndexWrite Table::Impl::addIndexWrite(Change& c, const Index& ix,
                                                   const ntx::Keys& keys) const {
    IndexWrite w = planIndex(ix, keys);
    // Pages outside the current tree hold nothing the index refers to, unless it has free
    // pages (an index from another program): the journal then keeps what they held.
    c.write(*ix.file, ix.path, w.base, w.pages.data(), w.pages.size(), ix.header.freePage != 0);
    c.write(*ix.file, ix.path, 0, w.headerPage.data(), w.headerPage.size(), true);
    return w;
}

// New memos go past the next free block, where nothing refers to them yet.
void Table::Impl::addMemoWrites(Change& c) {
    if (!dbtFile || memoNext == memoDiskNext)
        return;
    const std::uint64_t from = static_cast<std::uint64_t>(memoDiskNext) * dbt::kBlockSize;
    c.write(*dbtFile, memoPath, from, newMemos.data(), newMemos.size(), false);
    unsigned char next[4];
    put32(next, memoNext);
    c.write(*dbtFile, memoPath, 0, next, sizeof next, true);
}

// After a change with the new memos is on disk.
void Table::Impl::memosWritten() {
    if (!dbtFile || memoNext == memoDiskNext)
        return;
    memoSize = std::max(memoSize, static_cast<std::uint64_t>(memoDiskNext) * dbt::kBlockSize +
                                      newMemos.size());
    memoDiskNext = memoNext;
    newMemos.clear();
}

void Table::Impl::commitAll() {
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
void Table::Impl::pack() {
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

void Table::Impl::zap() {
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

void Table::Impl::replaceIndex(const std::optional<IndexWrite>& w, ntx::Keys keys) {
    if (w) {
        index->keys = std::move(keys);
        finishIndex(*index, *w);
    }
    goTop();
}

} // namespace corvanth::table
