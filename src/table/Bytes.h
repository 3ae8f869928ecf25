// Table engine, shared by the format modules: little-endian access to file images, the
// numeric text of N fields and NTX keys, and the one way a damaged file is described.
#pragma once

#include <cstddef>
#include <cstdint>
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
double parseNumber(const char* text, std::size_t length, bool* ok = nullptr);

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
