// Probe views: the list a Relata window offers.
#include "Relata.h"

#include "app/TableLayouts.h"
#include "table/Table.h"


namespace corvanth::views {

using app::state;

// Builds the sorted term names that a Relata window offers, starting from the family's current
// element. Its links lead to term rows, those rows to member elements, and the members' own links
// to the names. Each stage reads the list left by the one before, so the order of calls is fixed;
// if the element is not found, all three lists stay empty.
void RelataList::preInit() {
    pointers_.clear();
    members_.clear();
    options_.clear();
    table::Table& halvoren = *state().halvorenDbf;
    if (!halvoren.seek(state().relataElement[app::index(family_)]))
        return;
    forEachRelataLink(halvoren, [&](std::uint16_t term) { pointers_.push_back(term); });
    chk4NewAnns();
    convert2Sorites();
    sortByUpperCase(options_);
}

void RelataList::chk4NewAnns() {
    members_.clear();
    auto& s = state();
    table::Table& morvel = *s.morvelDbf;
    const bool fuzzy = family_ == app::Family::Fuzzy;
    for (const std::uint16_t pointer : pointers_) {
        const app::ProbeTermRow* row = terms_.byNumber(pointer);
        // Both windows take the linked term's Focused row.
        if (!row || row->focusedKey == 0)
            continue;
        morvel.seek(row->focusedKey);
        readMemberList(morvel, [&](std::int16_t element) {
            // Only the Fuzzy family leaves out elements already shown.
            if (!fuzzy || !s.shownElements.contains(element))
                members_.push_back(element);
        });
    }
}

void RelataList::convert2Sorites() {
    options_.clear();
    table::Table& halvoren = *state().halvorenDbf;
    // Numbers are gathered with repeats, so a term linked from two members is listed twice.
    std::vector<std::uint16_t> termNumbers;
    for (const std::int16_t element : members_) {
        if (halvoren.seek(element))
            forEachRelataLink(halvoren,
                              [&](std::uint16_t term) { termNumbers.push_back(term); });
    }
    for (const std::uint16_t number : termNumbers) {
        const app::ProbeTermRow* row = terms_.byNumber(number);
        if (row && !blankTerm(row->term))
            options_.push_back(row->term);
    }
}

// The choice counts from 1 in the sorted list: 1 is options_[0].
std::optional<std::string> RelataList::chosenName(int choice) const {
    if (choice < 1 || choice > static_cast<int>(options_.size()))
        return std::nullopt;
    return options_[static_cast<std::size_t>(choice - 1)];
}

} // namespace corvanth::views
