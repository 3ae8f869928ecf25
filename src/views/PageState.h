// Probe views: what one view page holds for its view. The builders fill it while the page is
// created; the page model (ViewPage) moves through it afterwards.
#pragma once

#include "app/ProgramState.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace corvanth::views {

using app::Family;

struct PageState {
    explicit PageState(Family f) : family(f) {}

    Family family;
    std::int16_t pageSlot = 0;                                    // the ViewSlot this page fills
    std::vector<std::int16_t> memberElements;                     // element numbers, member order
    std::vector<std::pair<std::string, std::string>> memberTexts; // {citation, source}, rich text
    std::vector<std::string> memberSoWhats;                       // rich text
    std::vector<std::string> memberTitles;
    std::vector<bool> relataFlags;              // per member: a related term would show more
    std::int16_t currentMember = 0;             // 1-based
    std::uint16_t memberCount = 0;              // set when the page is set up
    std::vector<std::uint16_t> metaphorNumbers; // the current member's, ascending
    std::int16_t chosenMetaphor = 0;            // last pick in this page's metaphor box
    std::string outgoingText;                   // the clipboard text
};

} // namespace corvanth::views
