// Benchmarks of leading on from a member: building a Relata list, and the What Else building of
// the densest element, on the synthetic knowledge base (9,999 elements with all nine relata and
// all 27 expanding links, 3,000 probe terms whose rows all hold 123 members), with 23 earlier
// workspaces on show and the measured probe's workspace built as the 24th.
#include "SyntheticViewsKb.h"

#include "companions/Relata.h"
#include "companions/WhatElse.h"

#include <benchmark/benchmark.h>

#include <optional>

namespace {

using namespace corvanth;
using app::Family;
using app::state;

struct LeadOnKb : benchviews::SyntheticViewsKb {
    LeadOnKb() {
        rewind();
        benchviews::selectRow(benchviews::kProbeRow);
        views::workspacePreInit();
        views::ViewPage focused(Family::Focused), fuzzy(Family::Fuzzy);
        focused.build();
        focused.postInit();
        fuzzy.build();
        fuzzy.postInit();
        members = focused.pageState().memberElements;
        // The densest element of the view: the one whose What Else building collects the most
        // members to follow.
        std::size_t most = 0;
        for (const std::int16_t e : members) {
            state().whatElseElement[app::index(Family::Focused)] = e;
            companions::WhatElseBuilding building(Family::Focused);
            building.build();
            if (building.members().size() > most) {
                most = building.members().size();
                densest = e;
            }
        }
    }
    std::vector<std::int16_t> members;
    std::int16_t densest = 0;
};

LeadOnKb& synthetic() {
    static LeadOnKb kb;
    return kb;
}

void BM_RelataList(benchmark::State& st) {
    LeadOnKb& kb = synthetic();
    const Family family = st.range(0) == 0 ? Family::Focused : Family::Fuzzy;
    state().relataElement[app::index(family)] = kb.members.front();
    std::size_t options = 0;
    for (auto _ : st) {
        companions::RelataList list(family);
        list.preInit();
        options = list.options().size();
        benchmark::DoNotOptimize(list.options().data());
    }
    st.counters["options"] = static_cast<double>(options);
}
BENCHMARK(BM_RelataList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WhatElseOfTheDensestElement(benchmark::State& st) {
    LeadOnKb& kb = synthetic();
    state().whatElseElement[app::index(Family::Focused)] = kb.densest;
    std::size_t members = 0;
    for (auto _ : st) {
        companions::WhatElseBuilding building(Family::Focused);
        building.build();
        members = building.members().size();
        benchmark::DoNotOptimize(state().whatElseOptions[0].data());
    }
    st.counters["members"] = static_cast<double>(members);
    st.counters["options"] = static_cast<double>(state().whatElseOptions[0].size());
    st.counters["eliciting"] = static_cast<double>(state().elicitingTerms[0].size());
}
BENCHMARK(BM_WhatElseOfTheDensestElement)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
