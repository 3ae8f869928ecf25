// Benchmarks of the view companions: a metaphor transfer of all 50 metaphors and modes with
// their observations to a file (the text built from the element and source tables, converted
// as a whole, and written safely: temporary file, sync, rename), on the synthetic knowledge
// base.
#include "SyntheticViewsKb.h"

#include "companions/Delivery.h"
#include "companions/MetaphorTransfer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

namespace {

using namespace corvanth;

benchviews::SyntheticKb& synthetic() {
    static benchviews::SyntheticKb kb;
    return kb;
}

// Every metaphor and mode chosen, in the order the sorted list shows them.
std::vector<std::int16_t> allFifty() {
    std::vector<app::Metaphor> entries = app::state().metaphors;
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const app::Metaphor& a, const app::Metaphor& b) { return a.name < b.name; });
    std::vector<std::int16_t> chosen;
    chosen.reserve(entries.size());
    for (const app::Metaphor& m : entries)
        chosen.push_back(static_cast<std::int16_t>(m.number));
    return chosen;
}

void BM_MetaphorTransferOfAllFiftyToAFile(benchmark::State& st) {
    benchviews::SyntheticKb& kb = synthetic();
    const std::vector<std::int16_t> chosen = allFifty();
    const std::string path = kb.folder + "/ALL METAPHORS.TXT";
    companions::MetaphorTransfer transfer(app::Family::Focused);
    transfer.select(chosen);
    std::size_t bytes = 0;
    for (auto _ : st) {
        const std::string& text = transfer.build(true);
        std::string reason;
        if (!companions::writeFileSafely(*table::defaultFileIO(), path, companions::fileBytes(text),
                                         reason)) {
            st.SkipWithError(reason.c_str());
            break;
        }
        bytes = std::filesystem::file_size(path);
    }
    st.counters["metaphors"] = static_cast<double>(chosen.size());
    st.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MetaphorTransferOfAllFiftyToAFile)->Unit(benchmark::kMillisecond);

// The same text without the write: the seeks, the reads and the conversion alone.
void BM_MetaphorTransferTextOfAllFifty(benchmark::State& st) {
    synthetic();
    companions::MetaphorTransfer transfer(app::Family::Focused);
    transfer.select(allFifty());
    for (auto _ : st)
        benchmark::DoNotOptimize(transfer.build(true).size());
}
BENCHMARK(BM_MetaphorTransferTextOfAllFifty)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
