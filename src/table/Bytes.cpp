// Table engine: numeric text of fields and keys, shared by the format modules.
#include "Bytes.h"

#include <cmath>

namespace corvanth::table {

namespace {

// The digits of |value| rounded to `decimals`, as an integer; false when out of range.
bool scaled(double value, int decimals, unsigned long long& out) {
    // Indexed by `decimals`, so the range test below has to come before the lookup.
    static const double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    if (decimals < 0 || decimals > 18 || !std::isfinite(value))
        return false;
    double s = std::fabs(value) * powers[decimals];
    // Below 1e18 the rounded value fits the signed result of llround; this also bounds the digits
    // handed to writeFixed.
    if (s >= 1e18)
        return false;
    out = static_cast<unsigned long long>(std::llround(s));
    return true;
}

// Writes the fixed-point text of `digits` (scaled by 10^decimals) right-aligned into
// out[0, width), filling the left with `fill`; returns the first position used, or -1.
int writeFixed(unsigned long long digits, int width, int decimals, char fill, char* out) {
    int pos = width;
    int written = 0;
    do {
        if (decimals > 0 && written == decimals) {
            if (--pos < 0)
                return -1;
            out[pos] = '.';
        }
        if (--pos < 0)
            return -1;
        out[pos] = static_cast<char>('0' + digits % 10);
        digits /= 10;
        // Zero digits still count, so small values get their leading zeros: digits 5 with 2
        // decimals is written from the right as 5, 0, point, 0 and reads 0.05.
        ++written;
    } while (digits != 0 || written <= decimals);
    for (int i = 0; i < pos; ++i)
        out[i] = fill;
    return pos;
}

} // namespace

// Blank text is 0 with `ok` true; text with a stray character, a second point or no digit at all
// is 0 with `ok` false.
double parseAnyNumber(const char* text, std::size_t length, bool* ok) {
    std::size_t i = 0;
    while (i < length && text[i] == ' ')
        ++i;
    std::size_t end = length;
    while (end > i && text[end - 1] == ' ')
        --end;
    if (ok)
        *ok = true;
    if (i == end)
        return 0.0;
    bool negative = false;
    if (text[i] == '-' || text[i] == '+')
        negative = text[i++] == '-';
    // Whole numbers of up to 15 digits (most fields) are exact in an integer and in a double
    // alike.
    std::uint64_t digits = 0;
    // A separate index, so that when the quick scan stops at a point or after 15 digits, the
    // general loop below starts again from the first digit.
    std::size_t j = i;
    for (; j < end && j - i < 15 && text[j] >= '0' && text[j] <= '9'; ++j)
        digits = digits * 10 + static_cast<std::uint64_t>(text[j] - '0');
    if (j == end && j > i) {
        const auto v = static_cast<double>(digits);
        return negative ? -v : v;
    }
    double whole = 0.0;
    double fraction = 0.0;
    double scale = 1.0;
    bool point = false;
    bool anyDigit = false;
    for (; i < end; ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (point) {
                scale /= 10.0;
                fraction += (c - '0') * scale;
            } else {
                whole = whole * 10.0 + (c - '0');
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            if (ok)
                *ok = false;
            return 0.0;
        }
    }
    // Reached by a lone sign or point, such as "-" or ".".
    if (!anyDigit) {
        if (ok)
            *ok = false;
        return 0.0;
    }
    double v = whole + fraction;
    return negative ? -v : v;
}

bool formatNumber(double value, int width, int decimals, char* out) {
    unsigned long long digits = 0;
    if (width <= 0 || !scaled(value, decimals, digits))
        return false;
    // A value that rounds to zero gets no minus: -0.001 with 2 decimals is written as 0.00.
    bool negative = value < 0 && digits != 0;
    int pos = writeFixed(digits, width, decimals, ' ', out);
    // The minus needs a free place left of the digits, so -5 does not fit a width of 1.
    if (pos < 0 || (negative && pos == 0))
        return false;
    if (negative)
        out[pos - 1] = '-';
    return true;
}

bool formatKey(double value, int width, int decimals, char* out) {
    unsigned long long digits = 0;
    if (width <= 0 || !scaled(value, decimals, digits))
        return false;
    if (writeFixed(digits, width, decimals, '0', out) < 0)
        return false;
    // The mapping turns '0' (48) into 44 and '9' (57) into 35, so a larger magnitude gives smaller
    // bytes, and each mapped digit sorts below '0'. In width 3, -7 ends in byte 37 and -5 in byte
    // 39, which puts -7 first, and both come before 000. The point stays as it is, in the same
    // place for keys of one format.
    if (value < 0 && digits != 0) {
        for (int i = 0; i < width; ++i)
            if (out[i] >= '0' && out[i] <= '9')
                out[i] = static_cast<char>(92 - out[i]);
    }
    return true;
}

std::string damagedText(const std::string& file, std::uint64_t offset, const std::string& what) {
    return file + " is damaged at offset " + std::to_string(offset) + ": " + what;
}

} // namespace corvanth::table
