// Table engine, shared by the format modules: little-endian access to file images, the
// numeric text of N fields and NTX keys, and the one way a damaged file is described.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace corvanth::table {

inline std::uint16_t get16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t get32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void put16(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The number in an N field's text: blanks around it, an optional sign, digits and one point.
// Blank or unreadable text reads as 0; `ok` tells the two apart for the verifiers.
inline double parseNumber(const char* text, std::size_t length, bool* ok = nullptr);

// parseNumber for any text; parseNumber itself reads the usual form at once.
double parseAnyNumber(const char* text, std::size_t length, bool* ok);

namespace detail {

// Per byte of x: 0x80 where the byte is zero, else 0.
constexpr std::uint64_t zeroBytes(std::uint64_t x) {
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    return ~(((x & low7) + low7) | x) & ~low7;
}

// Eight bytes of text, the first lowest: true when they hold blanks and then digits (the form
// numbers are stored in).
inline bool isRightAligned(std::uint64_t x) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    const std::uint64_t blanks = zeroBytes(x ^ (0x20 * ones));
    const std::uint64_t digits = zeroBytes((x & (0xF0 * ones)) ^ (0x30 * ones)) &
                                 ~((((x & (0x0F * ones)) + 0x06 * ones) & (0x10 * ones)) << 3);
    const std::uint64_t blankMask = (blanks >> 7) * 0xFF;
    // Nothing but blanks and digits, and no blank after a digit.
    return (blanks | digits) == 0x80 * ones && (blankMask & (blankMask + 1)) == 0;
}

// The number of eight bytes in that form (anything, without a fault, for other bytes).
inline std::uint64_t rightAlignedWhole(std::uint64_t x) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    const std::uint64_t blanks = zeroBytes(x ^ (0x20 * ones));
    // Blanks become '0', then every byte the value of its digit, joined in pairs, fours, eight.
    x = (x | (blanks >> 3)) - 0x30 * ones;
    x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FFull;
    x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFFull;
    return (x * 10000 + (x >> 32)) & 0xFFFFFFFFull;
}

// Eight bytes of text, the first lowest, that hold blanks and then digits: their number; false
// for any other text.
inline bool rightAlignedValue(std::uint64_t x, std::uint64_t& value) {
    if (!isRightAligned(x))
        return false;
    value = rightAlignedWhole(x);
    return true;
}

// Text of 1 to 8 characters in that form, right-aligned in eight bytes with blanks before it.
inline bool parseRightAligned(const char* text, std::size_t length, std::uint64_t& value) {
    if constexpr (std::endian::native != std::endian::little)
        return false;
    std::uint64_t x = 0x2020202020202020ull;
    for (std::size_t i = 0; i < length; ++i)
        x = (x >> 8) | (static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << 56);
    return rightAlignedValue(x, value);
}

} // namespace detail

inline double parseNumber(const char* text, std::size_t length, bool* ok) {
    if (std::uint64_t whole = 0; length - 1 < 8 && detail::parseRightAligned(text, length, whole)) {
        if (ok)
            *ok = true;
        return static_cast<double>(whole);
    }
    return parseAnyNumber(text, length, ok);
}

// parseNumber for text whose 8 bytes up to its end may all be read (a field of a record that
// follows a table's header): the usual form of a short field is read in one load.
inline double parseNumberInRecord(const char* text, std::size_t length) {
    if constexpr (std::endian::native == std::endian::little) {
        if (length - 1 < 8) {
            std::uint64_t x;
            std::memcpy(&x, text + length - 8, sizeof x);
            const std::uint64_t before = length == 8 ? 0 : ~std::uint64_t{0} >> (8 * length);
            x = (x & ~before) | (0x2020202020202020ull & before); // blanks for what precedes
            if (std::uint64_t whole = 0; detail::rightAlignedValue(x, whole))
                return static_cast<double>(whole);
        }
    }
    return parseAnyNumber(text, length, nullptr);
}

// The number as an N field stores it: right-aligned in `width`, blank-padded, with exactly
// `decimals` digits after the point. False when it does not fit (nothing is written then).
bool formatNumber(double value, int width, int decimals, char* out);

// The NTX key of a number for a key of `width` and `decimals`: zero-filled text, negatives
// with their digits mapped so that byte order is numeric order. False when it does not fit.
bool formatKey(double value, int width, int decimals, char* out);

// Where a format module found a file unsound, and what is wrong there.
struct Damage {
    std::uint64_t offset = 0;
    std::string what;
};

// "<file> is damaged at offset <offset>: <what>"
std::string damagedText(const std::string& file, std::uint64_t offset, const std::string& what);

} // namespace corvanth::table
