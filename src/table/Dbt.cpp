// Table engine, format module: DBT memo blocks.
#include "Dbt.h"

#include <cstring>

namespace corvanth::table::dbt {

namespace {
constexpr unsigned char kEnd = 0x1A;
}

std::vector<unsigned char> newHeader() {
    std::vector<unsigned char> h(kBlockSize, 0);
    put32(h.data(), 1);
    h[16] = 0x03;
    return h;
}

bool parseHeader(const unsigned char* image, std::size_t size, std::uint32_t& nextFree,
                 Damage& damage) {
    if (size < 4) {
        damage = {0, "the file is shorter than a memo file header"};
        return false;
    }
    nextFree = get32(image);
    if (nextFree == 0) {
        damage = {0, "the next free block is 0 (block 0 is the header)"};
        return false;
    }
    // Memo blocks are written before the header names the next free block, so it never lies
    // past the end of the file (the last block may be unpadded).
    const std::uint64_t blocks = (size + kBlockSize - 1) / kBlockSize;
    if (nextFree > blocks + 1) {
        damage = {0, "the next free block " + std::to_string(nextFree) +
                         " lies past the end of the file (" + std::to_string(size) + " bytes)"};
        return false;
    }
    return true;
}

bool readMemo(const unsigned char* image, std::size_t size, std::uint32_t block, std::string& text,
              Damage& damage) {
    const std::uint64_t start = static_cast<std::uint64_t>(block) * kBlockSize;
    if (block == 0 || start >= size) {
        damage = {start, "the memo block " + std::to_string(block) +
                             (block == 0 ? " is the header" : " lies past the end of the file")};
        return false;
    }
    const unsigned char* p = image + start;
    const unsigned char* end = image + size;
    const unsigned char* scan = p;
    while (true) {
        const void* hit = std::memchr(scan, kEnd, static_cast<std::size_t>(end - scan));
        if (!hit) {
            damage = {start, "the memo at block " + std::to_string(block) +
                                 " has no end mark before the end of the file"};
            return false;
        }
        const auto* mark = static_cast<const unsigned char*>(hit);
        if (mark + 1 < end && mark[1] == kEnd) {
            text.assign(reinterpret_cast<const char*>(p), static_cast<std::size_t>(mark - p));
            return true;
        }
        scan = mark + 1;
    }
}

bool canHold(std::string_view text) {
    const char end = static_cast<char>(kEnd);
    return text.find(std::string_view("\x1A\x1A")) == std::string_view::npos &&
           (text.empty() || text.back() != end);
}

std::vector<unsigned char> memoBytes(std::string_view text) {
    std::size_t used = text.size() + 2;
    std::vector<unsigned char> bytes((used + kBlockSize - 1) / kBlockSize * kBlockSize, 0);
    std::memcpy(bytes.data(), text.data(), text.size());
    bytes[text.size()] = kEnd;
    bytes[text.size() + 1] = kEnd;
    return bytes;
}

} // namespace corvanth::table::dbt
