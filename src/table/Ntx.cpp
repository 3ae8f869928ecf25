// Table engine, format module: NTX pages, the tree walk and the bulk build.
#include "Ntx.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>

namespace corvanth::table::ntx {

namespace {

// Reads, checks and builds index trees made of 1024-byte pages. parseHeader vets the header fields
// that the page arithmetic depends on, so it has to pass before readTree, which walks the tree in
// key order into a flat Keys list. Keys holds key bytes and record numbers in two parallel arrays
// and can be searched, edited and sorted in memory. buildTree turns such a sorted list into a
// complete new set of pages. Checks that fail report a Damage with the file offset of the trouble
// and return false.
constexpr int kMaxDepth = 32;

// The one order used throughout: key bytes as unsigned values, then the record number. Equal keys
// are therefore allowed and still have a fixed place: "AB" of record 3 comes before "AB" of record
// 7. Zero means the same key and the same record.
int compare(const char* a, std::uint32_t ra, const char* b, std::uint32_t rb, std::size_t n) {
    int c = std::memcmp(a, b, n);
    if (c != 0)
        return c;
    return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

// A page starts with a 2-byte key count and maxKeys + 1 item offsets of 2 bytes each; items begin
// behind them. With maxKeys 50 that is 2 + 2 * 51 = 104.
std::size_t itemBase(const Header& h) {
    return 2 + 2 * (static_cast<std::size_t>(h.maxKeys) + 1);
}

// State of one depth-first walk. It holds references, so the caller's objects must outlive it.
// `visited` has one flag per page of the file, and leafDepth stays -1 until the first leaf sets
// the depth that the others must match.
struct Walker {
    const ReadPage& read;
    std::uint64_t size;
    const Header& h;
    Keys& keys;
    TreeShape& shape;
    Damage& damage;
    std::vector<bool> visited;
    int leafDepth = -1;

    bool fail(std::uint64_t offset, std::string what) {
        damage = {offset, std::move(what)};
        return false;
    }

    // `from` is the offset where the pointer is stored, so damage is reported at the pointer and
    // not at its target. The range test comes first because it keeps the index into `visited` in
    // bounds. Page 0 is the header and is refused.
    bool checkPointer(std::uint64_t from, std::uint32_t page) {
        if (page < kPageSize || page % kPageSize != 0 || page + kPageSize > size)
            return fail(from, "the page pointer " + std::to_string(page) +
                                  " lies outside the file's pages");
        if (visited[page / kPageSize])
            return fail(from, "the page pointer " + std::to_string(page) +
                                  " leads back to a page already visited (a cycle)");
        return true;
    }

    // Goes down into child i before it takes key i, so keys arrive in ascending order over the
    // whole tree. On failure `keys` and `shape` hold what was gathered so far.
    bool walk(std::uint32_t pageOffset, std::uint64_t from, int depth) {
        if (!checkPointer(from, pageOffset))
            return false;
        if (depth > kMaxDepth)
            return fail(pageOffset,
                        "the tree is deeper than " + std::to_string(kMaxDepth) + " levels");
        // Marked before going deeper, so a descendant that points back here is caught, as is a
        // second parent of the same page.
        visited[pageOffset / kPageSize] = true;
        ++shape.pages;
        shape.firstPage = std::min<std::uint64_t>(shape.firstPage, pageOffset);
        shape.endPage = std::max<std::uint64_t>(shape.endPage, pageOffset + kPageSize);
        unsigned char page[kPageSize];
        if (!read(pageOffset, page))
            return fail(pageOffset, "the page cannot be read");
        const std::uint32_t n = get16(page);
        // This also bounds the loops below, which fill and read n + 1 entries of `items`.
        if (n > h.maxKeys)
            return fail(pageOffset, "the page holds " + std::to_string(n) +
                                        " keys, more than the maximum " +
                                        std::to_string(h.maxKeys));
        // Counted, not refused. The root is exempt, since a small tree may have only a few keys
        // there.
        if (depth > 0 && n < h.halfPage)
            ++shape.underfilledPages;
        const unsigned char* items[128]; // maxKeys + 1 <= 92 for the smallest item
        for (std::uint32_t i = 0; i <= n; ++i) {
            // Items are reached through the offset table, so they may lie in the page in any
            // order. The test leaves room for a full item, which covers the key bytes compared
            // later.
            std::uint32_t at = get16(page + 2 + 2 * std::size_t{i});
            if (at < itemBase(h) || at + h.itemSize > kPageSize)
                return fail(pageOffset + 2 + 2 * i,
                            "the item offset " + std::to_string(at) + " lies outside the page");
            items[i] = page + at;
        }
        // A zero child pointer in the first item marks a leaf; the loop below holds the other
        // items to the same answer.
        const bool leaf = get32(items[0]) == 0;
        if (leaf) {
            if (leafDepth < 0)
                leafDepth = depth;
            else if (leafDepth != depth)
                return fail(pageOffset, "leaves lie at different depths (" +
                                            std::to_string(leafDepth) + " and " +
                                            std::to_string(depth) + ")");
        }
        for (std::uint32_t i = 0; i <= n; ++i) {
            const std::uint32_t child = get32(items[i]);
            const std::uint64_t where = pageOffset + static_cast<std::uint64_t>(items[i] - page);
            if ((child == 0) != leaf)
                return fail(where, "a page mixes leaf and interior items");
            if (!leaf && !walk(child, where, depth + 1))
                return false;
            // The last item carries only a child pointer, for the keys above the page's last key;
            // it has no key of its own.
            if (i == n)
                break;
            const char* key = reinterpret_cast<const char*>(items[i] + 8);
            const std::uint32_t record = get32(items[i] + 4);
            // Comparing with the last key appended is enough, even across pages, because the walk
            // is in order. Equal keys pass if their record numbers rise; the same key and record
            // twice is refused.
            if (keys.size() > 0 && compare(keys.key(keys.size() - 1), keys.record(keys.size() - 1),
                                           key, record, h.keySize) >= 0)
                return fail(where,
                            "the key of record " + std::to_string(record) + " is out of order");
            keys.append(key, record);
        }
        return true;
    }
};

// One page of a tree under construction: its entries and, on interior pages, its children.
struct BuildPage {
    std::size_t first = 0; // entries first .. first + count - 1 when a leaf
    std::vector<std::size_t> entries;
    std::vector<std::size_t> children; // page numbers, entries.size() + 1 of them
};

// Plans the pages of a balanced tree by entry number only; buildTree turns the plan into bytes.
struct Builder {
    const Header& h;
    std::vector<BuildPage> pages;
    std::vector<std::uint64_t> capacity; // keys a subtree of height i + 1 can hold

    explicit Builder(const Header& header) : h(header) {
        std::uint64_t c = h.maxKeys;
        while (true) {
            capacity.push_back(c);
            if (c > (1ull << 40))
                break;
            // A page of maxKeys keys has maxKeys + 1 children. With maxKeys 50, height 1 holds 50
            // keys and height 2 holds 51 * 51 - 1 = 2600. The list ends with the first value above
            // 2^40.
            c = (c + 1) * (h.maxKeys + 1ull) - 1;
        }
    }

    // Builds the subtree of entries [first, first + n) with the given height; returns its page.
    std::size_t build(std::size_t first, std::size_t n, int height) {
        // Kept as a local until it is complete, since the recursive calls add to `pages` and may
        // move its storage.
        BuildPage page;
        if (height == 1) {
            for (std::size_t i = 0; i < n; ++i)
                page.entries.push_back(first + i);
        } else {
            const std::uint64_t below = capacity[static_cast<std::size_t>(height - 2)];
            // Rounds (n + 1) / (below + 1) up: each child takes up to `below` keys, and one key
            // stays in this page between neighbours. For n = 120 and below = 50 that is 171 / 51 =
            // 3 children.
            const std::size_t children = static_cast<std::size_t>((n + 1 + below) / (below + 1));
            const std::size_t inChildren = n - (children - 1);
            std::size_t at = first;
            for (std::size_t c = 0; c < children; ++c) {
                // Spreads the keys evenly, the first children taking one more each. In the same
                // example 118 keys go down as 40, 39 and 39, and entries 40 and 80 stay here as
                // separators.
                std::size_t m = inChildren / children + (c < inChildren % children ? 1 : 0);
                page.children.push_back(build(at, m, height - 1));
                at += m;
                if (c + 1 < children)
                    page.entries.push_back(at++);
            }
        }
        // Children are stored before their parent, so the root is the last page.
        pages.push_back(std::move(page));
        return pages.size() - 1;
    }
};

} // namespace

// The first position whose key and record are not below the given pair, or size() if there is
// none. The list must be sorted.
std::size_t Keys::lowerBound(const char* key, std::uint32_t record) const {
    std::size_t lo = 0;
    std::size_t hi = size();
    while (lo < hi) {
        std::size_t mid = (lo + hi) / 2;
        if (compare(this->key(mid), records_[mid], key, record, keySize_) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Does not look for the right place: `at` should come from lowerBound, or the order is lost. `key`
// must not point into this list's own bytes, as the insertion may move them.
void Keys::insert(std::size_t at, const char* key, std::uint32_t record) {
    bytes_.insert(bytes_.begin() + static_cast<std::ptrdiff_t>(at * keySize_), key, key + keySize_);
    records_.insert(records_.begin() + static_cast<std::ptrdiff_t>(at), record);
}

void Keys::erase(std::size_t at) {
    auto b = bytes_.begin() + static_cast<std::ptrdiff_t>(at * keySize_);
    bytes_.erase(b, b + static_cast<std::ptrdiff_t>(keySize_));
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(at));
}

// Adds at the end without checking the order; sort() puts it right afterwards.
void Keys::append(const char* key, std::uint32_t record) {
    bytes_.insert(bytes_.end(), key, key + keySize_);
    records_.push_back(record);
}

void Keys::reserve(std::size_t keys) {
    bytes_.reserve(keys * keySize_);
    records_.reserve(keys);
}

void Keys::clear() {
    bytes_.clear();
    records_.clear();
}

void Keys::sort() {
    const std::size_t n = size();
    // Sorts positions rather than keys, so the key bytes are moved just once, at the end.
    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    auto less = [this](std::uint32_t a, std::uint32_t b) {
        return compare(key(a), records_[a], key(b), records_[b], keySize_) < 0;
    };
    if (std::is_sorted(order.begin(), order.end(), less))
        return;
    // Looks for a neighbour that does not rise; finding none means the record numbers are strictly
    // ascending.
    if (std::adjacent_find(records_.begin(), records_.end(), std::greater_equal<>()) ==
        records_.end()) {
        // Appended in record order (as the keys of a table's records are): a stable sort by
        // the key bytes alone leaves equal keys in record order. A radix sort, from the last
        // byte to the first, passing over bytes that are the same in every key.
        std::vector<std::uint32_t> into(n);
        for (std::size_t b = keySize_; b-- > 0;) {
            // Counts are kept one slot higher, so that the running sum turns count[c] into the
            // first position for byte c. For the bytes B, A, B the start of A is 0 and that of B
            // is 1.
            std::size_t count[257] = {};
            for (std::uint32_t i : order)
                ++count[static_cast<unsigned char>(bytes_[i * keySize_ + b]) + 1];
            // One slot that holds all n keys means this byte is the same everywhere, and the pass
            // would change nothing.
            if (std::find(count + 1, count + 257, n) != count + 257)
                continue;
            for (std::size_t c = 1; c < 257; ++c)
                count[c] += count[c - 1];
            // Going through `order` from front to back keeps the pass stable, which the passes
            // over earlier bytes and the order among equal keys depend on.
            for (std::uint32_t i : order)
                into[count[static_cast<unsigned char>(bytes_[i * keySize_ + b])]++] = i;
            order.swap(into);
        }
    } else {
        std::sort(order.begin(), order.end(), less);
    }
    std::vector<char> bytes(bytes_.size());
    std::vector<std::uint32_t> records(n);
    for (std::size_t to = 0; to < n; ++to) {
        std::memcpy(bytes.data() + to * keySize_, key(order[to]), keySize_);
        records[to] = records_[order[to]];
    }
    bytes_.swap(bytes);
    records_.swap(records);
}

Header newHeader(const std::string& fieldName, int keySize, int keyDecimals) {
    Header h;
    h.keySize = static_cast<std::uint16_t>(keySize);
    h.keyDecimals = static_cast<std::uint16_t>(keyDecimals);
    h.itemSize = static_cast<std::uint16_t>(keySize + 8);
    // Each of the maxKeys + 1 items costs its own size plus 2 bytes of offset. For a key size of
    // 20 an item has 28 bytes: 1022 / 30 = 34, less one is 33, and rounding down to an even number
    // gives 32, with a half page of 16.
    std::size_t max = (kPageSize - 2) / (h.itemSize + 2u) - 1;
    h.maxKeys = static_cast<std::uint16_t>(max & ~std::size_t{1});
    h.halfPage = static_cast<std::uint16_t>(h.maxKeys / 2);
    h.keyExpression = fieldName;
    return h;
}

// A quick test on the first bytes. The mask lets bits 0 and 3 vary, so signatures 6, 7, 14 and 15
// pass. parseHeader does the thorough checks.
bool looksLikeIndex(const unsigned char* data, std::size_t size) {
    if (size < 22)
        return false;
    const std::uint16_t signature = get16(data);
    return (signature & ~0x09u) == 6 && get16(data + 12) == get16(data + 14) + 8u;
}

bool parseHeader(const unsigned char* image, std::size_t size, Header& h, Damage& damage) {
    auto fail = [&](std::uint64_t offset, std::string what) {
        damage = {offset, std::move(what)};
        return false;
    };
    if (size < kPageSize)
        return fail(0, "the file is shorter than an index header page (1024 bytes)");
    // `h` is overwritten from here on, so after a failure it may hold fields that did not pass.
    h = Header();
    h.signature = get16(image);
    if ((h.signature & ~0x09u) != 6)
        return fail(0, "the signature " + std::to_string(h.signature) + " is not an index's");
    h.version = get16(image + 2);
    h.root = get32(image + 4);
    h.freePage = get32(image + 8);
    h.itemSize = get16(image + 12);
    h.keySize = get16(image + 14);
    h.keyDecimals = get16(image + 16);
    h.maxKeys = get16(image + 18);
    h.halfPage = get16(image + 20);
    if (h.keySize == 0 || h.keySize > kMaxKeySize)
        return fail(14, "the key size " + std::to_string(h.keySize) + " is out of range");
    if (h.itemSize != h.keySize + 8u)
        return fail(12, "the item size " + std::to_string(h.itemSize) + " is not the key size + 8");
    // The walk and the item offsets rely on a full page fitting. With 18-byte items a maximum of
    // 50 needs 2 + 51 * 20 = 1022 bytes and passes; 51 would need 1042.
    if (h.maxKeys < 2 || 2 + (h.maxKeys + 1u) * (h.itemSize + 2u) > kPageSize)
        return fail(18, "the maximum of " + std::to_string(h.maxKeys) +
                            " keys per page does not fit a page");
    if (h.halfPage > h.maxKeys)
        return fail(20, "the half page " + std::to_string(h.halfPage) +
                            " exceeds the maximum keys per page");
    const char* expr = reinterpret_cast<const char*>(image + 22);
    // The field is bytes 22 to 277, directly before the unique flag at 278, so an expression has
    // at most 255 characters.
    const void* end = std::memchr(expr, 0, 256);
    if (!end)
        return fail(22, "the key expression is not NUL-terminated");
    h.keyExpression.assign(expr, static_cast<const char*>(end));
    h.unique = image[278] != 0;
    return true;
}

// The counterpart of parseHeader, with the same offsets; a change to one needs the same change in
// the other.
std::vector<unsigned char> headerBytes(const Header& h) {
    std::vector<unsigned char> page(kPageSize, 0);
    put16(page.data(), h.signature);
    put16(page.data() + 2, h.version);
    put32(page.data() + 4, h.root);
    put32(page.data() + 8, h.freePage);
    put16(page.data() + 12, h.itemSize);
    put16(page.data() + 14, h.keySize);
    put16(page.data() + 16, h.keyDecimals);
    put16(page.data() + 18, h.maxKeys);
    put16(page.data() + 20, h.halfPage);
    // At most 255 characters are copied, so byte 277 stays zero and ends the string.
    std::memcpy(page.data() + 22, h.keyExpression.data(),
                std::min<std::size_t>(255, h.keyExpression.size()));
    page[278] = h.unique ? 1 : 0;
    return page;
}

namespace {

// Captures the pointer, not the bytes: the image must outlive the returned function.
ReadPage fromMemory(const unsigned char* image, std::size_t size) {
    return [image, size](std::uint64_t offset, unsigned char* page) {
        if (offset + kPageSize > size)
            return false;
        std::memcpy(page, image + offset, kPageSize);
        return true;
    };
}

} // namespace

bool readTree(const ReadPage& read, std::uint64_t size, const Header& h, Keys& keys,
              TreeShape& shape, Damage& damage) {
    keys = Keys(h.keySize);
    shape = TreeShape();
    // Starts at the highest value so that the first page visited replaces it.
    shape.firstPage = UINT64_MAX;
    Walker w{read,
             size,
             h,
             keys,
             shape,
             damage,
             std::vector<bool>(static_cast<std::size_t>(size / kPageSize + 1)),
             -1};
    // The 4 is where the header stores the root pointer, so a bad root is reported there.
    if (!w.walk(h.root, 4, 0))
        return false;
    // Levels count from 0 in the walk, so a tree of a single leaf has depth 1.
    shape.depth = w.leafDepth + 1;
    return true;
}

bool readTree(const unsigned char* image, std::size_t size, const Header& h, Keys& keys,
              TreeShape& shape, Damage& damage) {
    return readTree(fromMemory(image, size), size, h, keys, shape, damage);
}

// Follows the chain of free pages: the first 4 bytes of each give the next one, and 0 ends it.
// `from` starts at 8, the place of the header's freePage, and then names the page whose pointer is
// being tested.
bool checkFreeList(const ReadPage& read, std::uint64_t size, const Header& h, Damage& damage) {
    std::vector<bool> seen(static_cast<std::size_t>(size / kPageSize + 1));
    std::uint64_t from = 8;
    unsigned char page[kPageSize];
    for (std::uint32_t at = h.freePage; at != 0; at = get32(page)) {
        if (at < kPageSize || at % kPageSize != 0 || at + kPageSize > size) {
            damage = {from, "the free-page pointer " + std::to_string(at) +
                                " lies outside the file's pages"};
            return false;
        }
        // Each page is accepted once at most, so the loop ends even on a chain that bites its own
        // tail.
        if (seen[at / kPageSize] || at == h.root) {
            damage = {from, "the free-page chain runs in a cycle or into the tree"};
            return false;
        }
        seen[at / kPageSize] = true;
        if (!read(at, page)) {
            damage = {at, "the page cannot be read"};
            return false;
        }
        from = at;
    }
    return true;
}

bool checkFreeList(const unsigned char* image, std::size_t size, const Header& h, Damage& damage) {
    return checkFreeList(fromMemory(image, size), size, h, damage);
}

// `keys` must be sorted and have the header's key size. `base` is the file offset the first
// returned page will have; the header page is not part of the result. `root` gets the root's file
// offset, which the caller has to put into the header, as `h` is not changed.
std::vector<unsigned char> buildTree(const Header& h, const Keys& keys, std::uint64_t base,
                                     std::uint32_t& root) {
    Builder b(h);
    int height = 1;
    // Picks the lowest height that holds all keys: with maxKeys 50, 2600 keys give height 2 and
    // 2601 give 3. No keys at all give height 1, a single empty leaf.
    while (b.capacity[static_cast<std::size_t>(height - 1)] < keys.size())
        ++height;
    const std::size_t rootPage = b.build(0, keys.size(), height);
    std::vector<unsigned char> out(b.pages.size() * kPageSize, 0);
    const std::size_t ib = itemBase(h);
    auto offsetOf = [&](std::size_t page) {
        return static_cast<std::uint32_t>(base + page * kPageSize);
    };
    for (std::size_t p = 0; p < b.pages.size(); ++p) {
        const BuildPage& bp = b.pages[p];
        unsigned char* page = out.data() + p * kPageSize;
        put16(page, static_cast<std::uint32_t>(bp.entries.size()));
        // All maxKeys + 1 offsets are written, also those of slots not in use.
        for (std::size_t i = 0; i <= h.maxKeys; ++i)
            put16(page + 2 + 2 * i, static_cast<std::uint32_t>(ib + i * h.itemSize));
        for (std::size_t i = 0; i <= bp.entries.size(); ++i) {
            unsigned char* item = page + ib + i * h.itemSize;
            // In a leaf the pointer keeps the zero from the buffer's fill, which is what the walk
            // takes as the mark of a leaf.
            if (!bp.children.empty())
                put32(item, offsetOf(bp.children[i]));
            if (i < bp.entries.size()) {
                put32(item + 4, keys.record(bp.entries[i]));
                std::memcpy(item + 8, keys.key(bp.entries[i]), h.keySize);
            } else if (!bp.children.empty()) {
                // Readers that look at the right-most item's key expect key text there.
                std::memset(item + 8, '0', h.keySize);
            }
        }
    }
    root = offsetOf(rootPage);
    return out;
}

} // namespace corvanth::table::ntx
