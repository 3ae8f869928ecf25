// View companions: the list a Relata window offers.
#include "Relata.h"

#include "app/layouts/TableLayouts.h"
#include "table/Table.h"

#include <algorithm>
#include <numeric>

namespace corvanth::companions {

using app::state;
using views::blankTerm;
using views::LinkFields;
using views::readMemberList;
using views::upperCaseKey;

// Builds the Relata options in two hops: from the handed-over element to its linked terms and
// their Focused members, then from those members to the terms they link to. Each step reads what
// the one before left in a member vector, so the order of calls in preInit is fixed. options_ and
// optionRows_ run in parallel, and sortOptions relies on that to order the texts by row.
void RelataList::preInit() {
    pointers_.clear();
    members_.clear();
    options_.clear();
    table::Table& halvoren = *state().halvorenDbf;
    // An unknown element returns with the three lists just cleared, and the window takes the empty
    // options as its sign to close.
    if (!halvoren.seek(state().relataElement[app::index(family_)]))
        return;
    LinkFields(halvoren).forEachRelataLink(halvoren,
                                           [&](std::uint16_t term) { pointers_.push_back(term); });
    chk4NewAnns();
    convert2Sorites();
    sortOptions();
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
            // The Focused window takes every member; the Fuzzy one drops those already in
            // shownElements.
            if (!fuzzy || !s.shownElements.contains(element))
                members_.push_back(element);
        });
    }
}

void RelataList::convert2Sorites() {
    options_.clear();
    table::Table& halvoren = *state().halvorenDbf;
    const LinkFields links(halvoren);
    std::vector<std::uint16_t> termNumbers;
    for (const std::int16_t element : members_) {
        if (halvoren.seek(element))
            links.forEachRelataLink(halvoren,
                                    [&](std::uint16_t term) { termNumbers.push_back(term); });
    }
    optionRows_.clear();
    const auto& terms = state().probeTerms;
    for (const std::uint16_t number : termNumbers) {
        const auto row = terms_.rowOfNumber(number);
        // Text and row are pushed together or not at all, which keeps entry i of both vectors
        // about the same term.
        if (row && !blankTerm(terms[*row].term)) {
            options_.push_back(terms[*row].term);
            optionRows_.push_back(*row);
        }
    }
}

// The case-insensitive sort of sortByUpperCase, done on the options' rows: a list reaches the
// same few terms through many links, so the distinct rows are ranked by their upper-case form
// once and the options are sorted by rank, equal ranks keeping the order found.
void RelataList::sortOptions() {
    const auto& terms = state().probeTerms;
    std::vector<bool> listed(terms.size(), false);
    std::vector<std::pair<std::string, std::size_t>> keyed;
    for (const std::size_t row : optionRows_) {
        if (!listed[row]) {
            listed[row] = true;
            keyed.emplace_back(upperCaseKey(terms[row].term), row);
        }
    }
    // Sorting the pairs puts equal upper-case keys side by side, which the ranking loop needs.
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::uint32_t> rank(terms.size(), 0);
    std::uint32_t next = 0;
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        // Keys ALPHA, ALPHA, BETA get ranks 0, 0, 1, so two rows that differ only in case share a
        // rank.
        if (i > 0 && keyed[i].first != keyed[i - 1].first)
            ++next;
        rank[keyed[i].second] = next;
    }
    std::vector<std::size_t> order(options_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorts positions, not texts. Options beta, Alpha, beta have ranks 1, 0, 1 and give the order
    // 1, 0, 2: Alpha, then both betas as found.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return rank[optionRows_[a]] < rank[optionRows_[b]];
    });
    std::vector<std::string> sorted;
    std::vector<std::size_t> sortedRows;
    sorted.reserve(order.size());
    sortedRows.reserve(order.size());
    for (const std::size_t i : order) {
        // Moving is sound because order holds each position exactly once.
        sorted.push_back(std::move(options_[i]));
        sortedRows.push_back(optionRows_[i]);
    }
    options_ = std::move(sorted);
    optionRows_ = std::move(sortedRows);
}

std::optional<std::string> RelataList::chosenName(int choice) const {
    // With three options, 1 to 3 pass and 3 reads index 2; 0 and 4 give nothing.
    if (choice < 1 || choice > static_cast<int>(options_.size()))
        return std::nullopt;
    return options_[static_cast<std::size_t>(choice - 1)];
}

} // namespace corvanth::companions
