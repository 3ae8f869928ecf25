// View companions: what a So What window shows.
#include "SoWhat.h"

namespace corvanth::companions {

SoWhatContent currentSoWhat(app::Family family) {
    const auto& s = app::state();
    const int k = s.currentViewSlot[app::index(family)];
    if (k < 1 || k > app::kViewSlots)
        return {};
    const app::ViewSlot& slot = s.viewSlots[app::index(family)][k - 1];
    const int i = slot.currentMember;
    SoWhatContent content;
    if (i >= 1 && i <= static_cast<int>(slot.titles.size()))
        content.title = slot.titles[i - 1];
    if (i >= 1 && i <= static_cast<int>(slot.soWhats.size()))
        content.soWhat = slot.soWhats[i - 1];
    return content;
}

} // namespace corvanth::companions
