// Probe views: ProbeTermList by term number. A search in the list takes the first row, in list
// order, that bears the number; the index finds that row by binary search over the numbers
// sorted with their row positions, so that the many lookups of a long view (its relata, a
// transfer's pointer lines) do not scan the list each time. Built from app::state().probeTerms
// as it stands; the list does not change after start-up.
#pragma once

#include "app/ProgramState.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace corvanth::views {

class ProbeTermIndex {
public:
    ProbeTermIndex();
    // The first row bearing `number`, or null when none does.
    const app::ProbeTermRow* find(std::uint16_t number) const;

private:
    std::vector<std::pair<std::uint16_t, std::size_t>> byNumber_; // {number, row}, ascending
};

} // namespace corvanth::views
