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
// How a commit, pack and zap reach the files, and the write order that makes each whole or not
// there at all, is in TableCommit.cpp.
#include "Table.h"

#include "Bytes.h"
#include "Dbf.h"
#include "Dbt.h"
#include "Journal.h"
#include "Ntx.h"
#include "Paths.h"
#include "ScanSource.h"
#include "TableError.h"
#include "TableImpl.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace corvanth::table {

namespace {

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

std::string upperCase(std::string_view name) {
    std::string upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

} // namespace

// --- file access and its failures ----------------------------------------------------------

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

void Table::Impl::openFiles(const std::string& p, std::shared_ptr<FileIO> fileIO,
                            std::string_view keepField) {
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
        findingList.push_back({Finding::Kind::IdleJournal, journalPath,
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
        lastByte =
            size <= image.size() ? image[size - 1] : readPart(*dbfFile, path, size - 1, 1).at(0);
    std::uint32_t before = 0;
    // The records the header counts: in the image already when they came with the first
    // bytes (or with a roll-back), else read when first needed.
    recordsLoaded = end <= image.size();
    diskCount = header.recordCount;
    const int keep = keepField.empty() ? -1 : fieldIndex(keepField);
    if (!pending && size == end + 1 && *lastByte == dbf::kEndOfFile &&
        cutAfterCount(keep, before)) {
        // The header of a plain append reached the disk, its end mark did not move.
        findingList.push_back(
            {Finding::Kind::InterruptedCommit, path, dbf::cutAppendText(path, before)});
        cutAppend = true;
        header.recordCount = before;
        put32(image.data() + 4, before);
    }
    count = diskCount = header.recordCount;
    std::memcpy(diskHead, image.data(), sizeof diskHead);
    image.resize(static_cast<std::size_t>(recordsLoaded ? header.dataEnd() : header.headerLength));
    noteUnfinishedAppend(lastByte.value_or(0));
    if (header.hasMemoFields())
        openMemo();
    isOpen = true;
    goTop();
}

// dbf::cutAfterCount over the records on disk, a window at a time. With `keep` a numeric field
// and the records still on disk, the same pass keeps that field of every record (see
// keptFieldBytes), and so goes on to the last record whatever the flags say.
bool Table::Impl::cutAfterCount(int keep, std::uint32_t& before) {
    std::size_t at = 0;
    std::size_t width = 0;
    if (keep >= 0 && !recordsLoaded &&
        header.fields[static_cast<std::size_t>(keep)].type == FieldType::Numeric) {
        at = header.offsets[static_cast<std::size_t>(keep)];
        width = static_cast<std::size_t>(header.fields[static_cast<std::size_t>(keep)].length);
        keptFieldBytes.resize(std::size_t{diskCount} * width);
    } else {
        keep = -1;
    }
    dbf::CutAfterCount check;
    unsigned char* kept = keptFieldBytes.data();
    RecordWindow window(*this);
    for (std::uint32_t n = 1; n <= diskCount;) {
        const unsigned char* rec = window.record(n);
        for (const std::uint32_t last = n + window.heldFrom(n) - 1; n <= last;
             ++n, rec += header.recordLength) {
            if (!check.next(*rec) && keep < 0)
                return false;
            if (keep >= 0) {
                std::memcpy(kept, rec + at, width);
                kept += width;
            }
        }
    }
    keptField = keep;
    return check.cut(before);
}

// The bytes of a file as the repair of an interrupted commit leaves them.
void Table::Impl::settled(const std::string& filePath, std::vector<unsigned char>& bytes) const {
    if (pending)
        if (const journal::FileEntry* e = pending->entryFor(fileNameOf(filePath)))
            journal::rollBack(*e, bytes);
}

// The same for the first bytes of a file and its size.
void Table::Impl::settledStart(const std::string& filePath, std::vector<unsigned char>& start,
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
std::string Table::Impl::rollBackInterruptedCommit() {
    const std::uint32_t before = diskCount;
    settlePending();
    return "Rolled back a commit that was cut short in " + path + ": it holds " +
           std::to_string(before) + " records, as before that commit";
}

// Bytes past the counted records, other than the end-of-file byte, belong to an append
// that never reached its commit point: they were never part of the table, but they are
// left where they are until repair() keeps them aside.
void Table::Impl::noteUnfinishedAppend(unsigned char lastByte) {
    if (dbfSize <= header.dataEnd())
        return;
    std::string text = dbf::unfinishedAppendText(header, path, dbfSize, lastByte);
    if (!text.empty())
        findingList.push_back({Finding::Kind::UnfinishedAppend, path, std::move(text)});
}

void Table::Impl::openMemo() {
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

unsigned char* Table::Impl::recordForWrite(std::uint32_t n) {
    loadRecords();
    unsigned char* rec = image.data() + recordOffset(n);
    if (n <= diskCount && !originals.count(n))
        originals.emplace(n, std::vector<unsigned char>(rec, rec + header.recordLength));
    return rec;
}

// The records on disk (diskCount of them; nothing has changed them in memory yet) into the
// image, in one read.
void Table::Impl::loadRecords() const {
    if (recordsLoaded)
        return;
    const std::uint64_t from = header.headerLength;
    const std::uint64_t end = recordOffset(diskCount + 1);
    std::vector<unsigned char> records = readPart(*dbfFile, path, from, end - from);
    records.resize(static_cast<std::size_t>(end - from)); // as a short file read before
    image.resize(static_cast<std::size_t>(from));
    image.insert(image.end(), records.begin(), records.end());
    recordsLoaded = true;
    dropKeptField();
    reading.reset();
}

// Field names compare without regard to case; the first field of a name counts.
int Table::Impl::fieldIndex(std::string_view name) const {
    if (fieldsByName.empty()) {
        for (std::size_t i = 0; i < header.fields.size(); ++i)
            fieldsByName.emplace(upperCase(header.fields[i].name), static_cast<int>(i));
    }
    const auto found = fieldsByName.find(upperCase(name));
    return found == fieldsByName.end() ? -1 : found->second;
}

int Table::Impl::requireField(std::string_view name) const {
    requireOpen();
    int i = fieldIndex(name);
    if (i < 0)
        failUsage(path, path + " has no field named " + std::string(name));
    return i;
}

int Table::Impl::requirePosition(int position) const {
    requireOpen();
    if (position < 1 || position > static_cast<int>(header.fields.size())) [[unlikely]]
        failNoPosition(position);
    return position - 1;
}

void Table::Impl::failNoPosition(int position) const {
    failUsage(path, path + " has no field at position " + std::to_string(position) + " (it has " +
                        std::to_string(header.fields.size()) + ")");
}

std::string Table::Impl::memoText(const unsigned char* field, std::uint64_t fieldOffset,
                                  int length) const {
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
            const auto from =
                static_cast<std::size_t>(std::min<std::uint64_t>(offset - base, newMemos.size()));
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
std::size_t Table::Impl::memoFromDisk(std::uint64_t offset, std::size_t n, std::uint64_t limit,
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

FieldValue Table::Impl::value(int i) const {
    const Slot& s = slots[static_cast<std::size_t>(i)];
    if (s.type == FieldType::Memo && current != 0)
        return memoText(record(current) + s.offset, recordOffset(current) + s.offset,
                        static_cast<int>(s.length));
    return plainValue(s);
}

std::string Table::Impl::text(int i) const {
    const FieldSpec& f = header.fields[static_cast<std::size_t>(i)];
    if (f.type == FieldType::Numeric || f.type == FieldType::Logical) {
        if (current == 0)
            return std::string(static_cast<std::size_t>(f.length), ' ');
        const unsigned char* p = record(current) + header.offsets[static_cast<std::size_t>(i)];
        return std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(f.length));
    }
    return value(i).text();
}

// The bytes a value takes in field i; memo text is added to the memo image here.
void Table::Impl::encode(int i, const FieldValue& v, unsigned char* out) {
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
                                std::to_string(f.length) + "," + std::to_string(f.decimals) + ")");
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

void Table::Impl::write(std::string_view name, const FieldValue& v) {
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
    std::memcpy(recordForWrite(current) + header.offsets[static_cast<std::size_t>(i)], bytes.data(),
                bytes.size());
    if (keyChanges)
        insertKey(current);
}

void Table::Impl::append() {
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

void Table::Impl::deleteRecord() {
    requireOpen();
    if (current == 0)
        failUsage(path, "There is no current record in " + path + " to delete (end of file)");
    recordForWrite(current)[0] = '*';
}

void Table::Impl::goTop() {
    requireOpen();
    indexPos = 0;
    if (index)
        current = index->keys.size() ? index->keys.record(0) : 0;
    else
        current = count ? 1 : 0;
}

void Table::Impl::skip() {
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

void Table::Impl::goTo(std::uint32_t n) {
    requireOpen();
    current = n >= 1 && n <= count ? n : 0;
    if (index && current) {
        std::vector<char> key = keyOf(current);
        indexPos = index->keys.lowerBound(key.data(), current);
    }
}

std::vector<char> Table::Impl::keyOf(std::uint32_t n) const {
    const FieldSpec& f = header.fields[static_cast<std::size_t>(index->field)];
    std::vector<char> key(index->header.keySize, '0');
    const unsigned char* p = record(n) + header.offsets[static_cast<std::size_t>(index->field)];
    double v = parseNumber(reinterpret_cast<const char*>(p), static_cast<std::size_t>(f.length));
    if (!formatKey(v, index->header.keySize, index->header.keyDecimals, key.data()))
        std::fill(key.begin(), key.end(), '0');
    return key;
}

void Table::Impl::removeKey(std::uint32_t n) {
    std::vector<char> key = keyOf(n);
    std::size_t at = index->keys.lowerBound(key.data(), n);
    if (at < index->keys.size() && index->keys.record(at) == n)
        index->keys.erase(at);
    index->dirty = true;
}

void Table::Impl::insertKey(std::uint32_t n) {
    std::vector<char> key = keyOf(n);
    std::size_t at = index->keys.lowerBound(key.data(), n);
    index->keys.insert(at, key.data(), n);
    if (current == n)
        indexPos = at;
    index->dirty = true;
}

ntx::Keys Table::Impl::keysFromRecords(const Index& ix) const {
    loadRecords();
    return keysFromRecords(ix, image, count);
}

// The same for a look at the keys that keeps no record (attaching an index checks them):
// while nothing has changed in memory, the keys of the records on disk, read a window at a
// time.
ntx::Keys Table::Impl::keysForCheck(const Index& ix) const {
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

// The key of the field at `p` (field `f` of a record), in `key`.
void Table::Impl::makeKey(const Index& ix, const FieldSpec& f, const unsigned char* p, char* key) {
    const auto length = static_cast<std::size_t>(f.length);
    const auto* text = reinterpret_cast<const char*>(p);
    // A whole number of up to 15 digits that fills the key's width: the key is its text.
    const bool asText = ix.header.keyDecimals == 0 && ix.header.keySize == length && length <= 15;
    if (!asText || !wholeNumberKey(text, length, key)) {
        if (!formatKey(parseNumber(text, length), ix.header.keySize, ix.header.keyDecimals, key))
            std::memset(key, '0', ix.header.keySize);
    }
}

void Table::Impl::appendKey(const Index& ix, const FieldSpec& f, const unsigned char* p,
                            std::uint32_t n, ntx::Keys& keys) {
    char key[ntx::kMaxKeySize];
    makeKey(ix, f, p, key);
    keys.append(key, n);
}

// keysForCheck(ix) == ix.keys, without making and sorting the records' keys: the keys read from
// the file stand in strict (key, record) order already (readTree saw to that), so they are the
// records' own exactly when each record has one, with its key. The field comes from the image,
// from what opening kept of it, or from the file a window at a time.
bool Table::Impl::keysMatchRecords(const Index& ix) const {
    const std::uint32_t records = recordsLoaded ? count : diskCount;
    const ntx::Keys& keys = ix.keys;
    if (keys.size() != records)
        return false;
    // Where each record's key stands among the keys, plus one; 0 while none.
    std::vector<std::uint32_t> place(std::size_t{records} + 1, 0);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::uint32_t n = keys.record(i);
        if (n < 1 || n > records || place[n] != 0)
            return false;
        place[n] = static_cast<std::uint32_t>(i + 1);
    }
    const FieldSpec& f = header.fields[static_cast<std::size_t>(ix.field)];
    const std::size_t at =
        static_cast<std::size_t>(header.offsets[static_cast<std::size_t>(ix.field)]);
    const auto all = [&](auto&& fieldOf) {
        char key[ntx::kMaxKeySize];
        for (std::uint32_t n = 1; n <= records; ++n) {
            makeKey(ix, f, fieldOf(n), key);
            if (std::memcmp(key, keys.key(place[n] - 1), keys.keySize()) != 0)
                return false;
        }
        return true;
    };
    if (recordsLoaded)
        return all([&](std::uint32_t n) { return image.data() + recordOffset(n) + at; });
    if (const auto width = static_cast<std::size_t>(f.length);
        keptField == ix.field && keptFieldBytes.size() >= std::size_t{records} * width)
        return all([&](std::uint32_t n) { return keptFieldBytes.data() + (n - 1) * width; });
    RecordWindow window(*this);
    return all([&](std::uint32_t n) { return window.record(n) + at; });
}

ntx::Keys Table::Impl::keysFromRecords(const Index& ix, const std::vector<unsigned char>& records,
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
bool Table::Impl::wholeNumberKey(const char* text, std::size_t length, char* key) {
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

int Table::Impl::keyFieldFor(const ntx::Header& h, const std::string& indexPath) const {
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
                             std::to_string(h.keyDecimals) + " decimals disagrees with the field " +
                             f.name + " (N " + std::to_string(f.length) + "," +
                             std::to_string(f.decimals) + ")"));
    return i;
}

Table::Impl::IndexWrite Table::Impl::planIndex(const Index& ix, const ntx::Keys& keys) const {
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
void Table::Impl::finishIndex(Index& ix, const IndexWrite& w) {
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

void Table::Impl::dropFindings(Finding::Kind kind) {
    std::erase_if(findingList, [kind](const Finding& f) { return f.kind == kind; });
}

bool Table::Impl::hasFinding(Finding::Kind kind) const {
    return std::any_of(findingList.begin(), findingList.end(),
                       [kind](const Finding& f) { return f.kind == kind; });
}

// Writes that would overwrite or drop the bytes of an unfinished append wait for its
// roll-back, which keeps them.
void Table::Impl::requireNoUnfinishedAppend(const char* what) const {
    if (hasFinding(Finding::Kind::UnfinishedAppend))
        failUsage(path, "Cannot " + std::string(what) + " " + path +
                            ": it holds bytes of an append that did not finish; roll them "
                            "back first");
}

std::string Table::Impl::repair(const Finding& finding) {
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
std::string Table::Impl::removeIdleJournal() {
    if (!io->remove(journalPath) &&
        !io->findCaseInsensitive(folderOf(journalPath), fileNameOf(journalPath)).empty())
        fail(TableError::Kind::Io, journalPath, 0, "Could not remove " + journalPath);
    syncFolderOf(*io, journalPath);
    return "Removed the journal " + journalPath + " of " + path + ", which held no commit";
}

// A name beside the table for the bytes a roll-back removes, not yet taken.
std::string Table::Impl::keepPath() const {
    const std::string folder = folderOf(path);
    const std::string base = fileNameOf(path) + ".rolled-back";
    for (int n = 1;; ++n) {
        const std::string name = n == 1 ? base : base + "." + std::to_string(n);
        if (io->findCaseInsensitive(folder, name).empty())
            return joinPath(folder, name);
    }
}

std::string Table::Impl::rollBackUnfinishedAppend() {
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

void Table::Impl::adoptIndex(std::unique_ptr<Index> ix) {
    index = std::move(ix);
    goTop();
}

void Table::Impl::attachIndex(const std::string& baseName) {
    requireOpen();
    commitAll();
    std::string wanted;
    const std::string indexPath = findIndexPath(*io, path, baseName, wanted);
    if (indexPath.empty())
        fail(TableError::Kind::NotFound, wanted, 0, "The index file " + wanted + " does not exist");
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
    const bool inStep = keysMatchRecords(*ix);
    dropFindings(Finding::Kind::IndexOutOfStep);
    if (!inStep) {
        // A sound index that disagrees with its table was left by an update that did not
        // finish (or by a program that changed the table alone): the table follows its
        // records, and the file is written anew by the repair or the next change.
        ix->keys = keysForCheck(*ix);
        findingList.push_back({Finding::Kind::IndexOutOfStep, indexPath,
                               "The index file " + indexPath + " is out of step with " + path});
    }
    adoptIndex(std::move(ix));
    dropKeptField();
}

void Table::Impl::createIndex(const std::string& indexPath, std::string_view keyField) {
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

void Table::Impl::rebuildIndex() {
    requireOpen();
    if (!index)
        failUsage(path, "There is no index attached to " + path + " to rebuild");
    commitAll();
    writeIndexAlone(*index, keysFromRecords(*index));
    goTop();
}

bool Table::Impl::seek(double key) {
    requireOpen();
    if (!index)
        failUsage(path, "A seek in " + path + " needs an attached index");
    const ntx::Header& h = index->header;
    char target[ntx::kMaxKeySize];
    const double scale = std::pow(10.0, h.keyDecimals);
    const bool exact = std::fabs(key * scale - std::round(key * scale)) < 1e-6;
    if (exact && formatKey(key, h.keySize, h.keyDecimals, target)) {
        const std::size_t at = index->keys.lowerBound(target, 0);
        if (at < index->keys.size() && std::memcmp(index->keys.key(at), target, h.keySize) == 0) {
            indexPos = at;
            current = index->keys.record(at);
            return true;
        }
    }
    indexPos = index->keys.size();
    current = 0;
    return false;
}

void Table::Impl::close() {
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

// --- a pass over every record (Scan.h) ----------------------------------------------------------

// The records from `first` on, as many as `room` bytes hold, copied to `out`: from the image when
// it holds them, else read from the file in one read.
std::uint32_t Table::Impl::copyRecords(std::uint32_t first, unsigned char* out,
                                       std::size_t room) const {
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
    readRecordsFromDisk(first, out, size);
    return n;
}

// A memo's text in place in `run` when it lies there (memoInRun), else the run read anew from
// the memo's first block and the text in place there when its end mark lies in it too; else, and
// for a memo not yet committed, the text read as a single memo is (memoText), kept in `longWay`.
std::string_view Table::Impl::scanMemo(const unsigned char* field, std::uint32_t n,
                                       std::uint32_t offset, std::uint32_t length,
                                       Scan::MemoRun& run, std::string& longWay) const {
    if (std::string_view text; memoInRun(field, length, run, text))
        return text;
    bool ok = true;
    const std::uint32_t block = dbf::memoBlock(field, length, ok);
    const std::uint64_t start = static_cast<std::uint64_t>(block) * dbt::kBlockSize;
    const std::uint64_t limit = memoLimit();
    if (ok && start < limit) {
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
        if (std::size_t textLength = 0; textEnd(run, start, textLength))
            return {reinterpret_cast<const char*>(run.bytes.data()), textLength};
    }
    longWay = memoText(field, recordOffset(n) + offset, static_cast<int>(length));
    return longWay;
}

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

Table::Table(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

Table::~Table() {
    try {
        close();
    } catch (...) {
        // A destructor must not throw; the hook has had the failure already.
    }
}

std::unique_ptr<Table> Table::open(const std::string& path, std::shared_ptr<FileIO> io,
                                   std::string_view indexKeyField) {
    return guarded("open", [&] {
        auto impl = std::make_unique<Impl>();
        impl->openFiles(path, io, indexKeyField);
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
