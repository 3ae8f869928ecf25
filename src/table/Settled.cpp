// Table engine: the read-only view of a table's files as their roll-back will leave them.
#include "Settled.h"

#include "Bytes.h"
#include "Dbf.h"
#include "Journal.h"
#include "Paths.h"

#include <algorithm>
#include <cstring>

namespace corvanth::table {

namespace {

// One opened file shown with its overlay: reads come from the inner file and are patched on the
// way out. The overlay is held by reference in the map of the SettledFileIO that opened the file,
// so that object must outlive it.
class SettledFile : public File {
public:
    SettledFile(std::unique_ptr<File> inner, const SettledFileIO::Overlay& overlay)
        : inner_(std::move(inner)), overlay_(overlay) {}

    bool read(std::uint64_t offset, void* buffer, std::size_t size, std::size_t& got) override {
        got = 0;
        // At or past the settled size a read succeeds with no bytes, even when the file on disk is
        // longer. This also keeps the subtraction below from wrapping. With size 1000, a read of
        // 50 at 990 is cut to 10.
        if (offset >= overlay_.size)
            return true;
        size = static_cast<std::size_t>(std::min<std::uint64_t>(size, overlay_.size - offset));
        auto* out = static_cast<unsigned char*>(buffer);
        if (!inner_->read(offset, out, size, got))
            return false;
        // Bytes the file lacks before its size (a cut the roll-back undoes) read as zero until
        // a region gives them.
        std::memset(out + got, 0, size - got);
        // A short inner read counts as complete from here on, as its missing tail was zeroed.
        got = size;
        // Each region is cut to the part that meets the read. A region of 8 bytes at 100 and a
        // read of 10 at 104 give from 104 and to 108, so its last 4 bytes land at the start of the
        // buffer. Where regions overlap, the later one wins.
        for (const auto& [at, bytes] : overlay_.regions) {
            const std::uint64_t from = std::max(at, offset);
            const std::uint64_t to = std::min(at + bytes.size(), offset + size);
            if (from < to)
                std::memcpy(out + (from - offset), bytes.data() + (from - at),
                            static_cast<std::size_t>(to - from));
        }
        return true;
    }
    bool write(std::uint64_t, const void*, std::size_t) override { return refused(); }
    bool truncate(std::uint64_t) override { return refused(); }
    bool sync() override { return refused(); }
    bool size(std::uint64_t& size) override {
        size = overlay_.size;
        return true;
    }
    std::string errorText() const override { return error_.empty() ? inner_->errorText() : error_; }

private:
    bool refused() {
        error_ = "the file is open only to be read";
        return false;
    }
    std::unique_ptr<File> inner_;
    const SettledFileIO::Overlay& overlay_;
    std::string error_;
};

} // namespace

// Any early return before an overlay is made leaves interrupted_ empty and the files shown as they
// are on disk.
SettledFileIO::SettledFileIO(FileIO& inner, const std::string& tablePath) : inner_(inner) {
    FileIO::OpenResult result;
    std::string why;
    std::unique_ptr<File> table = inner_.openToRead(tablePath, result, why);
    std::uint64_t size = 0;
    if (!table || !table->size(size))
        return;
    std::vector<unsigned char> start(
        static_cast<std::size_t>(std::min<std::uint64_t>(size, 65536)));
    std::size_t got = 0;
    if (!table->read(0, start.data(), start.size(), got))
        return;
    start.resize(got);
    table.reset(); // journal::find opens the files itself
    std::string journalPath;
    if (auto j = journal::find(inner_, tablePath, start, journalPath)) {
        interrupted_ = journal::describe(*j, tablePath, journalPath);
        for (const journal::FileEntry& e : j->files) {
            // The key must be a bare file name, since openToRead looks overlays up by fileNameOf.
            Overlay& o = overlays_[e.name];
            o.size = e.size;
            for (const journal::Region& r : e.regions)
                o.regions.emplace_back(r.offset, r.bytes);
        }
        return;
    }
    // A plain append cut short: every record's flag is read, a piece at a time.
    dbf::Header h;
    Damage ignored;
    // Only a file exactly one byte longer than h.dataEnd() goes on; that byte is read below as
    // `last`.
    if (!dbf::parseHeader(start.data(), start.size(), size, h, ignored) ||
        size != h.dataEnd() + 1 || h.recordCount == 0)
        return;
    table = inner_.openToRead(tablePath, result, why);
    if (!table)
        return;
    unsigned char last = 0;
    if (!table->read(size - 1, &last, 1, got) || got != 1)
        return;
    // Whole records up to 1 MiB, but at least one: a record length of 300 gives 3495.
    const std::uint32_t perPiece = std::max<std::uint32_t>(1, (1u << 20) / h.recordLength);
    std::vector<unsigned char> piece;
    std::uint32_t pieceFirst = 0; // record number of the piece's first record
    bool readable = true;
    // Record numbers must come in ascending order: a piece is replaced only when n lies past it,
    // and an n below pieceFirst would index outside it.
    const auto flagOf = [&](std::uint32_t n) -> unsigned char {
        if (piece.empty() || n >= pieceFirst + perPiece) {
            pieceFirst = n;
            // The last piece holds just what remains: with 10 records and 4 per piece, n = 9 gives
            // 2.
            const std::uint32_t count = std::min(perPiece, h.recordCount - n + 1);
            piece.resize(static_cast<std::size_t>(count) * h.recordLength);
            const std::uint64_t at =
                h.headerLength + static_cast<std::uint64_t>(n - 1) * h.recordLength;
            if (!table->read(at, piece.data(), piece.size(), got) || got != piece.size())
                readable = false;
        }
        return readable ? piece[static_cast<std::size_t>(n - pieceFirst) * h.recordLength] : 0;
    };
    std::uint32_t before = 0;
    // After a failed read flagOf answers 0, which is no real flag, so the result is dropped unless
    // every read worked.
    if (!dbf::cutAfterCount(h, flagOf, last, before) || !readable)
        return;
    interrupted_ = dbf::cutAppendText(tablePath, before);
    Overlay& o = overlays_[fileNameOf(tablePath)];
    // The records kept and one byte after them: a header of 97 and 3 records of 20 give 158.
    o.size = h.headerLength + static_cast<std::uint64_t>(before) * h.recordLength + 1;
    std::vector<unsigned char> count(4);
    put32(count.data(), before);
    // The record count takes four bytes at offset 4 of the header; all other bytes still come from
    // the disk.
    o.regions.emplace_back(4, std::move(count));
}

std::unique_ptr<File> SettledFileIO::open(const std::string& path, bool create, OpenResult& result,
                                          std::string& errorText) {
    if (create) {
        result = OpenResult::Failed;
        errorText = "files are open only to be read";
        return nullptr;
    }
    return openToRead(path, result, errorText);
}

// A file without an overlay is handed back as the inner layer opened it. The folder plays no part
// in the lookup, so a file of the same name elsewhere would get the overlay too.
std::unique_ptr<File> SettledFileIO::openToRead(const std::string& path, OpenResult& result,
                                                std::string& errorText) {
    std::unique_ptr<File> file = inner_.openToRead(path, result, errorText);
    const auto overlay = overlays_.find(fileNameOf(path));
    if (!file || overlay == overlays_.end())
        return file;
    return std::make_unique<SettledFile>(std::move(file), overlay->second);
}

std::string SettledFileIO::findCaseInsensitive(const std::string& folder, const std::string& name) {
    return inner_.findCaseInsensitive(folder, name);
}

bool SettledFileIO::rename(const std::string&, const std::string&, std::string& errorText) {
    errorText = "files are open only to be read";
    return false;
}

bool SettledFileIO::remove(const std::string&) {
    return false;
}

bool SettledFileIO::syncFolder(const std::string&, std::string& errorText) {
    errorText = "files are open only to be read";
    return false;
}

} // namespace corvanth::table
