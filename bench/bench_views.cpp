// Benchmarks of the probe views: building a workspace's two views and one navigation step, on a
// knowledge base of the synthetic shape: 9,999 elements with all nine related-term links in
// use, 2,000 probe terms with full 123-member Focused rows, and a probe whose Focused and Fuzzy
// rows hold 123 members each, built after 23 workspaces have filled ShownElementSet.
#include "support/FixtureKb.h"
#include "views/ViewPage.h"
#include "views/Workspace.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <random>
#include <string>

namespace {

using namespace corvanth;
using app::state;
using views::ViewPage;

constexpr int kElements = 9999;
constexpr int kTerms = 2000;
constexpr int kMembers = 123;
constexpr int kEarlierWorkspaces = 23;

// Term t (1 to kTerms) has Focused row t and Fuzzy row kTerms + t.
struct SyntheticKb {
    SyntheticKb() {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> element(1, kElements), term(1, kTerms), flag(1, 50);
        const std::string citation =
            "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
            "{\\f1\\froman\\fcharset2 SYMBOL;}}\r\n\\deflang1033\\pard\\plain\\f0 \\fs16 " +
            std::string(500, 'c') + "\r\n\\par }";
        for (int m = 1; m <= 50; ++m)
            kb.metaphor("Metaphor " + std::to_string(m), m);
        for (int e = 1; e <= kElements; ++e) {
            std::vector<int> relata(9);
            for (int& r : relata)
                r = term(random);
            kb.element(e).citation(citation).source(e).soWhat(std::string(300, 's')).relata(relata)
                .metaphors({flag(random), flag(random), flag(random)});
            kb.source(e, "{\\b Source} " + std::to_string(e));
        }
        auto row = [&] {
            std::vector<int> members(kMembers);
            for (int& m : members)
                m = element(random);
            return members;
        };
        for (int t = 1; t <= kTerms; ++t) {
            kb.term("term " + std::to_string(t) + " (synthetic)", t, t, kTerms + t);
            kb.morvel(t, row()).morvel(kTerms + t, row());
        }
        kb.open();
        // 23 workspaces on other probes fill ShownElementSet; the next slot is 24.
        for (int w = 1; w <= kEarlierWorkspaces; ++w)
            buildWorkspace(w + 100);
        shownBefore = state().shownElements;
    }

    void buildWorkspace(int term) {
        auto& sel = state().probeSelection;
        sel.term = "term " + std::to_string(term);
        sel.focusedKey = static_cast<std::int16_t>(term);
        sel.fuzzyKey = static_cast<std::int16_t>(kTerms + term);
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

    support::FixtureKb kb;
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
        kb.buildWorkspace(1);
        benchmark::DoNotOptimize(kb.fuzzy->pageState().memberTitles.data());
    }
    st.counters["focused"] = static_cast<double>(kb.focused->pageState().memberElements.size());
    st.counters["fuzzy"] = static_cast<double>(kb.fuzzy->pageState().memberElements.size());
}
BENCHMARK(BM_BuildBothViews)->Unit(benchmark::kMillisecond);

void BM_NavigationStep(benchmark::State& st) {
    SyntheticKb& kb = synthetic();
    kb.rewind();
    kb.buildWorkspace(1);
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
