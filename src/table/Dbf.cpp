// Table engine, format module: the DBF header, records and their checks.
#include "Dbf.h"

#include "Bytes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace corvanth::table::dbf {

namespace {

constexpr std::size_t kDescriptor = 32;
constexpr unsigned char kHeaderEnd = 0x0D;
// The language driver mark of byte 29 for text in Windows-1252.
constexpr unsigned char kCodePageWindows1252 = 0x03;

// The cast to unsigned char matters: toupper is undefined for negative values, which bytes from
// 0x80 up become where char is signed.
std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Empty when the field's type, length and decimals are sound.
std::string checkField(const FieldSpec& f) {
    const std::string n = "field " + f.name;
    switch (f.type) {
    case FieldType::Character:
        if (f.length < 1 || f.length > 0xFFFF)
            return n + " is character with length " + std::to_string(f.length);
        break;
    case FieldType::Numeric:
        if (f.length < 1 || f.length > 20)
            return n + " is numeric with length " + std::to_string(f.length) + " (1 to 20 allowed)";
        // A point and one digit before it must fit as well: length 5 allows 3 decimals, as in
        // 9.999, but not 4.
        if (f.decimals < 0 || (f.decimals > 0 && f.decimals > f.length - 2))
            return n + " has " + std::to_string(f.decimals) + " decimals for length " +
                   std::to_string(f.length);
        // Returns here because the test after the switch refuses decimals for the other types.
        return {};
    case FieldType::Logical:
        if (f.length != 1)
            return n + " is logical with length " + std::to_string(f.length) + " (1 expected)";
        break;
    case FieldType::Date:
        if (f.length != 8)
            return n + " is a date with length " + std::to_string(f.length) + " (8 expected)";
        break;
    case FieldType::Memo:
        if (f.length != 10)
            return n + " is a memo with length " + std::to_string(f.length) + " (10 expected)";
        break;
    // parseHeader casts the raw type byte to FieldType, so values outside the enumeration do
    // arrive here.
    default:
        return n + " has the unknown type '" + std::string(1, static_cast<char>(f.type)) + "'";
    }
    if (f.decimals != 0)
        return n + " has decimals but is not numeric";
    return {};
}

// The 10 character limit leaves room for a zero byte in the 11 byte name slot of a descriptor.
// Blanks, control characters and bytes from 0x7F up are refused.
bool validName(const std::string& name) {
    if (name.empty() || name.size() > 10)
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return c > ' ' && static_cast<unsigned char>(c) < 0x7F; });
}

} // namespace

bool Header::hasMemoFields() const {
    return std::any_of(fields.begin(), fields.end(),
                       [](const FieldSpec& f) { return f.type == FieldType::Memo; });
}

bool looksLikeTable(const unsigned char* data, std::size_t size) {
    if (size < 32 || (data[0] != 0x03 && data[0] != 0x83))
        return false;
    std::uint32_t headerLength = get16(data + 8);
    std::uint32_t recordLength = get16(data + 10);
    // 65 is the fixed 32 bytes, one 32 byte descriptor and the end mark; 2 is the flag byte and a
    // field of one byte. This is a quick test of the first bytes, while parseHeader checks the
    // whole header.
    return headerLength >= 65 && recordLength >= 2;
}

// `data` holds the first `size` bytes of a file of `fileSize` bytes and must include the whole
// header. On false, `damage` tells where and why, and `h` may be partly filled, so it must not be
// used. On true, the field offsets and the record length agree, which the record functions below
// rely on.
bool parseHeader(const unsigned char* data, std::size_t size, std::uint64_t fileSize, Header& h,
                 Damage& damage) {
    auto fail = [&](std::uint64_t offset, std::string what) {
        damage = {offset, std::move(what)};
        return false;
    };
    if (size < 32)
        return fail(0, "the file is shorter than a table header (32 bytes)");
    // Clears fields and offsets of an earlier use, since the loop below appends to them.
    h = Header();
    h.version = data[0];
    if (h.version != 0x03 && h.version != 0x83) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", h.version);
        return fail(0,
                    std::string("the version byte ") + hex + " is not that of a dBASE III table");
    }
    h.recordCount = get32(data + 4);
    h.headerLength = get16(data + 8);
    h.recordLength = get16(data + 10);
    if (h.headerLength < 65)
        return fail(8, "the header length " + std::to_string(h.headerLength) +
                           " is too small for one field");
    // Both limits count: the first compares with the real file, the second keeps the descriptor
    // loop inside the bytes at hand.
    if (h.headerLength > fileSize || h.headerLength > size)
        return fail(8, "the header length " + std::to_string(h.headerLength) +
                           " runs past the end of the file (" + std::to_string(fileSize) +
                           " bytes)");
    std::uint32_t pos = 32;
    // Starts at 1 because byte 0 of a record is its deletion flag.
    std::uint32_t sum = 1;
    while (true) {
        if (pos >= h.headerLength)
            return fail(pos, "the field descriptors have no end mark (0x0D) within the header");
        if (data[pos] == kHeaderEnd)
            break;
        // A whole descriptor must lie within the header before its bytes are read.
        if (pos + kDescriptor > h.headerLength)
            return fail(pos, "the field descriptors have no end mark (0x0D) within the header");
        const unsigned char* d = data + pos;
        std::size_t nameLength = 0;
        // A name with no zero byte in its 11 bytes comes out 11 long and is then refused by
        // validName.
        while (nameLength < 11 && d[nameLength] != 0)
            ++nameLength;
        FieldSpec f;
        // Upper case makes the duplicate test below ignore case.
        f.name = upper(std::string(reinterpret_cast<const char*>(d), nameLength));
        f.type = static_cast<FieldType>(d[11]);
        f.length = d[16];
        f.decimals = d[17];
        if (f.type == FieldType::Character) {
            // Text fields longer than 255 keep the high byte of their length in the
            // decimals byte.
            f.length += 256 * f.decimals;
            // The byte is part of the length by now (44 with a high byte of 1 gives 300), and
            // checkField would refuse it as decimals of a text field.
            f.decimals = 0;
        }
        if (!validName(f.name))
            return fail(pos, "field " + std::to_string(h.fields.size() + 1) + " has no valid name");
        for (const FieldSpec& other : h.fields)
            if (other.name == f.name)
                return fail(pos, "the field name " + f.name + " appears twice");
        if (std::string bad = checkField(f); !bad.empty())
            return fail(pos + 11, bad);
        // The offset is taken before the length is added: fields of 10 and 8 bytes get offsets 1
        // and 11, and the sum ends at 19.
        h.offsets.push_back(sum);
        sum += static_cast<std::uint32_t>(f.length);
        h.fields.push_back(std::move(f));
        pos += kDescriptor;
    }
    if (h.fields.empty())
        return fail(32, "the table has no fields");
    // Records are stepped through by recordLength but read at offsets from the descriptors, so a
    // mismatch would make fields reach into the next record.
    if (h.recordLength != sum)
        return fail(10, "the record length " + std::to_string(h.recordLength) +
                            " disagrees with the fields, which need " + std::to_string(sum));
    if (fileSize < h.dataEnd()) {
        // The earlier checks make this sound: the header fits the file, and recordLength equals a
        // sum above zero. With a header of 97 bytes, records of 20 and a file of 150, 2 records
        // are whole and the damage is placed at 137.
        std::uint64_t whole = (fileSize - h.headerLength) / h.recordLength;
        return fail(h.headerLength + whole * h.recordLength,
                    "the header gives " + std::to_string(h.recordCount) + " records of " +
                        std::to_string(h.recordLength) + " bytes, but the file ends after " +
                        std::to_string(whole) + " of them");
    }
    return true;
}

// Empty text means nothing but an optional end mark follows the counted records. Needs a header
// accepted by parseHeader, as it divides by recordLength.
std::string unfinishedAppendText(const Header& h, const std::string& file, std::uint64_t fileSize,
                                 unsigned char lastByte) {
    const std::uint64_t end = h.dataEnd();
    if (fileSize <= end)
        return {};
    std::uint64_t rest = fileSize - end;
    // The end mark is not record data; without this a properly closed table would be reported as
    // holding one stray byte.
    if (lastByte == kEndOfFile)
        --rest;
    if (rest == 0)
        return {};
    const std::uint64_t whole = rest / h.recordLength;
    // With records of 20 bytes, a rest of 45 is described as 2 whole records and 5 bytes of a
    // record.
    const std::uint64_t part = rest % h.recordLength;
    std::string what;
    if (whole > 0)
        what = std::to_string(whole) + (whole == 1 ? " whole record" : " whole records");
    if (part > 0)
        what += (what.empty() ? "" : " and ") + std::to_string(part) + " bytes of a record";
    return file + " holds " + what + " past its record count of " + std::to_string(h.recordCount) +
           ", left by an append that did not finish";
}

// Applies to a field list the rules parseHeader applies to a file, plus the limits on the number
// of fields and the record size. Returns the first objection, or empty text when the list can be
// used.
std::string checkFields(const std::vector<FieldSpec>& fields) {
    if (fields.empty())
        return "a table needs at least one field";
    if (fields.size() > 255)
        return "a table has at most 255 fields";
    std::uint32_t sum = 1;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldSpec& f = fields[i];
        if (!validName(f.name))
            return "the field name \"" + f.name + "\" is not 1 to 10 printable ASCII characters";
        // Names are compared in upper case because buildHeader stores them that way; "Name" and
        // "NAME" would become the same field.
        for (std::size_t j = 0; j < i; ++j)
            if (upper(fields[j].name) == upper(f.name))
                return "the field name " + f.name + " appears twice";
        if (std::string bad = checkField(f); !bad.empty())
            return bad;
        sum += static_cast<std::uint32_t>(f.length);
    }
    // Testing after the loop is enough: 255 fields of at most 65535 bytes cannot overflow 32 bits.
    // The limit itself comes from the two bytes the header has for the record length.
    if (sum > 0xFFFF)
        return "the record would be longer than 65535 bytes";
    return {};
}

// The fields must have passed checkFields: names are copied without a length test, and lengths are
// cut to the bytes the format has for them. The result describes a table of zero records.
std::vector<unsigned char> buildHeader(const std::vector<FieldSpec>& fields) {
    const std::size_t length = 32 + kDescriptor * fields.size() + 1;
    std::vector<unsigned char> h(length, 0);
    bool memo = std::any_of(fields.begin(), fields.end(),
                            [](const FieldSpec& f) { return f.type == FieldType::Memo; });
    h[0] = memo ? 0x83 : 0x03;
    std::uint32_t recordLength = 1;
    for (const FieldSpec& f : fields)
        recordLength += static_cast<std::uint32_t>(f.length);
    // Fills bytes 1 to 7, the date and a record count of 0.
    stampHeader(h.data(), 0);
    put16(h.data() + 8, static_cast<std::uint32_t>(length));
    put16(h.data() + 10, recordLength);
    std::uint32_t offset = 1;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        unsigned char* d = h.data() + 32 + kDescriptor * i;
        std::string name = upper(fields[i].name);
        // The buffer starts zeroed, so a name of up to 10 characters is followed by the zero byte
        // parseHeader looks for.
        std::memcpy(d, name.data(), name.size());
        d[11] = static_cast<unsigned char>(fields[i].type);
        put32(d + 12, offset); // some readers like the field's place in the record here
        d[16] = static_cast<unsigned char>(fields[i].length & 0xFF);
        // The reverse of the split length in parseHeader: a text field of 300 is stored as 44 here
        // above and 1 in this byte.
        d[17] = static_cast<unsigned char>(
            fields[i].type == FieldType::Character ? fields[i].length >> 8 : fields[i].decimals);
        offset += static_cast<std::uint32_t>(fields[i].length);
    }
    h[29] = kCodePageWindows1252;
    h[length - 1] = kHeaderEnd;
    return h;
}

// Feeds the flag bytes of the counted records, numbered from 1, in order to the check, and stops
// at the first one it turns down. When the file does not end in the end mark the answer is false
// before any flag is fetched.
bool cutAfterCount(const Header& header, const std::function<unsigned char(std::uint32_t)>& flagOf,
                   unsigned char lastByte, std::uint32_t& before) {
    if (lastByte != kEndOfFile)
        return false;
    CutAfterCount check;
    for (std::uint32_t n = 1; n <= header.recordCount; ++n)
        if (!check.next(flagOf(n)))
            return false;
    return check.cut(before);
}

// Builds the message only; it changes nothing in the table.
std::string cutAppendText(const std::string& path, std::uint32_t before) {
    return "An append to " + path +
           " was cut short after its record count was written; rolled back, the table holds " +
           std::to_string(before) + " records, as before it";
}

// Writes bytes 1 to 7 of the header in place and leaves the others alone, so it serves new and
// existing headers alike. The date is the local one.
void stampHeader(unsigned char* header, std::uint32_t recordCount) {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    // tm_year counts from 1900, so 2024 is stored as 124; the clamp keeps the value within one
    // byte.
    header[1] = static_cast<unsigned char>(std::clamp(parts.tm_year, 0, 255));
    // tm_mon runs from 0 to 11, the stored month from 1 to 12.
    header[2] = static_cast<unsigned char>(parts.tm_mon + 1);
    header[3] = static_cast<unsigned char>(parts.tm_mday);
    put32(header + 4, recordCount);
}

// Blanks suit each part of a record: the flag byte reads as active, a numeric field as 0, a
// logical as unset and a memo field as block 0.
std::vector<unsigned char> blankRecord(const Header& header) {
    return std::vector<unsigned char>(header.recordLength, ' ');
}

// A blank field gives block 0 with `ok` true, while unreadable text gives 0 with `ok` false, so
// callers must look at `ok` to tell them apart.
std::uint32_t memoBlockAnyForm(const unsigned char* field, std::size_t length, bool& ok) {
    ok = true;
    // The usual form: blanks, then up to eight digits that end the field.
    if (length >= 8) {
        std::uint64_t x;
        // Copied rather than read through a pointer, as a field can start at any address.
        std::memcpy(&x, field + length - 8, sizeof x);
        // The bit tricks expect the first character in the lowest byte, hence the byte order test.
        // Characters before the last eight must be blank, or a block number of nine or ten digits
        // would lose its leading ones; such numbers take the loop below.
        if (std::endian::native == std::endian::little && detail::isRightAligned(x) &&
            std::all_of(field, field + length - 8, [](unsigned char c) { return c == ' '; }))
            return static_cast<std::uint32_t>(detail::rightAlignedWhole(x));
    }
    std::uint64_t block = 0;
    std::size_t i = 0;
    while (i < length && field[i] == ' ')
        ++i;
    std::size_t end = length;
    // Zero bytes are accepted as padding after the number, though not before it.
    while (end > i && (field[end - 1] == ' ' || field[end - 1] == 0))
        --end;
    for (; i < end; ++i) {
        // The limit is 429496729, tested before multiplying, so `block` cannot wrap however long
        // the field is.
        if (field[i] < '0' || field[i] > '9' || block > 0xFFFFFFFFull / 10) {
            ok = false;
            return 0;
        }
        block = block * 10 + (field[i] - '0');
    }
    // The test in the loop still lets 429496729 take one more digit: 4294967299 passes there and
    // is caught here, as the largest 32-bit number is 4294967295.
    if (block > 0xFFFFFFFFull) {
        ok = false;
        return 0;
    }
    return static_cast<std::uint32_t>(block);
}

// `records` points at record `first`, counted from 0, and must hold `n` whole records. `h` must
// come from a successful parseHeader, since its offsets are used unchecked. Findings are appended
// to both lists, so a table can be checked in several portions.
void verifyRecords(const Header& h, const unsigned char* records, std::uint32_t first,
                   std::uint32_t n, const std::string& file, std::vector<Problem>& problems,
                   std::vector<std::pair<std::uint64_t, std::uint32_t>>& memoRefs) {
    constexpr std::size_t kMaxReported = 20; // one damaged table must not flood the report
    auto report = [&](std::uint64_t offset, std::string what) {
        // The limit counts what the list already holds, including problems from earlier calls.
        // Memo references are still collected once it is reached.
        if (problems.size() < kMaxReported)
            problems.push_back({file, offset, std::move(what)});
    };
    for (std::uint32_t r = first; r < first + n; ++r) {
        // Offsets are places in the file, while `rec` is relative to the portion passed in. With a
        // header of 97 bytes and records of 20, r = 3 starts at 157 and is reported as record 4.
        // The product is widened to 64 bits so that large tables do not wrap.
        const std::uint64_t base = h.headerLength + static_cast<std::uint64_t>(r) * h.recordLength;
        const unsigned char* rec = records + static_cast<std::uint64_t>(r - first) * h.recordLength;
        const std::string which = "record " + std::to_string(r + 1);
        if (rec[0] != ' ' && rec[0] != '*')
            report(base, which + " has the flag byte " + std::to_string(rec[0]) +
                             " (neither active nor deleted)");
        for (std::size_t f = 0; f < h.fields.size(); ++f) {
            const FieldSpec& spec = h.fields[f];
            const unsigned char* p = rec + h.offsets[f];
            const std::uint64_t at = base + h.offsets[f];
            bool ok = true;
            switch (spec.type) {
            case FieldType::Numeric:
                // The value is dropped, as just `ok` matters here; a blank field counts as a
                // number.
                parseNumber(reinterpret_cast<const char*>(p), spec.length, &ok);
                if (!ok)
                    report(at, which + ", field " + spec.name + " does not hold a number");
                break;
            case FieldType::Logical:
                // strchr also matches the zero byte that ends its string, so a zero in the field
                // needs its own test.
                if (!std::strchr("TtYyFfNn? ", p[0]) || p[0] == 0)
                    report(at, which + ", field " + spec.name + " does not hold a logical");
                break;
            case FieldType::Memo: {
                // Block 0 stands for a field without a memo and is not collected. Other blocks are
                // kept with the file offset of their field, so that a later complaint about the
                // block can point back to it.
                std::uint32_t block = memoBlock(p, spec.length, ok);
                if (!ok)
                    report(at, which + ", field " + spec.name + " does not hold a memo block");
                else if (block != 0)
                    memoRefs.emplace_back(at, block);
                break;
            }
            // Character and date fields are accepted with whatever bytes they hold.
            default:
                break;
            }
        }
    }
}

} // namespace corvanth::table::dbf
