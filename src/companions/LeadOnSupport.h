// View companions, window side: what the Relata and What Else windows share: a list box filled
// with stored term texts in their list's order, and the title line's text, the MemberTitle of
// the current member of a family's current view slot.
#pragma once

#include "app/ProgramState.h"

#include <QString>

#include <string>
#include <vector>

namespace corvanth::wcl {
class LISTBOX;
}

namespace corvanth::companions {

// Fills `box` with `terms` as stored (trailing blanks kept), drawn in the library's predefined
// colour `textColour` on its colour 7.
void fillTermList(wcl::LISTBOX& box, const std::vector<std::string>& terms, int textColour);

// The MemberTitle of the current member of the family's CurrentViewSlot; empty when that is not
// a slot from 1 to 24 or the slot holds no such member.
QString currentMemberTitle(app::Family family);

} // namespace corvanth::companions
