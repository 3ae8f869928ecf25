// Table engine: the roll-back journal's layout (Journal.h).
#include "Journal.h"

#include "Bytes.h"
#include "Paths.h"

#include <algorithm>
#include <cstring>

namespace corvanth::table::journal {

namespace {

// Turns a Journal into the bytes of a journal file and back, and decides what a file found beside
// a table holds. encode lays the body out behind a blank header, then fills in lengths and hashes.
// Reading goes the other way: inspect loads the file, classify checks the header, decodeBody
// checks and parses the body, and the fingerprint ties the result to the table. find passes on
// just a whole commit of this table. rollBack and rollBackStart then apply one file's entry to
// bytes in memory; nothing here writes to disk.
constexpr char kMagic[16] = {'C', 'O', 'R', 'V', 'A', 'N', 'T', 'H',
                             ' ', 'J', 'O', 'U', 'R', 'N', 'A', 'L'};
constexpr std::uint32_t kVersion = 1;

// The product wraps modulo 2^64, which the hash relies on. With size 0 the result is the start
// value, so even an empty body has a hash that is not zero.
std::uint64_t fnv1a(const unsigned char* data, std::size_t size) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 1099511628211ull;
    }
    return h;
}

void put64(unsigned char* p, std::uint64_t v) {
    put32(p, static_cast<std::uint32_t>(v));
    put32(p + 4, static_cast<std::uint32_t>(v >> 32));
}
std::uint64_t get64(const unsigned char* p) {
    return get32(p) | (static_cast<std::uint64_t>(get32(p + 4)) << 32);
}

// Appends to the caller's vector, low byte first: u16(0x0102) adds 02 01. Reader::take must undo
// exactly this order.
class Writer {
public:
    explicit Writer(std::vector<unsigned char>& out) : out_(out) {}
    void u16(std::uint32_t v) { put(v, 2); }
    void u32(std::uint32_t v) { put(v, 4); }
    void u64(std::uint64_t v) { put(v, 8); }
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        out_.insert(out_.end(), p, p + size);
    }

private:
    void put(std::uint64_t v, int size) {
        for (int i = 0; i < size; ++i)
            out_.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    std::vector<unsigned char>& out_;
};

// Walks a byte range it does not own. After a failed call the position has not moved and the
// output is untouched, so callers can chain reads with || and stop at the first one that fails.
class Reader {
public:
    Reader(const unsigned char* data, std::size_t size) : p_(data), end_(data + size) {}
    bool u16(std::uint32_t& v) { return take(v, 2); }
    bool u32(std::uint32_t& v) { return take(v, 4); }
    bool u64(std::uint64_t& v) { return take(v, 8); }
    // Gives a pointer into the buffer rather than a copy; it is good as long as the buffer lives.
    bool bytes(std::size_t size, const unsigned char*& at) {
        // Compares with what is left instead of forming p_ + size, which for a large length from
        // the file would point past the buffer.
        if (static_cast<std::size_t>(end_ - p_) < size)
            return false;
        at = p_;
        p_ += size;
        return true;
    }
    bool atEnd() const { return p_ == end_; }

private:
    template <class T> bool take(T& v, int size) {
        const unsigned char* at = nullptr;
        if (!bytes(static_cast<std::size_t>(size), at))
            return false;
        std::uint64_t x = 0;
        for (int i = 0; i < size; ++i)
            x |= static_cast<std::uint64_t>(at[i]) << (8 * i);
        v = static_cast<T>(x);
        return true;
    }
    const unsigned char* p_;
    const unsigned char* end_;
};

} // namespace

// The pointer leads into `files`, so a change to that vector can make it stale. The first match
// wins.
const FileEntry* Journal::entryFor(const std::string& name) const {
    for (const FileEntry& f : files)
        if (sameNameIgnoringCase(f.name, name))
            return &f;
    return nullptr;
}

std::string pathFor(const std::string& tablePath) {
    return tablePath + "-journal";
}

// Bytes 0 to 7 stay out of the hash, so a change there leaves the fingerprint as it was. A header
// of 8 bytes or fewer gives 0.
std::uint64_t fingerprint(const unsigned char* header, std::size_t headerLength) {
    return headerLength > 8 ? fnv1a(header + 8, headerLength - 8) : 0;
}

std::vector<unsigned char> encode(const Journal& journal) {
    // The header's 64 bytes are reserved as zeros first, since the body's length and hash are
    // known only at the end. Fields that are not set below stay zero.
    std::vector<unsigned char> out(kHeaderSize, 0);
    Writer w(out);
    w.u64(journal.fingerprint);
    w.u32(journal.recordCount);
    w.u32(static_cast<std::uint32_t>(journal.files.size()));
    for (const FileEntry& f : journal.files) {
        w.u16(static_cast<std::uint32_t>(f.name.size()));
        w.bytes(f.name.data(), f.name.size());
        w.u64(f.size);
        w.u32(static_cast<std::uint32_t>(f.regions.size()));
        for (const Region& r : f.regions) {
            w.u64(r.offset);
            w.u32(static_cast<std::uint32_t>(r.bytes.size()));
            w.bytes(r.bytes.data(), r.bytes.size());
        }
    }
    // Taken only after the last append, because a growing vector may move its storage.
    unsigned char* h = out.data();
    std::memcpy(h, kMagic, sizeof kMagic);
    put32(h + 16, kVersion);
    put64(h + 24, out.size() - kHeaderSize);
    put64(h + 32, fnv1a(out.data() + kHeaderSize, out.size() - kHeaderSize));
    // Has to come last: it covers bytes 0 to 39, which include the body's length and hash.
    put64(h + 40, fnv1a(h, 40));
    return out;
}

namespace {

// The body of a journal whose header checked out.
bool decodeBody(const unsigned char* data, std::size_t size, Journal& journal) {
    const std::uint64_t length = get64(data + 24);
    // The subtraction cannot wrap, as classify has turned away files shorter than a header. Bytes
    // behind the stated length are ignored.
    if (length > size - kHeaderSize ||
        get64(data + 32) != fnv1a(data + kHeaderSize, static_cast<std::size_t>(length)))
        return false;
    Reader r(data + kHeaderSize, static_cast<std::size_t>(length));
    // Filled on the side and moved out at the end, so the caller's journal stays as it was when
    // the body fails half-way.
    Journal j;
    std::uint32_t files = 0;
    if (!r.u64(j.fingerprint) || !r.u32(j.recordCount) || !r.u32(files))
        return false;
    // The count comes from the file, so nothing is reserved for it; too large a count ends at the
    // first read that runs out of bytes.
    for (std::uint32_t i = 0; i < files; ++i) {
        FileEntry f;
        std::uint32_t nameLength = 0, regions = 0;
        const unsigned char* at = nullptr;
        if (!r.u16(nameLength) || !r.bytes(nameLength, at))
            return false;
        f.name.assign(reinterpret_cast<const char*>(at), nameLength);
        if (!r.u64(f.size) || !r.u32(regions))
            return false;
        for (std::uint32_t k = 0; k < regions; ++k) {
            Region g;
            std::uint32_t bytes = 0;
            // A region has to end within the file's size before the commit, since rollBack copies
            // it without a further check. With size 400, offset 380 and 20 bytes pass, 21 do not.
            if (!r.u64(g.offset) || !r.u32(bytes) || !r.bytes(bytes, at) ||
                g.offset + bytes > f.size)
                return false;
            g.bytes.assign(at, at + bytes);
            f.regions.push_back(std::move(g));
        }
        j.files.push_back(std::move(f));
    }
    // Bytes left over inside the stated length mean the counts do not fit the body.
    if (!r.atEnd())
        return false;
    journal = std::move(j);
    return true;
}

// What a journal file's bytes hold, the fingerprint left aside (Commit fills `journal`).
Holds classify(const unsigned char* data, std::size_t size, Journal& journal) {
    const std::size_t head = std::min(size, kHeaderSize);
    // Also true for a file of no bytes, so the comparisons below have at least one byte to look
    // at.
    if (std::all_of(data, data + head, [](unsigned char c) { return c == 0; }))
        return Holds::NoCommit; // empty, emptied, or never written
    // Shorter than a header: one cut short, or bytes of something else.
    if (size < kHeaderSize)
        return std::memcmp(data, kMagic, std::min(size, sizeof kMagic)) == 0 ? Holds::NoCommit
                                                                             : Holds::Other;
    // The header's own hash is tested before anything it says is used. A failure here gives Other,
    // while a bad body behind a good header gives NoCommit.
    if (std::memcmp(data, kMagic, sizeof kMagic) != 0 || get64(data + 40) != fnv1a(data, 40) ||
        get32(data + 16) != kVersion)
        return Holds::Other;
    return decodeBody(data, size, journal) ? Holds::Commit : Holds::NoCommit;
}

} // namespace

void rollBack(const FileEntry& entry, std::vector<unsigned char>& image) {
    // Resizing comes first, so that each region has room. An image of 500 bytes with an entry size
    // of 400 is cut to 400; a shorter one is filled up with zeros and then patched.
    image.resize(static_cast<std::size_t>(entry.size), 0);
    for (const Region& r : entry.regions)
        std::copy(r.bytes.begin(), r.bytes.end(),
                  image.begin() + static_cast<std::ptrdiff_t>(r.offset));
}

void rollBackStart(const FileEntry& entry, std::vector<unsigned char>& start) {
    // Only ever shrinks. With 32 bytes in `start`, a region of 5 bytes at offset 30 changes just
    // bytes 30 and 31.
    start.resize(static_cast<std::size_t>(std::min<std::uint64_t>(start.size(), entry.size)), 0);
    for (const Region& r : entry.regions) {
        for (std::size_t i = 0; i < r.bytes.size() && r.offset + i < start.size(); ++i)
            start[static_cast<std::size_t>(r.offset + i)] = r.bytes[i];
    }
}

Found inspect(FileIO& io, const std::string& tablePath,
              const std::vector<unsigned char>& tableBytes) {
    Found found;
    const std::string name =
        io.findCaseInsensitive(folderOf(tablePath), fileNameOf(pathFor(tablePath)));
    // Ten bytes are the least that hold the header length, read below from bytes 8 and 9.
    if (name.empty() || tableBytes.size() < 10)
        return found;
    const std::string journalPath = joinPath(folderOf(tablePath), name);
    FileIO::OpenResult result;
    std::string why;
    auto file = io.openToRead(journalPath, result, why);
    std::uint64_t size = 0;
    if (!file || !file->size(size))
        return found;
    found.path = journalPath;
    // Above 4 GiB the file is classed without being loaded into memory.
    if (size > (std::uint64_t{1} << 32)) {
        found.holds = Holds::Other;
        return found;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    std::size_t got = 0;
    if (!file->read(0, bytes.data(), bytes.size(), got)) {
        // An unreadable file is reported just like one that is not there: Nothing, with no path.
        found.path.clear();
        return found;
    }
    found.holds = classify(bytes.data(), got, found.journal);
    // The length is the table's own claim, so it is held to the bytes at hand before the hash runs
    // over them.
    const std::size_t headerLength =
        std::min<std::size_t>(get16(tableBytes.data() + 8), tableBytes.size());
    if (found.holds == Holds::Commit &&
        found.journal.fingerprint != fingerprint(tableBytes.data(), headerLength)) {
        found.holds = Holds::Other; // another table's: not for this one to play back
        found.journal = {};
    }
    return found;
}

std::optional<Journal> find(FileIO& io, const std::string& tablePath,
                            const std::vector<unsigned char>& tableBytes,
                            std::string& journalPath) {
    Found found = inspect(io, tablePath, tableBytes);
    // `journalPath` is left alone in this case, even if a file was found.
    if (found.holds != Holds::Commit)
        return std::nullopt;
    journalPath = found.path;
    return std::move(found.journal);
}

// The count is the journal's, not the one in the table's header, which the commit may already have
// changed.
std::string describe(const Journal& journal, const std::string& tablePath,
                     const std::string& journalPath) {
    return "A commit to " + tablePath + " was cut short; rolled back from its journal " +
           journalPath + ", the table holds " + std::to_string(journal.recordCount) +
           " records, as before it";
}

} // namespace corvanth::table::journal
