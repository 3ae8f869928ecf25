// Table engine: whole-file checks for the tests and the dump tool, on the format modules.
#include "Verify.h"

#include "Bytes.h"
#include "Dbf.h"
#include "Dbt.h"
#include "Journal.h"
#include "Ntx.h"
#include "Paths.h"

#include <cstring>

namespace corvanth::table {

namespace {

// Reads a whole file; false with a problem when it cannot be opened or read.
bool readFile(FileIO& io, const std::string& path, std::vector<unsigned char>& bytes,
              std::vector<Problem>& problems) {
    FileIO::OpenResult result;
    std::string why;
    auto file = io.open(path, false, result, why);
    if (!file) {
        std::string what = result == FileIO::OpenResult::InUse ? "it is in use by another program"
                           : result == FileIO::OpenResult::NotFound ? "it does not exist"
                                                                    : "it cannot be opened: " + why;
        problems.push_back({path, 0, what});
        return false;
    }
    std::uint64_t size = 0;
    std::size_t got = 0;
    if (!file->size(size)) {
        problems.push_back({path, 0, "its size cannot be read: " + file->errorText()});
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    if (size > 0 && !file->read(0, bytes.data(), bytes.size(), got)) {
        problems.push_back({path, 0, "it cannot be read: " + file->errorText()});
        return false;
    }
    bytes.resize(got);
    return true;
}

// A table's files are checked as the repair of a commit cut short leaves them (the next open
// for writing makes that repair), from what they hold now: nothing is written.
class Settled {
public:
    // Reads the journal beside the table and rolls the table's bytes back in memory.
    Settled(FileIO& io, const std::string& tablePath, std::vector<unsigned char>& table) {
        std::string journalPath;
        journal_ = journal::find(io, tablePath, table, journalPath);
        if (journal_)
            description = journal::describe(*journal_, tablePath, journalPath);
        apply(tablePath, table);
        dbf::Header h;
        Damage ignored;
        std::uint32_t before = 0;
        if (!journal_ && dbf::parseHeader(table.data(), table.size(), table.size(), h, ignored) &&
            table.size() == h.dataEnd() + 1 &&
            dbf::cutAfterCount(h, table.data(), table.back(), before)) {
            description = dbf::cutAppendText(tablePath, before);
            put32(table.data() + 4, before);
            table.resize(static_cast<std::size_t>(h.headerLength +
                                                  std::uint64_t{before} * h.recordLength + 1));
        }
    }
    void apply(const std::string& filePath, std::vector<unsigned char>& bytes) const {
        if (journal_)
            if (const journal::FileEntry* e = journal_->entryFor(fileNameOf(filePath)))
                journal::rollBack(*e, bytes);
    }
    std::string description; // of the commit cut short, empty when there is none

private:
    std::optional<journal::Journal> journal_;
};

void verifyMemo(FileIO& io, const std::string& tablePath, const Settled& settled,
                const std::vector<std::pair<std::uint64_t, std::uint32_t>>& refs,
                std::vector<Problem>& problems) {
    if (memoIsTable(tablePath)) {
        problems.push_back({tablePath, 0,
                            "the table has memo fields, but its memo file would be "
                            "the table itself"});
        return;
    }
    const std::string memoPath = findMemoPath(io, tablePath);
    if (memoPath.empty()) {
        problems.push_back(
            {newMemoPath(tablePath), 0, "the memo file of " + tablePath + " does not exist"});
        return;
    }
    std::vector<unsigned char> memo;
    if (!readFile(io, memoPath, memo, problems))
        return;
    settled.apply(memoPath, memo);
    std::uint32_t next = 0;
    Damage damage;
    if (!dbt::parseHeader(memo.data(), memo.size(), next, damage)) {
        problems.push_back({memoPath, damage.offset, damage.what});
        return;
    }
    std::string text;
    for (const auto& [at, block] : refs) {
        if (problems.size() >= 20)
            return;
        if (block >= next) {
            problems.push_back({tablePath, at,
                                "the memo block " + std::to_string(block) +
                                    " lies at or past the memo file's next free "
                                    "block " +
                                    std::to_string(next)});
        } else if (!dbt::readMemo(memo.data(), memo.size(), block, text, damage)) {
            problems.push_back({memoPath, damage.offset, damage.what});
        }
    }
}

// Walks the tree and the free-page chain; gives the keys in order.
ntx::Keys verifyTree(const std::vector<unsigned char>& bytes, const std::string& path,
                     const ntx::Header& h, std::vector<Problem>& problems) {
    ntx::Keys keys;
    ntx::TreeShape shape;
    Damage damage;
    if (!ntx::readTree(bytes.data(), bytes.size(), h, keys, shape, damage)) {
        problems.push_back({path, damage.offset, damage.what});
        return keys;
    }
    if (!ntx::checkFreeList(bytes.data(), bytes.size(), h, damage))
        problems.push_back({path, damage.offset, damage.what});
    return keys;
}

} // namespace

std::string Problem::text() const {
    return kind == Kind::Damaged ? damagedText(file, offset, what) : what;
}

FileKind identifyFile(const std::string& path, FileIO& io) {
    std::vector<unsigned char> bytes;
    std::vector<Problem> ignored;
    if (!readFile(io, path, bytes, ignored))
        return FileKind::Unknown;
    if (dbf::looksLikeTable(bytes.data(), bytes.size()))
        return FileKind::Table;
    if (ntx::looksLikeIndex(bytes.data(), bytes.size()))
        return FileKind::Index;
    return FileKind::Unknown;
}

std::vector<Problem> verifyTable(const std::string& path, FileIO& io) {
    std::vector<Problem> problems;
    std::vector<unsigned char> bytes;
    if (!readFile(io, path, bytes, problems))
        return problems;
    const Settled settled(io, path, bytes);
    if (!settled.description.empty())
        problems.push_back({path, 0, settled.description, Problem::Kind::InterruptedCommit});
    dbf::Header header;
    Damage damage;
    if (!dbf::parseHeader(bytes.data(), bytes.size(), bytes.size(), header, damage)) {
        problems.push_back({path, damage.offset, damage.what});
        return problems;
    }
    if (std::string tail = dbf::unfinishedAppendText(header, path, bytes.size(),
                                                     bytes.empty() ? 0 : bytes.back());
        !tail.empty())
        problems.push_back({path, header.dataEnd(), std::move(tail),
                            Problem::Kind::UnfinishedAppend});
    std::vector<std::pair<std::uint64_t, std::uint32_t>> refs;
    dbf::verifyRecords(header, bytes.data(), path, problems, refs);
    if (header.hasMemoFields())
        verifyMemo(io, path, settled, refs, problems);
    return problems;
}

std::string interruptedCommit(const std::string& tablePath, FileIO& io) {
    for (const Problem& p : verifyTable(tablePath, io))
        if (p.kind == Problem::Kind::InterruptedCommit)
            return p.what;
    return {};
}

std::vector<Problem> verifyIndex(const std::string& path, const std::string& tablePath,
                                 FileIO& io) {
    std::vector<Problem> problems;
    std::vector<unsigned char> bytes;
    if (!readFile(io, path, bytes, problems))
        return problems;
    std::vector<unsigned char> table;
    if (!tablePath.empty()) {
        if (!readFile(io, tablePath, table, problems))
            return problems;
        const Settled settled(io, tablePath, table);
        settled.apply(path, bytes);
    }
    ntx::Header h;
    Damage damage;
    if (!ntx::parseHeader(bytes.data(), bytes.size(), h, damage)) {
        problems.push_back({path, damage.offset, damage.what});
        return problems;
    }
    if (tablePath.empty()) {
        verifyTree(bytes, path, h, problems);
        return problems;
    }

    dbf::Header th;
    if (!dbf::parseHeader(table.data(), table.size(), table.size(), th, damage)) {
        problems.push_back({tablePath, damage.offset, damage.what});
        return problems;
    }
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
    const bool numeric = f.type == FieldType::Numeric;
    if (f.length != h.keySize || f.decimals != h.keyDecimals) {
        problems.push_back({path, 14,
                            "the key size " + std::to_string(h.keySize) +
                                " disagrees with the field " + f.name +
                                (numeric ? std::string(" (N ") : std::string(" (C ")) +
                                std::to_string(f.length) + "," + std::to_string(f.decimals) + ")"});
        return problems;
    }
    ntx::Keys keys = verifyTree(bytes, path, h, problems);
    if (!problems.empty())
        return problems;
    ntx::Keys expected(h.keySize);
    std::vector<char> key(h.keySize);
    for (std::uint32_t n = 1; n <= th.recordCount; ++n) {
        const unsigned char* p = table.data() + th.headerLength +
                                 static_cast<std::uint64_t>(n - 1) * th.recordLength +
                                 th.offsets[field];
        if (numeric) {
            double v =
                parseNumber(reinterpret_cast<const char*>(p), static_cast<std::size_t>(f.length));
            if (!formatKey(v, h.keySize, h.keyDecimals, key.data()))
                std::fill(key.begin(), key.end(), '0');
        } else {
            std::memcpy(key.data(), p, h.keySize);
        }
        expected.append(key.data(), n);
    }
    expected.sort();
    auto outOfStep = [&](const std::string& why) {
        problems.push_back({path, 0,
                            "The index file " + path + " is out of step with " + tablePath +
                                " (" + why + "), repaired at the next open",
                            Problem::Kind::OutOfStep});
    };
    if (expected.size() != keys.size()) {
        outOfStep("it holds " + std::to_string(keys.size()) + " keys for " +
                  std::to_string(expected.size()) + " records");
        return problems;
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys.record(i) != expected.record(i) ||
            std::memcmp(keys.key(i), expected.key(i), h.keySize) != 0) {
            outOfStep("key " + std::to_string(i + 1) + " in index order, of record " +
                      std::to_string(keys.record(i)) + ", disagrees with the table");
            break;
        }
    }
    return problems;
}

} // namespace corvanth::table
