// Table engine: whole-file checks and the reader for the tools that only look, on the format
// modules. Files are read a piece at a time: the table's header, then its records in pieces of
// about a megabyte, each memo through its chain, each index page on its own.
#include "Verify.h"

#include "Bytes.h"
#include "Dbf.h"
#include "Dbt.h"
#include "Journal.h"
#include "Ntx.h"
#include "Paths.h"
#include "Settled.h"

#include <algorithm>
#include <cstring>

namespace corvanth::table {

namespace {

// Checks table and index files and reads them record by record without writing. A file is opened
// and its header parsed, and the sizes found there drive the later reads. TableReader::Files holds
// one piece of records at a time, shared by verifyTable, verifyIndex and TableReader, so a record
// must be loaded before its bytes are used. Faults are appended to the caller's problem list and a
// false return stops that line of checking. An index checked with its table goes through header,
// field, tree, key count and then each key, each step relying on the ones before it.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
// Tested before each piece of records and before each memo reference, so checking stops early once
// the list has 20 entries.
constexpr std::size_t kMaxReported = 20; // one damaged table must not flood the report

struct OpenedFile {
    std::string path;
    std::unique_ptr<File> file;
    std::uint64_t size = 0;

    // Up to n bytes from offset; fewer at the end of the file or when the read fails.
    std::size_t readAt(std::uint64_t offset, unsigned char* out, std::size_t n) {
        // A failed read counts as zero bytes, so callers need only compare the count with what
        // they asked for.
        std::size_t got = 0;
        return file->read(offset, out, n, got) ? got : 0;
    }
};

// Opens a file for reading its bytes; false with a problem when it cannot be opened.
bool openFile(FileIO& io, const std::string& path, OpenedFile& out,
              std::vector<Problem>& problems) {
    FileIO::OpenResult result;
    std::string why;
    out.path = path;
    // The File belongs to `out` from here on. A null file means failure, and `result` then picks
    // the wording, with `why` used only for the general case.
    out.file = io.openToRead(path, result, why);
    if (!out.file) {
        std::string what = result == FileIO::OpenResult::InUse ? "it is in use by another program"
                           : result == FileIO::OpenResult::NotFound ? "it does not exist"
                                                                    : "it cannot be opened: " + why;
        problems.push_back({path, 0, what, Problem::Kind::Unreadable});
        return false;
    }
    // The size is taken once here, and later checks of offsets and chains use this stored value.
    if (!out.file->size(out.size)) {
        problems.push_back({path, 0, "its size cannot be read: " + out.file->errorText(),
                            Problem::Kind::Unreadable});
        return false;
    }
    return true;
}

} // namespace

// A table's files: the header, a piece of its records, and its memo file.
struct TableReader::Files {
    // Held by reference, so the FileIO must outlive this object.
    FileIO& io;
    OpenedFile dbf;
    dbf::Header header;
    bool memoOpen = false;
    OpenedFile dbt;
    std::uint32_t memoNext = 0;
    std::vector<unsigned char> piece; // records pieceFirst + 1 .. pieceFirst + pieceCount
    // 0-based, while `current` is 1-based with 0 for no record read yet. A pieceCount of 0 means
    // that no record is loaded.
    std::uint32_t pieceFirst = 0;
    std::uint32_t pieceCount = 0;
    std::uint32_t current = 0;

    explicit Files(FileIO& fileIO) : io(fileIO) {}

    std::uint32_t recordsPerPiece() const {
        // At least 1, because load() divides by this value and the loop in verifyTable advances by
        // it. With records of 100 bytes a piece holds 1048576 / 100 = 10485 records.
        return static_cast<std::uint32_t>(
            std::max<std::size_t>(1, kPieceBytes / header.recordLength));
    }

    // The header, and the finding for bytes past the counted records.
    bool openTable(const std::string& path, std::vector<Problem>& problems) {
        if (!openFile(io, path, dbf, problems))
            return false;
        std::vector<unsigned char> head(
            static_cast<std::size_t>(std::min<std::uint64_t>(dbf.size, 65536)));
        // Shrinks the buffer to the bytes really read, so that a short read is parsed as a short
        // header and not as one padded with zeros.
        head.resize(dbf.readAt(0, head.data(), head.size()));
        Damage damage;
        if (!dbf::parseHeader(head.data(), head.size(), dbf.size, header, damage)) {
            problems.push_back({path, damage.offset, damage.what});
            return false;
        }
        unsigned char last = 0;
        // The last byte is fetched only when the file runs past its counted records; otherwise it
        // stays 0.
        if (dbf.size > header.dataEnd())
            dbf.readAt(dbf.size - 1, &last, 1);
        // An unfinished append is reported but does not fail the open: the counted records can
        // still be read.
        if (std::string tail = dbf::unfinishedAppendText(header, path, dbf.size, last);
            !tail.empty())
            problems.push_back(
                {path, header.dataEnd(), std::move(tail), Problem::Kind::UnfinishedAppend});
        return true;
    }

    bool openMemo(std::vector<Problem>& problems) {
        const std::string& path = dbf.path;
        // Tested before any memo file is looked for, so the table's own bytes are never parsed as
        // memo blocks.
        if (memoIsTable(path)) {
            problems.push_back({path, 0,
                                "the table has memo fields, but its memo file would be "
                                "the table itself"});
            return false;
        }
        const std::string memoPath = findMemoPath(io, path);
        if (memoPath.empty()) {
            // With no memo file found there is no path to name, so the problem carries the path a
            // new one would get.
            problems.push_back(
                {newMemoPath(path), 0, "the memo file of " + path + " does not exist"});
            return false;
        }
        if (!openFile(io, memoPath, dbt, problems))
            return false;
        unsigned char block0[dbt::kBlockSize];
        const std::size_t got = dbt.readAt(0, block0, sizeof block0);
        Damage damage;
        // Fills memoNext, the limit that checkMemoRefs holds each block number against.
        if (!dbt::parseHeader(block0, got, dbt.size, memoNext, damage)) {
            problems.push_back({memoPath, damage.offset, damage.what});
            return false;
        }
        memoOpen = true;
        return true;
    }

    // Makes the piece hold record n (0-based).
    bool load(std::uint32_t n, std::vector<Problem>& problems) {
        // A failed load sets pieceCount to 0, which makes this range empty, so the next call reads
        // again instead of using bytes that never arrived.
        if (n >= pieceFirst && n < pieceFirst + pieceCount)
            return true;
        // Rounds down to a piece boundary, so neighbouring records share one read. With 10485
        // records to a piece, n = 24999 gives 24999 / 10485 = 2 and pieceFirst = 20970.
        pieceFirst = n / recordsPerPiece() * recordsPerPiece();
        // The last piece is usually shorter: with 25000 records and pieceFirst = 20970 it holds
        // 4030.
        pieceCount = std::min(recordsPerPiece(), header.recordCount - pieceFirst);
        piece.resize(static_cast<std::size_t>(pieceCount) * header.recordLength);
        // The product is widened to 64 bits first, since record number times record length can
        // pass 32 bits. With a header of 97 bytes and records of 100, pieceFirst = 20970 lies at
        // 97 + 2097000 = 2097097.
        const std::uint64_t at =
            header.headerLength + static_cast<std::uint64_t>(pieceFirst) * header.recordLength;
        if (dbf.readAt(at, piece.data(), piece.size()) != piece.size()) {
            problems.push_back(
                {dbf.path, at, "the records cannot be read: " + dbf.file->errorText()});
            pieceCount = 0;
            return false;
        }
        return true;
    }

    // The memo at `block`; text may be null when only its chain is checked.
    bool memo(std::uint32_t block, std::string* text, std::vector<Problem>& problems) {
        // Lets readMemo fetch the chain through this object's memo file; the lambda captures
        // `this` and is used only within this call.
        const dbt::ReadAt read = [this](std::uint64_t offset, unsigned char* out, std::size_t n) {
            return dbt.readAt(offset, out, n);
        };
        Damage damage;
        if (dbt::readMemo(read, dbt.size, block, text, damage))
            return true;
        problems.push_back({dbt.path, damage.offset, damage.what});
        return false;
    }

    // Each pair is the memo field's offset in the table file and the block number it holds. A bad
    // number is charged to the table at that offset, a broken chain to the memo file by memo().
    void checkMemoRefs(const std::vector<std::pair<std::uint64_t, std::uint32_t>>& refs,
                       std::vector<Problem>& problems) {
        for (const auto& [at, block] : refs) {
            if (problems.size() >= kMaxReported)
                return;
            // The next free block is itself out of range: with memoNext = 10, block 9 is followed
            // and block 10 is reported.
            if (block >= memoNext)
                problems.push_back({dbf.path, at,
                                    "the memo block " + std::to_string(block) +
                                        " lies at or past the memo file's next free block " +
                                        std::to_string(memoNext)});
            else
                memo(block, nullptr, problems);
        }
    }

    // The key of record n (0-based) in the index's form.
    void keyOf(std::uint32_t n, std::size_t field, const ntx::Header& h, char* key) {
        // Record n must be in the loaded piece, and `key` must have room for keySize bytes; no
        // terminating zero is relied on.
        const FieldSpec& f = header.fields[field];
        const unsigned char* p = piece.data() +
                                 static_cast<std::uint64_t>(n - pieceFirst) * header.recordLength +
                                 header.offsets[field];
        if (f.type == FieldType::Character) {
            // Copies keySize bytes from the field, which stays inside it because verifyIndex has
            // already matched the field's length to the key size.
            std::memcpy(key, p, h.keySize);
            return;
        }
        const double v =
            parseNumber(reinterpret_cast<const char*>(p), static_cast<std::size_t>(f.length));
        // A value that formatKey cannot put into the key's size and decimals is compared as all
        // '0' characters, for example "00000" for a key of 5.
        if (!formatKey(v, h.keySize, h.keyDecimals, key))
            std::memset(key, '0', h.keySize);
    }
};

namespace {

bool openIndex(FileIO& io, const std::string& path, OpenedFile& file, ntx::Header& h,
               std::vector<Problem>& problems) {
    if (!openFile(io, path, file, problems))
        return false;
    // Refused by size alone, before the header is read.
    if (file.size > ntx::kMaxFileSize) {
        problems.push_back({path, 0,
                            "the file (" + std::to_string(file.size) +
                                " bytes) is larger than an index file can be (" +
                                std::to_string(ntx::kMaxFileSize) + " bytes)"});
        return false;
    }
    unsigned char page0[ntx::kPageSize];
    const std::size_t got = file.readAt(0, page0, sizeof page0);
    Damage damage;
    if (!ntx::parseHeader(page0, got, h, damage)) {
        problems.push_back({path, damage.offset, damage.what});
        return false;
    }
    return true;
}

// The returned function keeps a reference to `file`, which must outlive it. A page that is only
// partly there counts as a failed read.
ntx::ReadPage pagesOf(OpenedFile& file) {
    return [&file](std::uint64_t offset, unsigned char* page) {
        return file.readAt(offset, page, ntx::kPageSize) == ntx::kPageSize;
    };
}

// Walks the tree and the free-page chain; gives the keys in order.
bool verifyTree(OpenedFile& file, const ntx::Header& h, ntx::Keys& keys,
                std::vector<Problem>& problems) {
    ntx::TreeShape shape;
    Damage damage;
    const ntx::ReadPage pages = pagesOf(file);
    // The free-page chain is looked at only once the tree has been read without fault, so at most
    // one problem comes from this function.
    if (!ntx::readTree(pages, file.size, h, keys, shape, damage)) {
        problems.push_back({file.path, damage.offset, damage.what});
        return false;
    }
    if (!ntx::checkFreeList(pages, file.size, h, damage)) {
        problems.push_back({file.path, damage.offset, damage.what});
        return false;
    }
    return true;
}

} // namespace

// Only Damaged shows the offset; for the kinds that reach the default, `what` must already be a
// full sentence that names the file.
std::string Problem::text() const {
    switch (kind) {
    case Kind::Damaged:
        return damagedText(file, offset, what);
    case Kind::Unreadable:
        return file + ": " + what;
    default:
        return what;
    }
}

FileKind identifyFile(const std::string& path, FileIO& io, std::vector<Problem>* problems) {
    OpenedFile file;
    std::vector<Problem> ignored;
    // Without a list from the caller, the reason goes into a local one and is dropped.
    if (!openFile(io, path, file, problems ? *problems : ignored))
        return FileKind::Unreadable;
    unsigned char head[32];
    const std::size_t got = file.readAt(0, head, sizeof head);
    // The table test comes first, so bytes that pass both tests count as a table.
    if (dbf::looksLikeTable(head, got))
        return FileKind::Table;
    if (ntx::looksLikeIndex(head, got))
        return FileKind::Index;
    return FileKind::Unknown;
}

// A table's files are checked as the roll-back of a commit cut short will leave them (its
// repair, at the next open for writing), from what they hold now: nothing is written.
std::vector<Problem> verifyTable(const std::string& path, FileIO& fileIO) {
    std::vector<Problem> problems;
    // Declared before `t`, which keeps a reference to it, and so destroyed after it.
    SettledFileIO io(fileIO, path);
    if (!io.interrupted().empty())
        problems.push_back({path, 0, io.interrupted(), Problem::Kind::InterruptedCommit});
    TableReader::Files t(io);
    if (!t.openTable(path, problems))
        return problems;
    // The memo file is sought only when the table has memo fields. If it cannot be opened, the
    // records are still checked, but their memo references are not followed.
    const bool memos = t.header.hasMemoFields() && t.openMemo(problems);
    std::vector<std::pair<std::uint64_t, std::uint32_t>> refs;
    // Steps by whole pieces, so `first` is the first record of each one and load() reads every
    // piece once.
    for (std::uint32_t first = 0; first < t.header.recordCount && problems.size() < kMaxReported;
         first += t.recordsPerPiece()) {
        if (!t.load(first, problems))
            break;
        // Holds one piece's references at a time, which keeps memory bounded and stops earlier
        // ones from being checked again.
        refs.clear();
        dbf::verifyRecords(t.header, t.piece.data(), first, t.pieceCount, path, problems, refs);
        if (memos)
            t.checkMemoRefs(refs, problems);
    }
    return problems;
}

std::string interruptedCommit(const std::string& tablePath, FileIO& io) {
    // Runs the whole table check and keeps only this one finding, so the cost is that of
    // verifyTable.
    for (const Problem& p : verifyTable(tablePath, io))
        if (p.kind == Problem::Kind::InterruptedCommit)
            return p.what;
    return {};
}

std::vector<Problem> verifyIndex(const std::string& path, const std::string& tablePath,
                                 FileIO& fileIO) {
    std::vector<Problem> problems;
    // With its table, the index is checked as the table's roll-back will leave it.
    std::unique_ptr<SettledFileIO> settled;
    if (!tablePath.empty())
        settled = std::make_unique<SettledFileIO>(fileIO, tablePath);
    // The index and the table below are read through the same view, so both are seen in the same
    // state.
    FileIO& io = settled ? *settled : fileIO;
    OpenedFile file;
    ntx::Header h;
    if (!openIndex(io, path, file, h, problems))
        return problems;
    ntx::Keys keys;
    // With no table to compare with, only the index's own structure can be checked.
    if (tablePath.empty()) {
        verifyTree(file, h, keys, problems);
        return problems;
    }

    TableReader::Files t(io);
    // Kept apart so that an unfinished append, which does not fail the open, stays out of the
    // index's report.
    std::vector<Problem> tableProblems;
    if (!t.openTable(tablePath, tableProblems)) {
        problems.insert(problems.end(), tableProblems.begin(), tableProblems.end());
        return problems;
    }
    const dbf::Header& th = t.header;
    // One past the last field stands for "not found".
    std::size_t field = th.fields.size();
    for (std::size_t i = 0; i < th.fields.size(); ++i)
        if (sameNameIgnoringCase(th.fields[i].name, h.keyExpression))
            field = i;
    // Keys are numbers as zero-filled text, or the text of a character field as stored.
    if (field == th.fields.size() || (th.fields[field].type != FieldType::Numeric &&
                                      th.fields[field].type != FieldType::Character)) {
        problems.push_back({path, 22,
                            "the key \"" + h.keyExpression +
                                "\" is not a numeric or character field of " + tablePath});
        return problems;
    }
    const FieldSpec& f = th.fields[field];
    // keyOf and the final comparison both work on keySize bytes, so this must hold before any key
    // is built from the field.
    if (f.length != h.keySize || f.decimals != h.keyDecimals) {
        problems.push_back({path, 14,
                            "the key size " + std::to_string(h.keySize) +
                                " disagrees with the field " + f.name + " (" +
                                static_cast<char>(f.type) + " " + std::to_string(f.length) + "," +
                                std::to_string(f.decimals) + ")"});
        return problems;
    }
    if (!verifyTree(file, h, keys, problems))
        return problems;
    // Used for an index whose own structure has passed but whose keys do not match the table,
    // which sets it apart from the Damaged findings.
    auto outOfStep = [&](const std::string& why) {
        problems.push_back({path, 0,
                            "The index file " + path + " is out of step with " + tablePath + " (" +
                                why + "), repaired at the next open",
                            Problem::Kind::OutOfStep});
    };
    // Needed by the checks below: when the counts are equal and no record appears twice, every
    // entry of `place` gets filled.
    if (keys.size() != th.recordCount) {
        outOfStep("it holds " + std::to_string(keys.size()) + " keys for " +
                  std::to_string(th.recordCount) + " records");
        return problems;
    }
    // Each record once in the index, under its own key: the index's place of every record,
    // then the records in order, a piece at a time.
    auto disagrees = [&](std::size_t i) {
        outOfStep("key " + std::to_string(i + 1) + " in index order, of record " +
                  std::to_string(keys.record(i)) + ", disagrees with the table");
    };
    // Cannot be a real place: there are at most 4294967295 keys, so the highest place is one below
    // this value.
    constexpr auto kNone = static_cast<std::uint32_t>(-1);
    std::vector<std::uint32_t> place(th.recordCount, kNone);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::uint32_t r = keys.record(i);
        // Rejects a record number outside the table before it is used as a subscript, and a record
        // that already has a key. Keys for records 2, 3, 1 give place = {2, 0, 1}.
        if (r < 1 || r > th.recordCount || place[r - 1] != kNone) {
            disagrees(i);
            return problems;
        }
        place[r - 1] = static_cast<std::uint32_t>(i);
    }
    std::vector<char> key(h.keySize);
    // Goes in record order and not in key order, so each piece is loaded once instead of jumping
    // about the table for every key.
    for (std::uint32_t n = 0; n < th.recordCount; ++n) {
        if (!t.load(n, problems))
            return problems;
        t.keyOf(n, field, h, key.data());
        if (std::memcmp(keys.key(place[n]), key.data(), h.keySize) != 0) {
            disagrees(place[n]);
            return problems;
        }
    }
    return problems;
}

bool readIndex(const std::string& path, ntx::Header& header, ntx::Keys& keys,
               std::vector<Problem>& problems, FileIO& io) {
    OpenedFile file;
    // The tree is walked only after the header has parsed, as the walk depends on it.
    return openIndex(io, path, file, header, problems) && verifyTree(file, header, keys, problems);
}

// The FileIO is kept by reference and must outlive the reader.
TableReader::TableReader(FileIO& io) : d(std::make_unique<Files>(io)) {}

// Defined here because the unique_ptr can destroy Files only where that type is complete.
TableReader::~TableReader() = default;

bool TableReader::open(const std::string& path, std::vector<Problem>& problems) {
    // Findings go to a local list first and are passed on only if the open fails.
    std::vector<Problem> found;
    if (!d->openTable(path, found)) {
        problems.insert(problems.end(), found.begin(), found.end());
        return false;
    }
    // Bytes past the counted records are not part of the table: no reason not to read it.
    return !d->header.hasMemoFields() || d->openMemo(problems);
}

const std::vector<FieldSpec>& TableReader::fields() const {
    return d->header.fields;
}

std::uint32_t TableReader::recordCount() const {
    return d->header.recordCount;
}

bool TableReader::read(std::uint32_t n, std::vector<Problem>& problems) {
    // Takes 1-based numbers, while load() counts from 0; 0 and numbers past the count return false
    // without adding a problem.
    if (n < 1 || n > d->header.recordCount || !d->load(n - 1, problems))
        return false;
    d->current = n;
    return true;
}

bool TableReader::isDeleted() const {
    // The first byte of a record is its deletion mark. Before any record has been read the answer
    // is false.
    return d->current && d->piece[static_cast<std::uint64_t>(d->current - 1 - d->pieceFirst) *
                                  d->header.recordLength] == '*';
}

bool TableReader::text(std::size_t i, std::string& out, std::vector<Problem>& problems) {
    // at() throws for a field number out of range, before the unchecked offsets[i] below is
    // reached.
    const FieldSpec& f = d->header.fields.at(i);
    // Counted from the start of the piece: record 20975 in a piece with pieceFirst = 20970,
    // records of 100 bytes and a field offset of 11 gives 4 * 100 + 11 = 411.
    const std::uint64_t inPiece =
        static_cast<std::uint64_t>(d->current - 1 - d->pieceFirst) * d->header.recordLength +
        d->header.offsets[i];
    const unsigned char* p = d->piece.data() + inPiece;
    out.assign(reinterpret_cast<const char*>(p), static_cast<std::size_t>(f.length));
    if (f.type != FieldType::Memo)
        return true;
    bool ok = true;
    const std::uint32_t block = dbf::memoBlock(p, static_cast<std::size_t>(f.length), ok);
    // The same field counted from the start of the file, for the problem report: with a header of
    // 97 bytes, 97 + 20974 * 100 + 11 = 2097508.
    const std::uint64_t at = d->header.headerLength +
                             static_cast<std::uint64_t>(d->current - 1) * d->header.recordLength +
                             d->header.offsets[i];
    // Drops the raw block number copied above, so that a bad field or an absent memo leaves the
    // text empty.
    out.clear();
    if (!ok) {
        problems.push_back({d->dbf.path, at, "the memo field does not hold a block number"});
        return false;
    }
    // Block 0 means that the record has no memo, which is a success with empty text.
    return block == 0 || d->memo(block, &out, problems);
}

} // namespace corvanth::table
