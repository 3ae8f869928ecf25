// Probe views: the two fixed conversions of stored rich text.
#include "PlainText.h"

#include <algorithm>
#include <array>
#include <utility>

#include <string.h>

namespace corvanth::views {

namespace {

using namespace std::string_view_literals;

// The document header that the knowledge base writes at the start of every rich text.
constexpr std::string_view kHeader =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
    "{\\f1\\froman\\fcharset2 SYMBOL;}}\r\n\\deflang1033\\pard\\plain\\f0 \\fs16"sv;

struct Replacement {
    std::string_view search;
    std::string_view replacement;
};

// Where `search` first occurs in `text` from `from` on, or npos. (The C library's search skips
// ahead where the string's own find tries every place that starts with the first character.)
std::string::size_type find(const std::string& text, std::string_view search,
                            std::string::size_type from) {
    if (from > text.size())
        return std::string::npos;
    const void* found =
        memmem(text.data() + from, text.size() - from, search.data(), search.size());
    return found
               ? static_cast<std::string::size_type>(static_cast<const char*>(found) - text.data())
               : std::string::npos;
}

// Every occurrence, left to right, without overlaps; the inserted text is not searched again.
void replaceAll(std::string& text, std::string_view search, std::string_view replacement) {
    std::string::size_type from = find(text, search, 0);
    if (from == std::string::npos)
        return;
    std::string out;
    out.reserve(text.size());
    std::string::size_type last = 0;
    while (from != std::string::npos) {
        out.append(text, last, from - last);
        out.append(replacement);
        last = from + search.size();
        from = find(text, search, last);
    }
    out.append(text, last, std::string::npos);
    text = std::move(out);
}

// The order matters: the paragraph codes with an indent before the bare one, the underline and
// italic runs before the plain run, every "\par" that is left after the line-start forms, the
// bold openings before the closing braces.
constexpr std::array<Replacement, 19> kPlainTextSteps{{
    {kHeader, ""},
    {"\r\n\\par \\pard \\fi-720\\li720", "\r\n"},
    {"\r\n\\par \\pard \\li1440", "\r\n"},
    {"\r\n\\par \\pard", "\r\n"},
    {" \\plain\\f0\\fs16\\ul ", ""},
    {" \\plain\\f0\\fs16\\i ", ""},
    {" \\plain\\f0\\fs16 ", ""},
    {"\\li720A", ""},
    {"\\li720B", ""},
    {"\\li720C", ""},
    {"\\li720D", ""},
    {"\\li720E", ""},
    {"\\li720F", ""},
    {"\\li720G", ""},
    {"\\li720H", ""},
    {"\\li720I", ""},
    {"\\par", "\r\n"},
    {"{\\b ", ""},
    {"}", ""},
}};

// Titles run on one line: the paragraph codes go together with the line break before them.
constexpr std::array<std::string_view, 9> kTitleDeletions{{
    kHeader,
    "\r\n\\par \\pard \\fi-720\\li720",
    "\r\n\\par \\pard \\li1440",
    "\r\n\\par \\pard",
    " \\plain\\f0\\fs16\\ul ",
    " \\plain\\f0\\fs16\\i ",
    " \\plain\\f0\\fs16 ",
    "{\\b ",
    "}",
}};

constexpr std::string::size_type kTitleLength = 95;

// How much shorter than the deletions over the whole text their result over a leading part can
// be correct. A deletion that runs over the end of the part is missed there, which leaves at
// most its length less one character of the part's result wrong, at the end; each later
// deletion can add as much again.
constexpr std::string::size_type kTitleSlack = [] {
    std::string::size_type slack = 0;
    for (auto deletion : kTitleDeletions)
        slack += deletion.size() - 1;
    return slack;
}();

} // namespace

std::string rtfClear(std::string_view text) {
    std::string out(text);
    for (const auto& step : kPlainTextSteps)
        replaceAll(out, step.search, step.replacement);
    return out;
}

std::string memberTitle(std::string_view citation) {
    // The title needs only the first characters of the deletions' result: they are taken from a
    // leading part of the citation, doubled until its result is long enough to be sure of them.
    std::string title;
    for (std::string::size_type part = 2 * (kTitleLength + kTitleSlack);; part *= 2) {
        title.assign(citation.substr(0, part));
        for (auto deletion : kTitleDeletions)
            replaceAll(title, deletion, "");
        if (part >= citation.size() || title.size() >= kTitleLength + kTitleSlack)
            break;
    }
    title.resize(std::min(title.size(), kTitleLength));
    const auto firstShown = title.find_first_not_of(' ');
    title.erase(0, firstShown == std::string::npos ? title.size() : firstShown);
    return title + " . . .";
}

} // namespace corvanth::views
