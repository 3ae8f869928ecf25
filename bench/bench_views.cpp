// Benchmarks of the probe views: building a workspace's two views and one navigation step, on
// the synthetic knowledge base (9,999 elements with all their link fields in use, 3,000 probe
// terms whose rows all hold 123 members), after 23 workspaces have filled ShownElementSet.
#include "data/KbData.h"
#include "support/FixtureKb.h"
#include "views/ViewPage.h"
#include "views/Workspace.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <stdlib.h> // mkdtemp
#include <string>

namespace {

using namespace corvanth;
using app::state;
using views::ViewPage;

constexpr int kElements = 9999;
constexpr int kEarlierWorkspaces = 23;
constexpr std::size_t kProbeRow = 1000; // a probe no earlier workspace showed

// The synthetic knowledge base, written once into a temporary folder and opened as start-up
// does; then 23 workspaces on other probes fill ShownElementSet, so the next slot is 24.
struct SyntheticKb {
    SyntheticKb() {
        std::string templ =
            (std::filesystem::temp_directory_path() / "corvanth-bench-XXXXXX").string();
        if (!mkdtemp(templ.data()))
            throw std::runtime_error("cannot make a temporary folder");
        folder = templ;
        kbdata::SynthOptions options;
        options.elements = kElements;
        kbdata::synthesize(folder, options);
        support::openKnowledgeBase(folder);
        for (int w = 1; w <= kEarlierWorkspaces; ++w)
            buildWorkspace(static_cast<std::size_t>(w));
        shownBefore = state().shownElements;
    }
    ~SyntheticKb() {
        support::FixtureKb::resetState();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // A workspace on row `row` of ProbeTermList (1-based), as a launcher opens it.
    void buildWorkspace(std::size_t row) {
        const app::ProbeTermRow& t = state().probeTerms.at(row - 1);
        auto& sel = state().probeSelection;
        sel.term = t.term;
        sel.focusedKey = static_cast<std::int16_t>(t.focusedKey);
        sel.fuzzyKey = static_cast<std::int16_t>(t.fuzzyKey);
        views::workspacePreInit();
        focused.emplace(app::Family::Focused);
        focused->build();
        focused->postInit();
        fuzzy.emplace(app::Family::Fuzzy);
        fuzzy->build();
        fuzzy->postInit();
    }

    // Back to the moment after the 23 earlier workspaces.
    void rewind() {
        state().openViewCount = kEarlierWorkspaces;
        state().viewSlotCounter = kEarlierWorkspaces;
        state().shownElements = shownBefore;
    }

    std::string folder;
    app::ShownElementSet shownBefore;
    std::optional<ViewPage> focused, fuzzy;
};

SyntheticKb& synthetic() {
    static SyntheticKb kb;
    return kb;
}

void BM_BuildBothViews(benchmark::State& st) {
    SyntheticKb& kb = synthetic();
    for (auto _ : st) {
        st.PauseTiming();
        kb.rewind();
        st.ResumeTiming();
        kb.buildWorkspace(kProbeRow);
        benchmark::DoNotOptimize(kb.fuzzy->pageState().memberTitles.data());
    }
    st.counters["focused"] = static_cast<double>(kb.focused->pageState().memberElements.size());
    st.counters["fuzzy"] = static_cast<double>(kb.fuzzy->pageState().memberElements.size());
}
BENCHMARK(BM_BuildBothViews)->Unit(benchmark::kMillisecond);

void BM_NavigationStep(benchmark::State& st) {
    SyntheticKb& kb = synthetic();
    kb.rewind();
    kb.buildWorkspace(kProbeRow);
    ViewPage& page = *kb.focused;
    for (auto _ : st) {
        if (page.buttons().next)
            page.next();
        else
            page.first();
        benchmark::DoNotOptimize(page.display());
    }
}
BENCHMARK(BM_NavigationStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
