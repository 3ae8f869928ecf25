// Knowledge-base data: Windows-1252 conversion of the UTF-8 sources and the composition of the
// stored rich text. The RTF forms here are exactly those that the title making and the
// plain-text conversion remove again: one document header, a paragraph code per stored line,
// the three run codes with a blank at both ends, bold groups and the "\li720" letter codes.
#include "KbModel.h"

#include <cstdint>
#include <stdexcept>

namespace corvanth::kbdata {

namespace {

// Unicode characters of the Windows-1252 bytes 0x80 .. 0x9F (0 where the byte is unassigned).
constexpr char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Returns the byte for a character, or -1 when there is none. A tab gives -1 too, since CR and LF
// are the only control characters let through.
int cp1252Byte(char32_t c) {
    if (c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    // The position in the table gives the byte: U+2019 stands at index 18, so it becomes 0x80 + 18
    // = 0x92. Without the test for 0, a NUL character would match the first unassigned slot.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

// Writes four hex digits, or six above U+FFFF: a tab reads U+0009, and 0x1F600 reads U+01F600.
std::string describe(char32_t c) {
    static const char* hex = "0123456789ABCDEF";
    std::string s = "U+";
    for (int shift = (c > 0xFFFF ? 20 : 12); shift >= 0; shift -= 4)
        s += hex[(c >> shift) & 0xF];
    return s;
}

} // namespace

// Decodes one character per round, maps it with cp1252Byte() and stops at the first one refused.
// Each character yields one byte, so the result is never longer than the input.
std::optional<std::string> toCp1252(std::string_view utf8, std::string* bad) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The high bits of the lead byte tell how many continuation bytes follow; -1 marks a byte
        // that cannot begin a character.
        int extra = b < 0x80           ? 0
                    : (b >> 5) == 0x6  ? 1
                    : (b >> 4) == 0xE  ? 2
                    : (b >> 3) == 0x1E ? 3
                                       : -1;
        // The test for a negative count must come first, because the addition is unsigned. The
        // second test refuses a sequence cut off by the end of the text.
        if (extra < 0 || i + extra >= utf8.size()) {
            if (bad)
                *bad = "a byte that is not UTF-8";
            return std::nullopt;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three further bytes. The euro sign E2 82 AC starts as 2, grows to 0x82 and ends as
        // 0x20AC.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(utf8[i + k]);
            if ((cont & 0xC0) != 0x80) {
                if (bad)
                    *bad = "a byte that is not UTF-8";
                return std::nullopt;
            }
            c = (c << 6) | (cont & 0x3F);
        }
        i += 1 + extra;
        const int byte = cp1252Byte(c);
        if (byte < 0) {
            if (bad)
                *bad = c < 0x20 || (c >= 0x7F && c < 0xA0)
                           ? "the control character " + describe(c)
                           : "the character " + describe(c) + ", which has no Windows-1252 form";
            return std::nullopt;
        }
        out += static_cast<char>(byte);
    }
    return out;
}

// Walks the text once and turns the markup marks into codes; they have no escape, so a literal
// star, underscore or tilde cannot be written. An empty list gives the header and the closing
// brace alone.
std::string composeRtf(const std::vector<Paragraph>& paragraphs) {
    static const std::string kHeader =
        "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman"
        "\\fcharset2 SYMBOL;}}\r\n\\deflang1033\\pard\\plain\\f0 \\fs16";
    static const std::string kPlain = " \\plain\\f0\\fs16 ";
    static const std::string kItalic = " \\plain\\f0\\fs16\\i ";
    static const std::string kUnderline = " \\plain\\f0\\fs16\\ul ";

    std::string rtf = kHeader;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        const Paragraph& p = paragraphs[i];
        // Paragraph codes are written only from the second paragraph on, so the first has no place
        // for an indent.
        if (i == 0 && p.form != Paragraph::Form::Plain)
            throw std::invalid_argument("the first paragraph of a text cannot be indented");
        if (i > 0) {
            rtf += "\r\n\\par \\pard";
            switch (p.form) {
            case Paragraph::Form::Plain:
                break;
            case Paragraph::Form::Hanging:
                rtf += " \\fi-720\\li720";
                break;
            case Paragraph::Form::Indented:
                rtf += " \\li1440";
                break;
            case Paragraph::Form::Lettered:
                if (p.letter < 'A' || p.letter > 'I')
                    throw std::invalid_argument("a lettered paragraph takes a letter from A to I");
                // The letter follows the number directly: it ends the control word and is itself
                // the first visible character, as in "\li720A".
                rtf += "\\li720";
                rtf += p.letter;
                break;
            }
        }
        rtf += kPlain;
        char run = 0; // '_' or '~' while an italic or underlined run is open
        bool bold = false;
        for (char c : p.text) {
            if (c == '\\' || c == '{' || c == '}')
                throw std::invalid_argument(std::string("the character '") + c +
                                            "' is a rich-text code and cannot stand in a text");
            if (c == '\r' || c == '\n')
                throw std::invalid_argument("a line break inside a paragraph");
            if (c == '*') {
                // Bold is a group, so its closing brace brings back the formatting around it. "a
                // *b*" becomes "a {\b b}", and bold may stand inside an italic run.
                rtf += bold ? "}" : "{\\b ";
                bold = !bold;
            } else if (c == '_' || c == '~') {
                // A run code inside the bold group would lose its effect at the group's closing
                // brace.
                if (bold)
                    throw std::invalid_argument("an italic or underlined run cannot begin or end "
                                                "inside bold text");
                if (run == 0) {
                    rtf += c == '_' ? kItalic : kUnderline;
                    run = c;
                } else if (run == c) {
                    rtf += kPlain;
                    run = 0;
                } else {
                    throw std::invalid_argument("italic and underlined runs cannot overlap");
                }
            } else {
                rtf += c;
            }
        }
        // Runs end with their paragraph, so the next one starts from a known state.
        if (bold || run != 0)
            throw std::invalid_argument("a bold, italic or underlined run is not closed");
    }
    rtf += "}";
    return rtf;
}

// Has the form that the sample reader demands of its own BROWSER.STG: the section line first, then
// lines with an equals sign.
std::string defaultBrowserState() {
    return "[Browser/HTML]\nSearchAddress=https://duckduckgo.com/html/?q=\n";
}

} // namespace corvanth::kbdata
