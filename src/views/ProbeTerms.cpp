// Probe views: the sixteen-bit rule, and probe-term lookups in ProbeTermList.
#include "ProbeTerms.h"

#include "app/TextRules.h"

#include <numeric>

namespace corvanth::views {

using app::state;

std::uint16_t termLink(double value) {
    return app::narrow16(value);
}

std::int16_t elementNumber(double value) {
    return static_cast<std::int16_t>(app::narrow16(value));
}

ProbeTermIndex::Column::Column(std::uint16_t app::ProbeTermRow::*member) {
    const auto& terms = state().probeTerms;
    rowOf.resize(terms.size());
    std::iota(rowOf.begin(), rowOf.end(), std::size_t{0});
    std::stable_sort(rowOf.begin(), rowOf.end(), [&](std::size_t a, std::size_t b) {
        return terms[a].*member < terms[b].*member;
    });
    values.reserve(rowOf.size());
    for (const std::size_t row : rowOf)
        values.push_back(terms[row].*member);
}

std::span<const std::size_t> ProbeTermIndex::Column::rows(std::uint16_t value) const {
    const auto [from, to] = std::equal_range(values.begin(), values.end(), value);
    const auto offset = static_cast<std::size_t>(from - values.begin());
    return {rowOf.data() + offset, static_cast<std::size_t>(to - from)};
}

ProbeTermIndex::ProbeTermIndex(bool withKeys) : number_(&app::ProbeTermRow::number) {
    if (withKeys) {
        fuzzy_ = Column(&app::ProbeTermRow::fuzzyKey);
        focused_ = Column(&app::ProbeTermRow::focusedKey);
    }
}

const app::ProbeTermRow* ProbeTermIndex::byNumber(std::uint16_t number) const {
    const auto rows = number_.rows(number);
    return rows.empty() ? nullptr : &state().probeTerms[rows.front()];
}

std::span<const std::size_t> ProbeTermIndex::withFuzzyKey(std::uint16_t key) const {
    return fuzzy_.rows(key);
}

std::span<const std::size_t> ProbeTermIndex::withFocusedKey(std::uint16_t key) const {
    return focused_.rows(key);
}

const app::ProbeTermRow* termRowByName(std::string_view name) {
    for (const app::ProbeTermRow& row : state().probeTerms)
        if (app::textMatches(row.term, name))
            return &row;
    return nullptr;
}

bool selectProbeByName(std::string_view name) {
    const app::ProbeTermRow* row = termRowByName(name);
    if (!row)
        return false;
    auto& selection = state().probeSelection;
    selection.term = std::string(name);
    // ProbeSelection holds its keys signed, as the builders test them.
    selection.focusedKey = static_cast<std::int16_t>(row->focusedKey);
    selection.fuzzyKey = static_cast<std::int16_t>(row->fuzzyKey);
    return true;
}

} // namespace corvanth::views
