// Probe views: the two fixed conversions of stored rich text.
//
// rtfClear() turns the stored rich text of a citation, source or So What text into the plain
// text that leaves the system (clipboard, files): a fixed list of literal replacements applied
// one after another; it does not parse RTF, and any code not on the list passes through.
// memberTitle() makes the one-line title of a view member from its citation, with a shorter
// list of deletions, cut to 95 characters.
//
// Both work on the 8-bit text as stored; the codes they look for are ASCII.
#pragma once

#include <string>
#include <string_view>

namespace corvanth::views {

std::string rtfClear(std::string_view text);
std::string memberTitle(std::string_view citation);

} // namespace corvanth::views
