// Benchmarks of the probe-view windows: creating a probe workspace window (its two pages with
// their builders, controls, metaphor boxes and first members) on the synthetic knowledge base,
// for a probe whose Focused and Fuzzy rows hold 123 members each, after 23 workspaces have
// filled ShownElementSet; and one navigation step on the real page. The builders alone are
// measured in bench_views.
#include "SyntheticViewsKb.h"
#include "views/WorkspaceWindow.h"
#include "wcl/ButtonControls.h"
#include "wcl/ShellWindow.h"

#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <fstream>
#include <optional>
#include <vector>

#include <unistd.h>

namespace {

using namespace corvanth;
using app::state;

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The knowledge base with a shell window for the workspaces.
struct SyntheticKb : benchviews::SyntheticViewsKb {
    SyntheticKb() {
        shell = new wcl::SHELLWINDOW();
        shell->SHOW();
        state().shell = shell;
    }
    ~SyntheticKb() {
        state().shell = nullptr;
        delete shell;
    }
    views::PROBEYIELDALT* openWorkspace() {
        benchviews::selectRow(benchviews::kProbeRow);
        auto* ws = new views::PROBEYIELDALT(shell);
        ws->SHOW();
        return ws;
    }
    wcl::SHELLWINDOW* shell = nullptr;
};

// Made on first use and taken down before the application object goes.
std::optional<SyntheticKb>& syntheticSlot() {
    static std::optional<SyntheticKb> kb;
    return kb;
}
SyntheticKb& synthetic() {
    if (!syntheticSlot())
        syntheticSlot().emplace();
    return *syntheticSlot();
}

void BM_CreateWorkspaceWindow(benchmark::State& st) {
    SyntheticKb& kb = synthetic();
    std::size_t focused = 0, fuzzy = 0;
    for (auto _ : st) {
        st.PauseTiming();
        kb.rewind();
        st.ResumeTiming();
        views::PROBEYIELDALT* ws = kb.openWorkspace();
        st.PauseTiming();
        focused = ws->focusedPage()->page().pageState().memberElements.size();
        fuzzy = ws->fuzzyPage()->page().pageState().memberElements.size();
        ws->DESTROY();
        settle();
        st.ResumeTiming();
    }
    st.counters["focused"] = static_cast<double>(focused);
    st.counters["fuzzy"] = static_cast<double>(fuzzy);
}
BENCHMARK(BM_CreateWorkspaceWindow)->Unit(benchmark::kMillisecond);

void BM_NavigationStepOnThePage(benchmark::State& st) {
    SyntheticKb& kb = synthetic();
    kb.rewind();
    views::PROBEYIELDALT* ws = kb.openWorkspace();
    views::ViewPageWindow& page = *ws->focusedPage();
    auto* next = page.control<wcl::PUSHBUTTON>(QStringLiteral("BUTTON_NEXT"));
    for (auto _ : st) {
        if (next->isEnabled())
            page.BUTTON_NEXT();
        else
            page.BUTTON_FIRST();
    }
    ws->DESTROY();
    settle();
}
BENCHMARK(BM_NavigationStepOnThePage)->Unit(benchmark::kMicrosecond);

// Resident memory of the process, in KiB.
double residentKiB() {
    std::ifstream status("/proc/self/statm");
    long pages = 0, resident = 0;
    status >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

// The memory that each open workspace window of the 123+121-member probe adds, with ten open
// at once (one opened and closed first, so that what the first window sets up once for good
// does not count).
void BM_MemoryPerWorkspace(benchmark::State& st) {
    SyntheticKb& kb = synthetic();
    constexpr int kOpen = 10;
    double perWorkspace = 0;
    for (auto _ : st) {
        kb.rewind();
        kb.openWorkspace()->DESTROY();
        settle();
        const double before = residentKiB();
        std::vector<views::PROBEYIELDALT*> open;
        for (int n = 0; n < kOpen; ++n) {
            kb.rewind();
            open.push_back(kb.openWorkspace());
            settle();
        }
        perWorkspace = (residentKiB() - before) / kOpen;
        for (views::PROBEYIELDALT* ws : open)
            ws->DESTROY();
        settle();
    }
    st.counters["KiB_per_workspace"] = perWorkspace;
}
BENCHMARK(BM_MemoryPerWorkspace)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    syntheticSlot().reset();
    return 0;
}
