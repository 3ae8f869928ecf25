// View companions: what a So What window shows. The window reads, once when it opens, the
// current member of its family's current view slot, as the page's So What button published it.
#pragma once

#include "app/ProgramState.h"

#include <string>
#include <string_view>

namespace corvanth::companions {

inline constexpr std::string_view kSoWhatStatus =
    "Contextual observations on your selected citation";

struct SoWhatContent {
    std::string title;  // the member's title line
    std::string soWhat; // its So What text, rich text as stored
};

// The current member of the family's CurrentViewSlot; both texts empty while no page of the
// family has published itself (or the slot has no such member).
SoWhatContent currentSoWhat(app::Family family);

} // namespace corvanth::companions
