// Application frame: the three marker texts that the settings table carries, the text tests
// that settings items, "Reserved" entries and list searches are made with, and the split of a
// stored link entry.
//
// Markers: item 2 of the settings asks for an index rebuild with IndexRebuildMarker and holds
// IndexBuiltMarker afterwards; item 5 holds WelcomeMarker once the user has continued past the
// welcome window. None of the three begins with another, so no marker can be taken for another
// by the prefix test below.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvanth::app {

inline constexpr std::string_view WelcomeMarker = "WELCOMED TO CORVANTH";
inline constexpr std::string_view IndexRebuildMarker = "REBUILD INDEXES";
inline constexpr std::string_view IndexBuiltMarker = "INDEXES BUILT";

// The title of the notice that follows every copy to the clipboard; its text is a single blank.
inline constexpr std::string_view kClipboardNoticeTitle = "Contents copied to the Clipboard.";

// The text without its trailing blanks.
std::string trimRight(std::string_view text);
// The text without its leading and trailing blanks.
std::string trim(std::string_view text);

// The system's text match: true when `text` begins with `prefix`; the prefix's length decides,
// trailing blanks count, letters compare as they are. An empty prefix matches only an empty text.
bool textMatches(std::string_view text, std::string_view prefix);

// A settings item against a marker (or "Reserved"): the item's trailing blanks are removed first.
bool settingMatches(std::string_view item, std::string_view marker);

// The numeric value of a text as the system reads numbers typed into texts: leading blanks
// skipped, an optional sign, digits up to the first character that is not one; 0 when there
// are none.
double numericValue(std::string_view text);

// Probe-term numbers, row keys, element and metaphor numbers are held in 16 bits; a larger or
// negative value wraps.
std::uint16_t narrow16(double value);

// A link entry ("description | address") split at its first "|": the description is the text
// before it, as stored; the address begins two characters after it, without trailing blanks.
// An entry without "|" gives an empty description and the text from its second character on.
struct LinkParts {
    std::string description;
    std::string address;
};
LinkParts splitLinkEntry(std::string_view entry);

} // namespace corvanth::app
