// Benchmarks of Transfer Out on the synthetic knowledge base (9,999 elements with all 36 link
// fields in use and citations of two to four paragraphs, 3,000 probe terms whose rows all hold
// 123 members): the whole Focused view of a probe at the fullest level, turned into plain text
// and written to a file, as "All citations in this view" with "To a file" does it; and its parts.
#include "SyntheticViewsKb.h"

#include "companions/Delivery.h"
#include "companions/TransferOut.h"

#include <benchmark/benchmark.h>

namespace {

using namespace corvanth;
using companions::TransferOutView;
using companions::TransferText;
using companions::TransferWhat;

// The synthetic knowledge base after 23 workspaces, with one more workspace's Focused page
// built on a probe none of them showed, so that its view slot is the family's current one.
struct SyntheticKb : benchviews::SyntheticViewsKb {
    SyntheticKb() {
        benchviews::selectRow(benchviews::kProbeRow);
        views::workspacePreInit();
        page.build();
        page.postInit();
        target = folder + "/view.txt";
    }
    std::string target;
    views::ViewPage page{app::Family::Focused};
};

SyntheticKb& synthetic() {
    static SyntheticKb kb;
    return kb;
}

// The several-member text of the whole view at level 3, the busy pointer hook called per member.
std::size_t buildWholeView(TransferText& text, const TransferOutView& view) {
    std::size_t busyCalls = 0;
    view.write(text, TransferWhat::All, companions::WithEverything, [&](bool) { ++busyCalls; });
    return busyCalls;
}

void BM_WholeViewLevel3ToFile(benchmark::State& st) {
    SyntheticKb& kb = synthetic();
    const TransferOutView view(app::Family::Focused, app::state().probeSelection.term);
    std::size_t bytes = 0;
    for (auto _ : st) {
        TransferText text; // as a window holds it from its opening
        buildWholeView(text, view);
        text.rtfClear();
        std::string reason;
        if (!companions::writeFileSafely(*table::defaultFileIO(), kb.target,
                                         companions::fileBytes(text.outgoingText()), reason))
            st.SkipWithError(reason.c_str());
        bytes = text.outgoingText().size();
    }
    st.counters["members"] = static_cast<double>(view.elements().size());
    st.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WholeViewLevel3ToFile)->Unit(benchmark::kMillisecond);

// The parts: the text alone (argument 0), then with its conversion (1).
void BM_WholeViewLevel3Text(benchmark::State& st) {
    synthetic();
    const bool convert = st.range(0) != 0;
    const TransferOutView view(app::Family::Focused, app::state().probeSelection.term);
    TransferText text;
    for (auto _ : st) {
        buildWholeView(text, view);
        if (convert)
            text.rtfClear();
        benchmark::DoNotOptimize(text.outgoingText().data());
    }
}
BENCHMARK(BM_WholeViewLevel3Text)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
