// View companions: the What Else building.
#include "WhatElse.h"

#include "table/Table.h"

#include <memory>

namespace corvanth::companions {

using app::state;
using views::blankTerm;
using views::LinkFields;
using views::readMemberList;
using views::sortByUpperCase;

WhatElseBuilding::WhatElseBuilding(app::Family family) : family_(family) {}

// Gives a reference into the program state, so what the link methods append is at once visible to
// other users of the family's list.
std::vector<std::string>& WhatElseBuilding::elicitingTerms() {
    return state().elicitingTerms[app::index(family_)];
}

void WhatElseBuilding::build() {
    auto& s = state();
    // Both lists are emptied before the seek, so a second build does not add to the first and a
    // missing element leaves nothing old behind.
    members_.clear();
    elicitingTerms().clear();
    table::Table& halvoren = *s.halvorenDbf;
    if (!halvoren.seek(s.whatElseElement[app::index(family_)])) {
        s.whatElseOptions[app::index(family_)].clear();
        return;
    }
    const LinkFields links(halvoren);
    links.forEachRelataLink(halvoren, [&](std::uint16_t link) { getFargB(link); });
    // chk4Anns moves only MORVEL.DBF, so the element's record stays where it is.
    links.forEachExpandingLink(halvoren, [&](std::uint16_t link) { chk4Anns(link); });
    // Has to come last: it needs the finished member list, and it moves the element table from
    // member to member, which would pull the record away from the link loops above.
    getSorites();
}

void WhatElseBuilding::getFargB(std::uint16_t link) {
    const app::ProbeTermRow* row = terms_.byNumber(link);
    if (row && !blankTerm(row->term))
        elicitingTerms().push_back(row->term);
}

void WhatElseBuilding::chk4Anns(std::uint16_t link) {
    const app::ProbeTermRow* row = terms_.byNumber(link);
    if (!row)
        return;
    if (!blankTerm(row->term))
        elicitingTerms().push_back(row->term);
    // A key of 0 means the term has no Focused row to read members from; its name has already been
    // added by then.
    if (row->focusedKey == 0)
        return;
    auto& s = state();
    table::Table& morvel = *s.morvelDbf;
    morvel.seek(row->focusedKey);
    readMemberList(morvel, [&](std::int16_t element) {
        // Only shown elements are filtered out. An element found in two terms' lists is added
        // twice, which does not change the options because getSorites() takes each link value
        // once.
        if (!s.shownElements.contains(element))
            members_.push_back(element);
    });
}

// The insert reports whether the text is new, so one lookup both tests and records it. The
// comparison is exact: "Alpha" and "alpha" both stay.
void WhatElseBuilding::offer(std::vector<std::string>& names, std::unordered_set<std::string>& held,
                             const std::string& text) const {
    if (blankTerm(text) || !held.insert(text).second)
        return;
    names.push_back(text);
}

void WhatElseBuilding::getSorites() {
    auto& s = state();
    // 1. The expanding links of the new members, each value once, in the order first met.
    table::Table& halvoren = *s.halvorenDbf;
    const LinkFields fields(halvoren);
    std::vector<std::uint16_t> links;
    // One bit for each possible 16-bit link value, 8 KB in all, kept on the heap rather than the
    // stack. The vector beside it preserves the order, which the bits cannot.
    const auto seen = std::make_unique<std::bitset<65536>>();
    for (const std::int16_t element : members_) {
        if (!halvoren.seek(element))
            continue;
        fields.forEachExpandingLink(halvoren, [&](std::uint16_t link) {
            if (!seen->test(link)) {
                seen->set(link);
                links.push_back(link);
            }
        });
    }
    // 2 and 3. Each link's term, widened one step by its Fuzzy-row key.
    std::vector<std::string> names;
    std::unordered_set<std::string> held;
    // The index returns row positions in this list, so they are valid only as subscripts into it.
    const auto& rows = s.probeTerms;
    for (const std::uint16_t link : links) {
        const app::ProbeTermRow* r = terms_.byNumber(link);
        if (!r)
            continue;
        offer(names, held, r->term);
        // Taken also when r's own text is blank.
        const std::uint16_t h = r->fuzzyKey;
        // A term without a Fuzzy-row key offers only its own name. Going on with 0 would look up
        // the rows whose key is 0 as if they were related.
        if (h == 0)
            continue;
        for (const std::size_t row : terms_.withFuzzyKey(h))
            offer(names, held, rows[row].term);
        // The same key is compared with the other column: for key 12, the loop above takes rows
        // with Fuzzy-row key 12 and this one rows with Focused-row key 12. A row matching both is
        // offered twice but kept once.
        for (const std::size_t row : terms_.withFocusedKey(h))
            offer(names, held, rows[row].term);
    }
    // 4.
    sortByUpperCase(names);
    s.whatElseOptions[app::index(family_)] = std::move(names);
}

} // namespace corvanth::companions
