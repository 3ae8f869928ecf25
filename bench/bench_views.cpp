// Benchmarks of the probe views: building a workspace's two views and one navigation step, on
// the synthetic knowledge base (9,999 elements with all their link fields in use, 3,000 probe
// terms whose rows all hold 123 members), after 23 workspaces have filled ShownElementSet.
#include "SyntheticViewsKb.h"

#include <benchmark/benchmark.h>

#include <optional>

namespace {

using namespace corvanth;
using app::state;
using benchviews::kProbeRow;
using views::ViewPage;

// The knowledge base with the workspace measured: its two pages, built as the workspace builds
// them.
struct SyntheticKb : benchviews::SyntheticViewsKb {
    void buildWorkspace(std::size_t row) {
        benchviews::selectRow(row);
        views::workspacePreInit();
        focused.emplace(app::Family::Focused);
        focused->build();
        focused->postInit();
        fuzzy.emplace(app::Family::Fuzzy);
        fuzzy->build();
        fuzzy->postInit();
    }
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
