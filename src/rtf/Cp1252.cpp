// Rich text layer, text at the edges: Windows-1252 <-> Unicode. Bytes 0x00-0x7F and 0xA0-0xFF
// are the same code points in both; only the 0x80-0x9F row needs a table.
#include "Cp1252.h"

#include <array>

namespace corvanth::rtf {
namespace {

constexpr char16_t kUndefined = 0xFFFD;

// 0x80..0x9F. The five holes of the code page (0x81, 0x8D, 0x8F, 0x90, 0x9D) have no character.
constexpr std::array<char16_t, 32> kHighRow = {
    0x20AC,     kUndefined, 0x201A, 0x0192, 0x201E, 0x2026,     0x2020, 0x2021,
    0x02C6,     0x2030,     0x0160, 0x2039, 0x0152, kUndefined, 0x017D, kUndefined,
    kUndefined, 0x2018,     0x2019, 0x201C, 0x201D, 0x2022,     0x2013, 0x2014,
    0x02DC,     0x2122,     0x0161, 0x203A, 0x0153, kUndefined, 0x017E, 0x0178,
};

char toByte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    if (c != kUndefined) {
        for (std::size_t i = 0; i < kHighRow.size(); ++i) {
            if (kHighRow[i] == c)
                return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

} // namespace

char16_t cp1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0)
        return kHighRow[byte - 0x80];
    return byte;
}

QString fromCp1252(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (char b : bytes)
        *out++ = QChar(cp1252ToUnicode(static_cast<unsigned char>(b)));
    return text;
}

std::string toCp1252(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A character outside the basic plane is one character to the user: one '?', not two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        bytes.push_back(toByte(c.unicode()));
    }
    return bytes;
}

} // namespace corvanth::rtf
