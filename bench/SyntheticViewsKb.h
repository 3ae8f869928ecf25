// Benchmarks: the synthetic knowledge base (9,999 elements with all their link fields in use,
// 3,000 probe terms whose rows all hold 123 members), written once into a temporary folder and
// opened as start-up does; for the probe views, 23 workspaces on other probes then fill
// ShownElementSet, so the next workspace takes slot 24.
#pragma once

#include "kbdata/KbData.h"
#include "support/FixtureKb.h"
#include "views/ViewPage.h"
#include "views/Workspace.h"

#include <filesystem>
#include <stdexcept>
#include <stdlib.h> // mkdtemp
#include <string>

namespace corvanth::benchviews {

constexpr int kEarlierWorkspaces = 23;
constexpr std::size_t kProbeRow = 1000; // a probe no earlier workspace showed

// ProbeSelection := row `row` of ProbeTermList (1-based), as a launcher fills it.
inline void selectRow(std::size_t row) {
    const app::ProbeTermRow& t = app::state().probeTerms.at(row - 1);
    auto& sel = app::state().probeSelection;
    sel.term = t.term;
    sel.focusedKey = static_cast<std::int16_t>(t.focusedKey);
    sel.fuzzyKey = static_cast<std::int16_t>(t.fuzzyKey);
}

// The synthetic knowledge base alone, opened as start-up does.
struct SyntheticKb {
    SyntheticKb() {
        std::string templ =
            (std::filesystem::temp_directory_path() / "corvanth-bench-XXXXXX").string();
        if (!mkdtemp(templ.data()))
            throw std::runtime_error("cannot make a temporary folder");
        folder = templ;
        kbdata::SynthOptions options;
        options.elements = 9999;
        kbdata::synthesize(folder, options);
        support::openKnowledgeBase(folder);
    }
    ~SyntheticKb() {
        support::FixtureKb::resetState();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    SyntheticKb(const SyntheticKb&) = delete;
    SyntheticKb& operator=(const SyntheticKb&) = delete;

    std::string folder;
};

struct SyntheticViewsKb : SyntheticKb {
    SyntheticViewsKb() {
        for (int w = 1; w <= kEarlierWorkspaces; ++w) {
            selectRow(static_cast<std::size_t>(w));
            views::workspacePreInit();
            views::ViewPage focused(app::Family::Focused), fuzzy(app::Family::Fuzzy);
            focused.build();
            focused.postInit();
            fuzzy.build();
            fuzzy.postInit();
        }
        shownBefore = app::state().shownElements;
    }

    // Back to the moment after the 23 earlier workspaces.
    void rewind() {
        app::state().openViewCount = kEarlierWorkspaces;
        app::state().viewSlotCounter = kEarlierWorkspaces;
        app::state().shownElements = shownBefore;
    }

    app::ShownElementSet shownBefore;
};

} // namespace corvanth::benchviews
