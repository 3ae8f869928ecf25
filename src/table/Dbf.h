// Table engine, format module: the DBF data file (dBASE III). Owns the header layout, the
// field descriptors, the bytes of each field type in a record and the checks of all of them.
// It works on bytes in memory; the table object does the file I/O.
//
//   offset  size  header
//   0       1     version: 0x03, or 0x83 when the table has memo fields
//   1       3     date of last update: year - 1900, month, day
//   4       4     record count
//   8       2     header length = 32 + 32 * fields + 1
//   10      2     record length = 1 + the field lengths
//   12      17    zero
//   29      1     code page mark: 0x03 (Windows-1252) in the tables created here
//   30      2     zero
//   32      32*n  field descriptors: name (11, NUL-padded), type, 4 unused, length, decimals
//   32+32n  1     0x0D
//   then the records (a ' ' or '*' flag byte, then the fields packed), then 0x1A.
#pragma once

#include "Bytes.h"
#include "Table.h"
#include "Verify.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace corvanth::table::dbf {

constexpr unsigned char kEndOfFile = 0x1A;

struct Header {
    unsigned char version = 0x03;
    std::uint32_t recordCount = 0;
    std::uint32_t headerLength = 0;
    std::uint32_t recordLength = 0;
    std::vector<FieldSpec> fields;
    std::vector<std::uint32_t> offsets; // of each field inside a record (the flag is byte 0)
    bool hasMemoFields() const;
    std::uint64_t dataEnd() const {
        return headerLength + static_cast<std::uint64_t>(recordCount) * recordLength;
    }
};

// True when the bytes begin like a dBASE III table header.
bool looksLikeTable(const unsigned char* data, std::size_t size);

// Reads the header from the first `size` bytes of a file of `fileSize` bytes; false with the
// damage when the header is unsound or the file is too short for its records.
bool parseHeader(const unsigned char* data, std::size_t size, std::uint64_t fileSize,
                 Header& header, Damage& damage);

// What lies past the counted records of a file of `fileSize` bytes whose last byte is
// `lastByte`, other than the end-of-file byte: an append that did not reach its commit point.
// Empty when there is nothing, else one sentence naming the file.
std::string unfinishedAppendText(const Header& header, const std::string& file,
                                 std::uint64_t fileSize, unsigned char lastByte);

// Empty when the fields make a valid table, else what is wrong with them.
std::string checkFields(const std::vector<FieldSpec>& fields);

// The header bytes of a new table with these fields and no records.
std::vector<unsigned char> buildHeader(const std::vector<FieldSpec>& fields);

// Puts today's date and the record count into the first 8 bytes of a header.
void stampHeader(unsigned char* header, std::uint32_t recordCount);

// A plain append (no journal, see TableCommit.cpp) cut short after its new record count reached the
// disk but before its end-of-file mark moved: the first record past the old count still begins
// with the mark, every other record has its flag, and the file (whose last byte is `lastByte`)
// ends with the mark after the records. True when the records show that, with the record
// count before the append in `before`. `flagOf(n)` gives the flag byte of record n (1-based),
// asked in order.
bool cutAfterCount(const Header& header, const std::function<unsigned char(std::uint32_t)>& flagOf,
                   unsigned char lastByte, std::uint32_t& before);

// The same judgement with the flags handed over one at a time, in record order, for a pass
// that holds the records in blocks: next() is false once the flags have ruled the cut out (no
// more are needed), cut() gives the outcome after the last record.
class CutAfterCount {
public:
    bool next(unsigned char flag) {
        ++seen_;
        if (flag == kEndOfFile && marked_ == 0)
            marked_ = seen_;
        else if (flag != ' ' && flag != '*')
            ruledOut_ = true;
        return !ruledOut_;
    }
    bool cut(std::uint32_t& before) const {
        if (ruledOut_ || marked_ == 0)
            return false;
        before = marked_ - 1;
        return true;
    }

private:
    std::uint32_t seen_ = 0;
    std::uint32_t marked_ = 0;
    bool ruledOut_ = false;
};

// What the repair of such an append does, for messages.
std::string cutAppendText(const std::string& path, std::uint32_t before);

// A record with every field blank.
std::vector<unsigned char> blankRecord(const Header& header);

// The first memo block a memo field's text names; 0 for none. `ok` is false when the text
// is neither blank nor a block number.
std::uint32_t memoBlockAnyForm(const unsigned char* field, std::size_t length, bool& ok);
inline std::uint32_t memoBlock(const unsigned char* field, std::size_t length, bool& ok) {
    // The usual form, in the usual width of ten: two blanks, then eight blanks and digits.
    if (std::endian::native == std::endian::little && length == 10 && field[0] == ' ' &&
        field[1] == ' ') {
        std::uint64_t x;
        std::memcpy(&x, field + 2, sizeof x);
        if (std::uint64_t block = 0; detail::rightAlignedValue(x, block)) {
            ok = true;
            return static_cast<std::uint32_t>(block);
        }
    }
    return memoBlockAnyForm(field, length, ok);
}

// 'T', 't', 'Y' or 'y' (without a branch: the flags of a table are any mix).
inline bool isTrue(unsigned char c) {
    const unsigned lower = c | 0x20u;
    return (lower == 't') | (lower == 'y');
}

// Checks the flag bytes and the text of the N, L and M fields of `n` records from record
// `first` + 1 on, whose bytes start at `records`; collects the memo block of every memo field
// as (offset of the field in the file, block).
void verifyRecords(const Header& header, const unsigned char* records, std::uint32_t first,
                   std::uint32_t n, const std::string& file, std::vector<Problem>& problems,
                   std::vector<std::pair<std::uint64_t, std::uint32_t>>& memoRefs);

} // namespace corvanth::table::dbf
