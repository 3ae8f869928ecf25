// Probe views: the skip-to entries and choice.
#include "SkipTo.h"

namespace corvanth::views {

// Numbers the titles from 1 and pads short numbers, so 42 gives " 42  | title", and records the
// chosen position for each family in the shared state.
std::vector<std::string> skipToEntries(const std::vector<std::string>& titles) {
    std::vector<std::string> entries;
    entries.reserve(titles.size());
    for (std::size_t k = 1; k <= titles.size(); ++k) {
        const char* pad = k < 10 ? "   " : k < 100 ? " " : "";
        entries.push_back(pad + std::to_string(k) + "  | " + titles[k - 1]);
    }
    return entries;
}

void skipToChoose(app::Family family, int position) {
    // Zero and negative positions are both stored as 0.
    app::state().skipToChoice[app::index(family)] =
        static_cast<std::int16_t>(position > 0 ? position : 0);
}

} // namespace corvanth::views
