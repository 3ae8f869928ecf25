// Application frame: marker texts, text tests and the link-entry split.
#include "TextRules.h"

#include <cmath>
#include <cstdint>

namespace corvanth::app {

// Cleans, compares and converts stored table texts. The trimming here underlies the settings test
// and the address half of a link entry. Only the blank character counts as trailing, so tabs and
// line ends stay, and a text of blanks alone gives an empty string.
std::string trimRight(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string trim(std::string_view text) {
    const auto begin = text.find_first_not_of(' ');
    return begin == std::string_view::npos ? std::string() : trimRight(text.substr(begin));
}

bool textMatches(std::string_view text, std::string_view prefix) {
    // Without this case an empty prefix would match every text.
    if (prefix.empty())
        return text.empty();
    return text.substr(0, prefix.size()) == prefix;
}

bool settingMatches(std::string_view item, std::string_view marker) {
    return textMatches(trimRight(item), marker);
}

// A fraction after "." is read too: "-12.5x" gives -12.5.
double numericValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    double value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10)
            value += (text[i] - '0') * scale;
    }
    return negative ? -value : value;
}

std::uint16_t narrow16(double value) {
    // NaN and infinities have no whole part to convert, so they give 0.
    if (!std::isfinite(value))
        return 0;
    // Whole part, then modulo 2^16 as the 16-bit store does.
    const auto whole = static_cast<std::int64_t>(std::trunc(std::fmod(value, 65536.0)));
    // Wraps both ways: 65537 gives 1, and -1 gives 65535.
    return static_cast<std::uint16_t>(whole);
}

LinkParts splitLinkEntry(std::string_view entry) {
    // Positions as the entry format counts them: p is the 1-based position of "|", 0 when absent.
    const auto bar = entry.find('|');
    const std::size_t p = bar == std::string_view::npos ? 0 : bar + 1;
    LinkParts parts;
    if (p > 1)
        parts.description = std::string(entry.substr(0, p - 1));
    // For "ab | cd", p is 4 and from is 5, the "c"; without a bar, "xyz" gives "yz".
    const std::size_t from = p + 1; // 0-based index of position p + 2
    // An entry ending at its bar, such as "a|", puts from past the end, where substr would throw.
    if (from < entry.size())
        parts.address = trimRight(entry.substr(from));
    return parts;
}

} // namespace corvanth::app
