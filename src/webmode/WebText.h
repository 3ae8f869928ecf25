// Web mode: the texts the web windows make and read: the link entry they store
// ("description | address" in a 256-character field), the probe-history line read back, and
// the web-history line. Text is 8-bit as the tables hold it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvanth::webmode {

inline constexpr std::size_t kLinkFieldWidth = 256; // BOOK_URL
inline constexpr std::string_view kLinkSeparator = " | ";
// What a description holds in place of a "|" of its own (the broken bar of Windows-1252), so
// that every reader splits the entry at the separator.
inline constexpr char kBrokenBar = '\xA6';
inline constexpr std::string_view kPlaceholder = "*** Cleared ***";
// The notice for a link whose address is too long for the field.
inline constexpr const char* kAddressTooLongText =
    "This web address is longer than a bookmark can hold (253 characters), so it was not added.";

// The entry stored for a link: both parts trimmed, a "|" in the description replaced by the
// broken bar, and the description shortened as far as the field needs so that the address is
// never cut. Empty when even the address alone does not fit.
std::optional<std::string> linkEntry(std::string_view description, std::string_view address);

// The term of a probe-history line: the text up to its first " |", with the blank before the
// "|" (the separator's) kept; empty when the line has no " |".
std::string probeTermOfLine(std::string_view line);

// A web-history row as the history window lists it: the description without trailing blanks,
// " | " and the date trimmed; and the address without trailing blanks.
struct WebHistoryLine {
    std::string line;
    std::string address;
};
WebHistoryLine webHistoryLine(std::string_view bookUrl, std::string_view when);

} // namespace corvanth::webmode
