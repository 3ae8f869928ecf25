// View companions: the What Else building, without widgets. For the element handed over in the
// family's WhatElseElement it gathers the names its own links give (ElicitingTerms), the members
// of the expanding-link terms' Focused views that no workspace has shown (WhatElseMembers), and
// from those members' expanding links the options (WhatElseOptions), widened by the terms that
// share a row key with each. The first What Else window of a family drives it from its PREINIT
// when the user answers Yes:
//
//   WhatElseBuilding building(family); building.build();
//
// which fills the family's elicitingTerms and whatElseOptions in app::state() and leaves the
// other family's alone. Tables are read in the order below; the seek of a term's Focused row is
// not tested and relies on the engine's end-of-file reads (an unknown key gives no members).
// ProbeTermList is looked up through ProbeTermIndex, which gives the first row in list order,
// as a scan would.
#pragma once

#include "views/ProbeTerms.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace corvanth::companions {

class WhatElseBuilding {
public:
    explicit WhatElseBuilding(app::Family family);

    // The whole building: empties WhatElseMembers and the family's ElicitingTerms; when the
    // element is in HALVOREN.DBF, getFargB() for each positive FARG_B1..9, chk4Anns() for each
    // positive FARG_C1..27, in field order; then getSorites(). A missing element leaves the
    // family's WhatElseOptions empty too.
    void build();

    // The relata link `link`: its term's name to ElicitingTerms (repeats kept, blanks never).
    void getFargB(std::uint16_t link);
    // The expanding link `link`: its term's name to ElicitingTerms, and every member of that
    // term's Focused view that is not in ShownElementSet to WhatElseMembers (each list from ANN1).
    void chk4Anns(std::uint16_t link);
    // WhatElseOptions from WhatElseMembers: each member's expanding links, each value once; for
    // each, its term's name, the names of the rows whose Fuzzy-row key equals that term's
    // Fuzzy-row key, and of the rows whose Focused-row key equals it; each text once, no blank
    // texts, sorted by the upper-case form. Replaces the family's WhatElseOptions.
    void getSorites();

    const std::vector<std::int16_t>& members() const { return members_; }

private:
    std::vector<std::string>& elicitingTerms();
    void offer(std::vector<std::string>& names, std::unordered_set<std::string>& held,
               const std::string& text) const;

    app::Family family_;
    views::ProbeTermIndex terms_{true};
    std::vector<std::int16_t> members_; // WhatElseMembers
};

} // namespace corvanth::companions
