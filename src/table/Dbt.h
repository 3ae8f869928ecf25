// Table engine, format module: the DBT memo file (dBASE III). Owns the block layout and the
// reading and checking of memo chains; like the other format modules it works on bytes.
//
//   block 0 (bytes 0-511)  bytes 0-3: the next free block (u32); byte 16: 0x03; rest zero
//   block n at n * 512      a memo: its text, then 0x1A 0x1A, running on over as many blocks
//                           as it needs; the rest of its last block is padding
//
// Blocks are never reused: a memo that is written again goes to new blocks at the end, and
// the record's memo field (the block number as text) is what makes the new text current.
#pragma once

#include "Bytes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanth::table::dbt {

constexpr std::size_t kBlockSize = 512;

// Block 0 of a new, empty memo file.
std::vector<unsigned char> newHeader();

// Block numbers are 32 bits: a memo file is at most this long.
constexpr std::uint64_t kMaxFileSize = (std::uint64_t{1} << 32) * kBlockSize;
// The longest memo text read: a chain that runs on further without its end mark is damaged.
constexpr std::size_t kMaxText = std::size_t{64} << 20;

// Checks block 0 (the first `size` bytes of a file of `fileSize` bytes) and gives the next
// free block.
bool parseHeader(const unsigned char* block0, std::size_t size, std::uint64_t fileSize,
                 std::uint32_t& nextFree, Damage& damage);

// Reads up to `size` bytes of the memo file from `offset` into `out` and gives how many; fewer
// only at the end of the file (or on a read that fails).
using ReadAt =
    std::function<std::size_t(std::uint64_t offset, unsigned char* out, std::size_t size)>;

// The text of the memo that starts at `block` in a memo file of `fileSize` bytes, read piece
// by piece; `text` may be null when only the chain is checked. False with the damage when the
// block lies outside the file or the memo has no end mark before the end of the file (or
// within kMaxText).
bool readMemo(const ReadAt& read, std::uint64_t fileSize, std::uint32_t block, std::string* text,
              Damage& damage);
// The same over a whole memo file in memory.
bool readMemo(const unsigned char* image, std::size_t size, std::uint32_t block, std::string& text,
              Damage& damage);

// Gives up to `size` bytes of the memo file from `offset` on, in place: `bytes` points at them
// until the next call, and the count is fewer only at the end of the file (or on a read that
// fails). For a reader that holds the bytes already, so that none are copied twice.
using ViewAt =
    std::function<std::size_t(std::uint64_t offset, std::size_t size, const unsigned char*& bytes)>;
// As readMemo above, the pieces asked for being the same.
bool readMemoInPlace(const ViewAt& view, std::uint64_t fileSize, std::uint32_t block,
                     std::string* text, Damage& damage);

// False when the text would come back cut: it holds the end mark 0x1A 0x1A, or ends with 0x1A.
bool canHold(std::string_view text);

// The bytes a memo occupies: its text, the end mark and the padding to whole blocks.
std::vector<unsigned char> memoBytes(std::string_view text);

} // namespace corvanth::table::dbt
