// Table engine, format module: DBT memo blocks.
#include "Dbt.h"

#include <algorithm>
#include <cstring>
#include <memory>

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

bool parseHeader(const unsigned char* block0, std::size_t size, std::uint64_t fileSize,
                 std::uint32_t& nextFree, Damage& damage) {
    if (size < 4 || fileSize < 4) {
        damage = {0, "the file is shorter than a memo file header"};
        return false;
    }
    if (fileSize > kMaxFileSize) {
        damage = {0, "the file (" + std::to_string(fileSize) +
                         " bytes) is larger than a memo file can be (" +
                         std::to_string(kMaxFileSize) + " bytes)"};
        return false;
    }
    nextFree = get32(block0);
    if (nextFree == 0) {
        damage = {0, "the next free block is 0 (block 0 is the header)"};
        return false;
    }
    // Memo blocks are written before the header names the next free block, so it never lies
    // past the end of the file (the last block may be unpadded).
    const std::uint64_t blocks = (fileSize + kBlockSize - 1) / kBlockSize;
    if (nextFree > blocks + 1) {
        damage = {0, "the next free block " + std::to_string(nextFree) +
                         " lies past the end of the file (" + std::to_string(fileSize) + " bytes)"};
        return false;
    }
    return true;
}

bool readMemoInPlace(const ViewAt& view, std::uint64_t fileSize, std::uint32_t block,
                     std::string* text, Damage& damage) {
    const std::uint64_t start = static_cast<std::uint64_t>(block) * kBlockSize;
    if (block == 0 || start >= fileSize) {
        damage = {start, "the memo block " + std::to_string(block) +
                             (block == 0 ? " is the header" : " lies past the end of the file")};
        return false;
    }
    if (text)
        text->clear();
    // Most memos are a few blocks long: the pieces asked for start small and grow to 64 KiB,
    // so a short memo costs one small read and a long one few reads.
    constexpr std::size_t kLargestPiece = std::size_t{64} * 1024;
    std::size_t pieceSize = 4 * kBlockSize;
    std::uint64_t at = start;
    std::uint64_t length = 0; // of the text before `at`
    bool endBefore = false;   // the byte before `at` is an end byte
    while (at < fileSize && length <= kMaxText) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(pieceSize, fileSize - at));
        pieceSize = std::min(pieceSize * 4, kLargestPiece);
        const unsigned char* piece = nullptr;
        const std::size_t got = std::min(view(at, want, piece), want);
        if (got == 0)
            break;
        // From one end byte to the next: the text ends where two follow each other.
        for (std::size_t i = 0; i < got;) {
            const void* found = std::memchr(piece + i, kEnd, got - i);
            if (!found) {
                endBefore = false;
                break;
            }
            const auto end =
                static_cast<std::size_t>(static_cast<const unsigned char*>(found) - piece);
            if (end != i)
                endBefore = false;
            if (endBefore) { // the text ends before the first of the two
                if (text) {
                    if (end == 0)
                        text->pop_back();
                    else
                        text->append(reinterpret_cast<const char*>(piece), end - 1);
                }
                return true;
            }
            endBefore = true;
            i = end + 1;
        }
        if (text)
            text->append(reinterpret_cast<const char*>(piece), got);
        length += got;
        at += got;
    }
    damage = {start, length > kMaxText ? "the memo at block " + std::to_string(block) +
                                             " runs on for more than " + std::to_string(kMaxText) +
                                             " bytes without its end mark"
                                       : "the memo at block " + std::to_string(block) +
                                             " has no end mark before the end of the file"};
    return false;
}

bool readMemo(const ReadAt& read, std::uint64_t fileSize, std::uint32_t block, std::string* text,
              Damage& damage) {
    // One buffer for the pieces, grown with them.
    std::unique_ptr<unsigned char[]> piece;
    std::size_t bufferSize = 0;
    const ViewAt view = [&](std::uint64_t offset, std::size_t size, const unsigned char*& bytes) {
        if (size > bufferSize) {
            piece = std::make_unique_for_overwrite<unsigned char[]>(size);
            bufferSize = size;
        }
        bytes = piece.get();
        return read(offset, piece.get(), size);
    };
    return readMemoInPlace(view, fileSize, block, text, damage);
}

bool readMemo(const unsigned char* image, std::size_t size, std::uint32_t block, std::string& text,
              Damage& damage) {
    const ViewAt inMemory = [&](std::uint64_t offset, std::size_t n, const unsigned char*& bytes) {
        bytes = image + std::min<std::uint64_t>(offset, size);
        return offset >= size ? 0 : std::min<std::size_t>(n, size - offset);
    };
    return readMemoInPlace(inMemory, size, block, &text, damage);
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
