// Table engine, the table object: one open table (DBF, its DBT memo file, at most one NTX
// index) with a record pointer, on top of the format modules and the file layer.
//
// The header and the counted records are read when the table is opened and kept in memory
// (bytes past them are not read); memos are read from the memo file when asked for, and an
// index is read whole when attached. Every change is made to the memory image at once and to
// the files at commit (and by pack, zap, index building and close). Since the table is held
// exclusively, the memory image is always what the files hold plus the changes not yet
// committed, and reads never see stale data. Opening and attaching write nothing.
//
// Write order of a commit, chosen so that a process killed at any moment leaves files that
// open, verify and hold every record committed before:
//   1. new memo blocks, written past the memo file's next free block, where nothing refers to
//      them yet; then block 0 with the new next free block; sync the memo file.
//   2. changed records in place (each one write), then appended records together with the
//      end-of-file byte, all past the record count the header still gives; then the header's
//      date and record count (one write of 8 bytes, the commit point); sync the table.
//   3. the index, when it changed: a complete new tree in pages that the current tree does not
//      use (at the front when the current tree lies far enough back, else past the end), sync,
//      then the header page naming the new root (the commit point), sync, then the file is cut
//      back behind the tree.
// A kill before a commit point leaves the file as it was: memo blocks past the next free block
// are overwritten by the next memo; bytes past the record count are not part of the table, and
// are a finding when it is next opened (repair() keeps them aside and cuts them off). A kill
// between 2 and 3 leaves a sound index that lacks the newest keys; attaching an index compares
// it with the table, follows the records, and the finding's repair writes it anew. A failed
// write is undone where it overwrote committed bytes (the changed records and the header are
// written back as they were), so a failed operation leaves the state before it.
// A changed record is rewritten whole by one write, so a kill leaves it old or new; a commit
// that changed several existing records may be cut between two of them (the system commits
// after every change, so its commits change one record).
// Pack writes the packed table to a new file that replaces the table's file by a rename, so it
// too leaves the table before or after it. Zap writes the record count 0 first, then cuts the
// table and after it the memo file back.
// The syncs make a returned commit survive a power loss too; within one file the order of the
// writes of a commit cut short by a power loss is the file system's, and verify reports what
// such a cut leaves (a record count ahead of its records shows as records of zero bytes).
#include "Table.h"

#include "Bytes.h"
#include "Dbf.h"
#include "Dbt.h"
#include "Ntx.h"
#include "Paths.h"
#include "TableError.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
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
    std::vector<unsigned char> image; // header and records, without the end-of-file byte
    std::uint32_t count = 0;          // records in memory
    std::uint32_t diskCount = 0;      // records the file's header gives
    std::uint64_t dbfSize = 0;        // of the table file when opened
    std::vector<Finding> findingList;
    std::map<std::uint32_t, std::vector<unsigned char>> originals; // changed, as on disk

    std::string memoPath;
    std::unique_ptr<File> dbtFile;
    // The memo file is read memo by memo, never whole. New memos wait in `pending`, the blocks
    // from memoDiskNext on, until the commit writes them.
    std::uint64_t memoSize = 0; // of the memo file
    std::vector<unsigned char> pending;
    std::uint32_t memoNext = 1;
    std::uint32_t memoDiskNext = 1;

    std::unique_ptr<Index> index;
    std::uint32_t current = 0; // 1-based, 0 at end of file
    std::size_t indexPos = 0;
    bool isOpen = false;

    // --- opening ---------------------------------------------------------------------------

    void openFiles(const std::string& p, std::shared_ptr<FileIO> fileIO) {
        io = std::move(fileIO);
        path = p;
        dbfFile = openFile(*io, path, false);
        std::uint64_t size = 0;
        if (!dbfFile->size(size))
            failIo(path, 0, "find the size of", *dbfFile);
        // The header first, then the records it counts: bytes past them are never read here.
        image = readPart(*dbfFile, path, 0, std::min<std::uint64_t>(size, 65536));
        Damage damage;
        if (!dbf::parseHeader(image.data(), image.size(), size, header, damage))
            failDamaged(path, damage);
        count = diskCount = header.recordCount;
        const std::uint64_t end = header.dataEnd();
        if (end > image.size())
            image = readPart(*dbfFile, path, 0, end);
        image.resize(static_cast<std::size_t>(end));
        dbfSize = size;
        noteUnfinishedAppend();
        if (header.hasMemoFields())
            openMemo();
        isOpen = true;
        goTop();
    }

    // Bytes past the counted records, other than the end-of-file byte, belong to an append
    // that never reached its commit point: they were never part of the table, but they are
    // left where they are until repair() keeps them aside.
    void noteUnfinishedAppend() {
        if (dbfSize <= header.dataEnd())
            return;
        const std::vector<unsigned char> last = readPart(*dbfFile, path, dbfSize - 1, 1);
        std::string text = dbf::unfinishedAppendText(header, path, dbfSize, last.empty() ? 0 : last[0]);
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
        const std::vector<unsigned char> block0 =
            readPart(*dbtFile, memoPath, 0, std::min<std::uint64_t>(memoSize, dbt::kBlockSize));
        Damage damage;
        if (!dbt::parseHeader(block0.data(), block0.size(), memoSize, memoNext, damage))
            failDamaged(memoPath, damage);
        memoDiskNext = memoNext;
    }

    void requireOpen() const {
        if (!isOpen)
            failUsage(path, "The table " + path + " is closed");
    }

    // --- records ---------------------------------------------------------------------------

    std::uint64_t recordOffset(std::uint32_t n) const {
        return header.headerLength + static_cast<std::uint64_t>(n - 1) * header.recordLength;
    }
    const unsigned char* record(std::uint32_t n) const { return image.data() + recordOffset(n); }
    unsigned char* recordForWrite(std::uint32_t n) {
        unsigned char* rec = image.data() + recordOffset(n);
        if (n <= diskCount && !originals.count(n))
            originals.emplace(n, std::vector<unsigned char>(rec, rec + header.recordLength));
        return rec;
    }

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
        if (position < 1 || position > static_cast<int>(header.fields.size()))
            failUsage(path, path + " has no field at position " + std::to_string(position) +
                                " (it has " + std::to_string(header.fields.size()) + ")");
        return position - 1;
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
        const std::uint64_t size = pending.empty() ? memoSize : base + pending.size();
        const dbt::ReadAt read = [&](std::uint64_t offset, unsigned char* out, std::size_t n) {
            if (!pending.empty() && offset >= base) {
                const auto from = static_cast<std::size_t>(offset - base);
                const std::size_t got = from >= pending.size() ? 0 : std::min(n, pending.size() - from);
                if (got > 0)
                    std::memcpy(out, pending.data() + from, got);
                return got;
            }
            if (!pending.empty())
                n = static_cast<std::size_t>(std::min<std::uint64_t>(n, base - offset));
            std::size_t got = 0;
            if (!dbtFile->read(offset, out, n, got))
                failIo(memoPath, offset, "read", *dbtFile);
            return got;
        };
        std::string text;
        Damage damage;
        if (!dbt::readMemo(read, size, block, &text, damage))
            failDamaged(memoPath, damage);
        return text;
    }

    FieldValue value(int i) const {
        const FieldSpec& f = header.fields[static_cast<std::size_t>(i)];
        const auto length = static_cast<std::size_t>(f.length);
        if (current == 0) {
            switch (f.type) {
            case FieldType::Numeric:
                return 0.0;
            case FieldType::Logical:
                return false;
            case FieldType::Memo:
                return std::string();
            default:
                return std::string(length, ' ');
            }
        }
        const unsigned char* p = record(current) + header.offsets[static_cast<std::size_t>(i)];
        switch (f.type) {
        case FieldType::Numeric:
            return parseNumber(reinterpret_cast<const char*>(p), length);
        case FieldType::Logical:
            return dbf::isTrue(p[0]);
        case FieldType::Memo:
            return memoText(p, recordOffset(current) + header.offsets[static_cast<std::size_t>(i)],
                            f.length);
        default:
            return std::string(reinterpret_cast<const char*>(p), length);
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
            const std::string t = v.text();
            if (t.empty())
                return;
            if (!dbt::canHold(t))
                failUsage(path, "The text for the memo field " + f.name + " of " + path +
                                    " holds the end-of-text mark 1A 1A (or ends with 1A), "
                                    "which would cut it short; the memo is left as it was");
            std::vector<unsigned char> bytes = dbt::memoBytes(t);
            pending.resize(static_cast<std::size_t>(memoNext - memoDiskNext) * dbt::kBlockSize);
            pending.insert(pending.end(), bytes.begin(), bytes.end());
            const std::string number = std::to_string(memoNext);
            std::memcpy(out + length - number.size(), number.data(), number.size());
            memoNext += static_cast<std::uint32_t>(bytes.size() / dbt::kBlockSize);
            return;
        }
        default: {
            if (!v.isText())
                wrongKind("text");
            const std::string t = v.text();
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
        const std::size_t pendingBefore = pending.size();
        try {
            encode(i, v, bytes.data());
        } catch (Failure&) {
            memoNext = memoBefore;
            pending.resize(pendingBefore);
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
        ntx::Keys keys(ix.header.keySize);
        for (std::uint32_t n = 1; n <= count; ++n) {
            const FieldSpec& f = header.fields[static_cast<std::size_t>(ix.field)];
            const unsigned char* p = record(n) + header.offsets[static_cast<std::size_t>(ix.field)];
            double v =
                parseNumber(reinterpret_cast<const char*>(p), static_cast<std::size_t>(f.length));
            char key[ntx::kMaxKeySize];
            if (!formatKey(v, ix.header.keySize, ix.header.keyDecimals, key))
                std::memset(key, '0', ix.header.keySize);
            keys.append(key, n);
        }
        keys.sort();
        return keys;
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

    void writeIndex(Index& ix) {
        ntx::Header h = ix.header;
        h.version = static_cast<std::uint16_t>(h.version + 1);
        h.freePage = 0;
        std::uint32_t root = 0;
        std::vector<unsigned char> pages = ntx::buildTree(h, ix.keys, ntx::kPageSize, root);
        std::uint64_t base = ntx::kPageSize;
        if (ntx::kPageSize + pages.size() > ix.treeStart) {
            base = std::max({ix.fileSize, ix.treeEnd, std::uint64_t{ntx::kPageSize}});
            base = (base + ntx::kPageSize - 1) / ntx::kPageSize * ntx::kPageSize;
            pages = ntx::buildTree(h, ix.keys, base, root);
        }
        h.root = root;
        writeAt(*ix.file, ix.path, base, pages.data(), pages.size());
        syncFile(*ix.file, ix.path);
        std::vector<unsigned char> headerPage = ntx::headerBytes(h);
        writeAt(*ix.file, ix.path, 0, headerPage.data(), headerPage.size());
        syncFile(*ix.file, ix.path);
        ix.header = h;
        if (&ix == index.get())
            dropFindings(Finding::Kind::IndexOutOfStep);
        ix.treeStart = base;
        ix.treeEnd = base + pages.size();
        ix.fileSize = std::max(ix.fileSize, ix.treeEnd);
        ix.dirty = false;
        if (ix.fileSize > ix.treeEnd) {
            truncateFile(*ix.file, ix.path, ix.treeEnd);
            ix.fileSize = ix.treeEnd;
        }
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
        case Finding::Kind::UnfinishedAppend:
            done = rollBackUnfinishedAppend();
            break;
        case Finding::Kind::IndexOutOfStep:
            commitAll();
            writeIndex(*index); // drops the finding
            done = "The index file " + index->path + " was out of step with " + path +
                   " and has been rebuilt from it";
            break;
        }
        std::erase_if(findingList, [&](const Finding& f) {
            return f.kind == finding.kind && f.file == finding.file;
        });
        return done;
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
        ntx::Keys expected = keysFromRecords(*ix);
        dropFindings(Finding::Kind::IndexOutOfStep);
        if (!(expected == ix->keys)) {
            // A sound index that disagrees with its table was left by an update that did not
            // finish (or by a program that changed the table alone): the table follows its
            // records, and the file is written anew by the repair or the next change.
            ix->keys = std::move(expected);
            findingList.push_back({Finding::Kind::IndexOutOfStep, indexPath,
                                   "The index file " + indexPath + " is out of step with " +
                                       path});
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
        ix->keys = keysFromRecords(*ix);
        writeIndex(*ix);
        adoptIndex(std::move(ix));
    }

    void rebuildIndex() {
        requireOpen();
        if (!index)
            failUsage(path, "There is no index attached to " + path + " to rebuild");
        commitAll();
        index->keys = keysFromRecords(*index);
        writeIndex(*index);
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

    void writeMemo() {
        if (!dbtFile || memoNext == memoDiskNext)
            return;
        const std::uint64_t from = static_cast<std::uint64_t>(memoDiskNext) * dbt::kBlockSize;
        writeAt(*dbtFile, memoPath, from, pending.data(), pending.size());
        unsigned char next[4];
        put32(next, memoNext);
        writeAt(*dbtFile, memoPath, 0, next, sizeof next);
        syncFile(*dbtFile, memoPath);
        memoSize = std::max(memoSize, from + pending.size());
        memoDiskNext = memoNext;
        pending.clear();
    }

    void writeHeaderCount(std::uint32_t n) {
        unsigned char head[8];
        std::memcpy(head, image.data(), sizeof head);
        dbf::stampHeader(head, n);
        writeAt(*dbfFile, path, 0, head, sizeof head);
    }

    // Puts back records and the header count as the file held them before a failed write.
    void undoRecords(const std::vector<unsigned char>& old, std::uint32_t oldCount) noexcept {
        try {
            const unsigned char eofByte = dbf::kEndOfFile;
            const std::size_t recordsSize = old.size() - header.headerLength;
            writeAt(*dbfFile, path, header.headerLength, old.data() + header.headerLength,
                    recordsSize);
            writeAt(*dbfFile, path, old.size(), &eofByte, 1);
            writeHeaderCount(oldCount);
        } catch (Failure&) {
            // The file stays as the failed write left it; the failure itself is reported.
        }
    }

    void writeRecords() {
        if (originals.empty() && count == diskCount)
            return;
        if (count > diskCount)
            requireNoUnfinishedAppend("append to");
        try {
            for (const auto& [n, before] : originals)
                writeAt(*dbfFile, path, recordOffset(n), record(n), header.recordLength);
            if (count > diskCount) {
                const std::uint64_t from = recordOffset(diskCount + 1);
                std::vector<unsigned char> tail(image.begin() + static_cast<std::ptrdiff_t>(from),
                                                image.end());
                tail.push_back(dbf::kEndOfFile);
                writeAt(*dbfFile, path, from, tail.data(), tail.size());
            }
            writeHeaderCount(count);
            syncFile(*dbfFile, path);
        } catch (Failure&) {
            try {
                for (const auto& [n, before] : originals)
                    writeAt(*dbfFile, path, recordOffset(n), before.data(), before.size());
                writeHeaderCount(diskCount);
                if (count > diskCount) { // what this append wrote past the end goes again
                    const std::uint64_t end = recordOffset(diskCount + 1);
                    const unsigned char eofByte = dbf::kEndOfFile;
                    if (dbfSize > end)
                        writeAt(*dbfFile, path, end, &eofByte, 1);
                    truncateFile(*dbfFile, path, dbfSize);
                }
            } catch (Failure&) {
                // As in undoRecords.
            }
            throw;
        }
        diskCount = count;
        dbfSize = std::max(dbfSize, recordOffset(count + 1) + 1);
        originals.clear();
    }

    void commitAll() {
        requireOpen();
        writeMemo();
        writeRecords();
        if (index && index->dirty)
            writeIndex(*index);
    }

    void pack() {
        requireOpen();
        requireNoUnfinishedAppend("pack");
        commitAll();
        std::vector<unsigned char> packed(
            image.begin(), image.begin() + static_cast<std::ptrdiff_t>(header.headerLength));
        std::uint32_t kept = 0;
        for (std::uint32_t n = 1; n <= count; ++n) {
            if (record(n)[0] == '*')
                continue;
            packed.insert(packed.end(), record(n), record(n) + header.recordLength);
            ++kept;
        }
        if (kept == count)
            return;
        // The packed table is written whole to a new file, which then takes the table's name
        // in one step: a kill leaves either table. The new file is locked from its creation,
        // so the table is never free for another program meanwhile.
        const std::string packPath = path + ".pack";
        auto packFile = openFile(*io, packPath, true);
        try {
            dbf::stampHeader(packed.data(), kept);
            packed.push_back(dbf::kEndOfFile);
            writeAt(*packFile, packPath, 0, packed.data(), packed.size());
            packed.pop_back();
            syncFile(*packFile, packPath);
            std::string why;
            if (!io->rename(packPath, path, why))
                fail(TableError::Kind::Io, path, 0,
                     "Could not replace " + path + " by its packed copy: " + why);
        } catch (Failure&) {
            packFile.reset();
            io->remove(packPath);
            throw;
        }
        dbfFile = std::move(packFile);
        dbfSize = packed.size() + 1;
        image = std::move(packed);
        count = diskCount = kept;
        afterRecordsReplaced();
    }

    void zap() {
        requireOpen();
        requireNoUnfinishedAppend("zap");
        // Changes not yet committed go with the records.
        std::vector<unsigned char> old(
            image.begin(),
            image.begin() + static_cast<std::ptrdiff_t>(recordOffset(diskCount + 1)));
        for (const auto& [n, before] : originals)
            std::memcpy(old.data() + recordOffset(n), before.data(), before.size());
        try {
            writeHeaderCount(0);
            const unsigned char eofByte = dbf::kEndOfFile;
            writeAt(*dbfFile, path, header.headerLength, &eofByte, 1);
            truncateFile(*dbfFile, path, header.headerLength + 1);
            syncFile(*dbfFile, path);
        } catch (Failure&) {
            undoRecords(old, diskCount);
            throw;
        }
        image.resize(header.headerLength);
        dbfSize = header.headerLength + 1;
        count = diskCount = 0;
        originals.clear();
        if (dbtFile) {
            // No record names a memo block any more, so any state of this step is sound.
            pending.clear();
            memoNext = 1;
            unsigned char next[4];
            put32(next, 1);
            writeAt(*dbtFile, memoPath, 0, next, sizeof next);
            truncateFile(*dbtFile, memoPath, dbt::kBlockSize);
            syncFile(*dbtFile, memoPath);
            memoSize = dbt::kBlockSize;
            memoDiskNext = 1;
        }
        afterRecordsReplaced();
    }

    void afterRecordsReplaced() {
        if (index) {
            index->keys = keysFromRecords(*index);
            index->dirty = true;
            goTop();
            writeIndex(*index);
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
                d.isOpen = false;
                d.current = 0;
            }
        } release{*this};
        commitAll();
    }
};

// --- the public face ---------------------------------------------------------------------------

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
