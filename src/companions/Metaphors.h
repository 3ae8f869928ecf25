// View companions: what the metaphor window and its So What window show and copy. Both read the
// family's MetaphorText ({citation, source}) and MetaphorSoWhat, which the page's metaphor button
// filled before it opened the metaphor window.
#pragma once

#include "SoWhat.h"
#include "app/ProgramState.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace corvanth::companions {

inline constexpr std::string_view kMetaphorStatus =
    "An influential, even dominating thinking process";
inline constexpr std::string_view kMetaphorSoWhatStatus =
    "Observations on the broader context of this metaphor / mode";

// The family's MetaphorText: the citation and source of the metaphor or mode last opened, or
// nothing when the last press of a metaphor button found no source and left it empty.
const std::pair<std::string, std::string>* metaphorText(app::Family family);

// What the metaphor So What window shows: the family's MetaphorSoWhat, without a title.
SoWhatContent metaphorSoWhat(app::Family family);

// The text To ClipBoard copies at this moment: citation, CR LF, source, as plain text; nothing
// when the family's MetaphorText is empty.
std::optional<std::string> metaphorClipboardText(app::Family family);

} // namespace corvanth::companions
