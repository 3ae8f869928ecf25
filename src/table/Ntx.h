// Table engine, format module: the NTX index, a B-tree of fixed-size keys in 1024-byte pages.
// Owns the header and page layouts, the walk that reads a tree into sorted keys (checking it
// on the way), the bulk build that writes one, and the key order.
//
// Page 0, the header (all integers little-endian):
//   offset  size  meaning
//   0       2     signature 6 (0x01 ORed in: conditional index, 0x08: temporary index)
//   2       2     version, raised on every update
//   4       4     file offset of the root page
//   8       4     file offset of the first free page, 0 when none (free pages chain through
//                 their first 4 bytes)
//   12      2     item size = key size + 8
//   14      2     key size
//   16      2     key decimals
//   18      2     maximum keys per page
//   20      2     half page (the minimum fill of pages other than the root) = maximum / 2
//   22      256   key expression: the key field's name, upper case, NUL-terminated
//   278     1     unique flag (0)
//   the rest of the page is zero.
//
// Key page (at a multiple of 1024):
//   0       2     N, the keys on the page
//   2       2*(max+1)  byte offsets, from the page start, of the item slots in key order:
//                 entries 0..N-1 are the keys, entry N the extra right-most item
//   then          (max+1) item slots of item size each, in any physical order
// Item: u32 file offset of the left child page (0 on a leaf), u32 record number, key bytes.
// On an interior page item N carries only the right-most child. The in-order walk is child 0,
// key 0, child 1, ..., key N-1, child N; keys ascend as unsigned bytes, equal keys by record
// number; all leaves lie at one depth.
//
// A numeric key is the field's value as zero-filled text of the field's width and decimals
// (42 in N 4 is "0042"); a negative value has each digit d replaced by 92 - d, so that byte
// order is numeric order.
//
// Sizing: the maximum is the largest even number with 2 + (max + 1) * (item size + 2) <= 1024
// (72 for a key of 4 bytes).
#pragma once

#include "Bytes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace corvanth::table::ntx {

constexpr std::size_t kPageSize = 1024;
constexpr std::size_t kMaxKeySize = 250;

struct Header {
    std::uint16_t signature = 6;
    std::uint16_t version = 0;
    std::uint32_t root = 0;
    std::uint32_t freePage = 0;
    std::uint16_t itemSize = 0;
    std::uint16_t keySize = 0;
    std::uint16_t keyDecimals = 0;
    std::uint16_t maxKeys = 0;
    std::uint16_t halfPage = 0;
    std::string keyExpression;
    bool unique = false;
};

// The keys of an index in order, with the record number of each.
class Keys {
public:
    explicit Keys(std::size_t keySize = 0) : keySize_(keySize) {}
    std::size_t keySize() const { return keySize_; }
    std::size_t size() const { return records_.size(); }
    const char* key(std::size_t i) const { return bytes_.data() + i * keySize_; }
    std::uint32_t record(std::size_t i) const { return records_[i]; }
    // The first position whose (key, record) is not less than the one given.
    std::size_t lowerBound(const char* key, std::uint32_t record) const;
    void insert(std::size_t at, const char* key, std::uint32_t record);
    void erase(std::size_t at);
    void append(const char* key, std::uint32_t record);
    void reserve(std::size_t keys);
    void clear();
    // Sorts into index order (after appends in any order).
    void sort();
    bool operator==(const Keys&) const = default;

private:
    std::size_t keySize_;
    std::vector<char> bytes_;
    std::vector<std::uint32_t> records_;
};

// The header of a new index on a numeric field.
Header newHeader(const std::string& fieldName, int keySize, int keyDecimals);

bool looksLikeIndex(const unsigned char* data, std::size_t size);
bool parseHeader(const unsigned char* image, std::size_t size, Header& header, Damage& damage);
std::vector<unsigned char> headerBytes(const Header& header);

struct TreeShape {
    std::uint64_t firstPage = 0; // the extent of the pages the tree uses
    std::uint64_t endPage = 0;
    std::size_t pages = 0;
    std::size_t underfilledPages = 0; // pages other than the root below half-page keys
    int depth = 0;
};

// Page offsets are 32 bits: an index file is at most this long.
constexpr std::uint64_t kMaxFileSize = std::uint64_t{1} << 32;

// Reads the page at `offset` (kPageSize bytes, inside the file) into `page`; false when it
// cannot be read.
using ReadPage = std::function<bool(std::uint64_t offset, unsigned char* page)>;

// Reads the whole tree in order, page by page from a file of `size` bytes, checking page
// pointers (inside the file, on a page, no cycle), key counts, item offsets, leaf depth and key
// order.
bool readTree(const ReadPage& read, std::uint64_t size, const Header& header, Keys& keys,
              TreeShape& shape, Damage& damage);
bool readTree(const unsigned char* image, std::size_t size, const Header& header, Keys& keys,
              TreeShape& shape, Damage& damage);

// Follows the free-page chain, checking each pointer and that it ends.
bool checkFreeList(const ReadPage& read, std::uint64_t size, const Header& header, Damage& damage);
bool checkFreeList(const unsigned char* image, std::size_t size, const Header& header,
                   Damage& damage);

// The pages of a tree holding `keys`, to be stored from file offset `base` on (a multiple of
// the page size); gives the root's offset.
std::vector<unsigned char> buildTree(const Header& header, const Keys& keys, std::uint64_t base,
                                     std::uint32_t& root);

} // namespace corvanth::table::ntx
