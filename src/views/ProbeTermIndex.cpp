// Probe views: ProbeTermList by term number.
#include "ProbeTermIndex.h"

#include <algorithm>

namespace corvanth::views {

ProbeTermIndex::ProbeTermIndex() {
    const auto& terms = app::state().probeTerms;
    byNumber_.reserve(terms.size());
    for (std::size_t row = 0; row < terms.size(); ++row)
        byNumber_.emplace_back(terms[row].number, row);
    std::sort(byNumber_.begin(), byNumber_.end());
}

const app::ProbeTermRow* ProbeTermIndex::find(std::uint16_t number) const {
    // Equal numbers sort by row, so the first of them is the first in list order.
    const auto it = std::lower_bound(byNumber_.begin(), byNumber_.end(),
                                     std::make_pair(number, std::size_t{0}));
    if (it == byNumber_.end() || it->first != number)
        return nullptr;
    return &app::state().probeTerms[it->second];
}

} // namespace corvanth::views
