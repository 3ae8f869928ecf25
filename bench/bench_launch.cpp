// Benchmark of start-up against a plain Qt program, on a virtual X server of its own (Xvfb, no
// window manager), in one run:
//   BM_ProgramStart      the corvanth program on a synthetic knowledge base on which the welcome
//                        window has been continued (WelcomedKb.h)
//   BM_ProgramStartSample  the same on the bundled sample knowledge base, small enough that
//                        what start-up costs apart from reading the tables shows
//   BM_MinimalQtStart    minimal_qt: a main window with a menu bar and an MDI area
// Each start is timed from spawning the process to the X server's MapNotify of the process's
// first top-level window, watched on the root window; its peak memory is the process's VmHWM
// at that moment.
//   BM_FirstBrowserWindow  this program again as a child that runs the program's start-up on
//                        the same knowledge base and X server, then opens the first browser
//                        window on a local page as the bookmarks window does (the shell in web
//                        mode, then its CALLBROWSER): the time until the window stands with its
//                        control ("shown_ms") and until the page has loaded (the iteration
//                        time), and the peak memory before and after.
//   BM_ProgramStartHistory  the program on the same knowledge base with a long history: N rows
//                        each in the probe history (MORVEL.DBT), the web history (QUIST.NTX)
//                        and the user's links (QUIST.DBT); its anchor is BM_ProgramStart, the
//                        same knowledge base with none, in the same run
//   BM_HistoryWindow     this program again as a child that runs start-up on the knowledge base
//                        with N rows each, then opens the history window as "&Open history"
//                        does: the time until it stands with both pages filled and has been
//                        shown once, and the peak memory of the process after it ("peak_MiB";
//                        "startup_MiB" before it)
// At the end the medians are set side by side, with the ratios to their anchors.
#include "ChildProcess.h"
#include "WelcomedKb.h"

#include "app/App.h"
#include "app/CommandIds.h"
#include "app/ElUpdate.h"
#include "app/ProgramState.h"
#include "app/Shell.h"
#include "browsercontrol/ProcessSetup.h"
#include "program/Subsystems.h"
#include "table/Table.h"
#include "wcl/Menu.h"
#include "wcl/WindowClasses.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace bench = corvanth::bench;
using Clock = std::chrono::steady_clock;

std::string self;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The peak resident memory of process `pid` so far, in MiB; 0 when it cannot be read.
double peakMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// ---- the child that opens the first browser window ------------------------------------------

int runBrowserChild(int argc, char** argv, const char* folder, const char* page) {
    fs::current_path(folder);
    corvanth::browsercontrol::prepareProcess();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    corvanth::program::registerEverySubsystem();

    QTimer poll;
    poll.setInterval(1);
    Clock::time_point start;
    double shownMs = 0;
    double peakBefore = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        corvanth::wcl::SHELLWINDOW* shell = corvanth::app::state().shell;
        if (!shell || !shell->isVisible())
            return;
        if (start == Clock::time_point()) {
            peakBefore = peakMiB(getpid());
            start = Clock::now();
            corvanth::app::openInWebMode(page);
            shownMs = msSince(start);
            return;
        }
        // A completed download enables the browser window's page commands.
        for (corvanth::wcl::Window* child : shell->CHILDREN()) {
            if (child->className() == QLatin1String("BROWSER") && child->isVisible() &&
                child->menu() && child->menu()->ITEMENABLED(corvanth::app::cmd::Print)) {
                poll.stop();
                std::printf("browser %f %f %f %f\n", shownMs, msSince(start), peakBefore,
                            peakMiB(getpid()));
                std::fflush(stdout);
                std::_Exit(0);
            }
        }
    });
    poll.start();
    corvanth::app::APP app;
    return app.START();
}

// ---- the child that opens the history window ------------------------------------------------

int runHistoryChild(int argc, char** argv, const char* folder) {
    fs::current_path(folder);
    corvanth::browsercontrol::prepareProcess();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    corvanth::program::registerEverySubsystem();

    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        corvanth::wcl::SHELLWINDOW* shell = corvanth::app::state().shell;
        if (!shell || !shell->isVisible())
            return;
        poll.stop();
        const double before = peakMiB(getpid());
        const auto start = Clock::now();
        corvanth::wcl::Window* history =
            corvanth::wcl::WindowClasses::open(QStringLiteral("DUALHISTORY"), shell);
        QCoreApplication::processEvents();
        const double ms = msSince(start);
        std::printf("history %d %f %f %f\n", history && history->isVisible() ? 1 : 0, ms, before,
                    peakMiB(getpid()));
        std::fflush(stdout);
        std::_Exit(0);
    });
    poll.start();
    corvanth::app::APP app;
    return app.START();
}

// ---- the parent ----------------------------------------------------------------------------

void end(pid_t pid) {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// A virtual X server for the run, and a connection that sees every top-level window mapped.
class XServer {
public:
    XServer() {
        // Xvfb picks a free display and writes its number to its standard output; it ends when
        // its last client has gone, so also when this program ends abnormally.
        const bench::Child x =
            bench::spawnChild({"Xvfb", "-displayfd", "1", "-terminate", "-nolisten", "tcp",
                               "-screen", "0", "1280x1024x24"},
                              {}, {}, true);
        pid_ = x.pid;
        std::string number;
        for (int c = std::fgetc(x.output); c != EOF && c != '\n'; c = std::fgetc(x.output))
            number += char(c);
        std::fclose(x.output);
        if (number.empty())
            throw std::runtime_error("Xvfb did not start");
        display_ = ':' + number;
        connection_ = xcb_connect(display_.c_str(), nullptr);
        if (xcb_connection_has_error(connection_))
            throw std::runtime_error("cannot connect to " + display_);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        const char name[] = "_NET_WM_PID";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr);
        pidAtom_ = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(atom);
        xcb_flush(connection_);
    }

    ~XServer() {
        xcb_disconnect(connection_);
        end(pid_);
    }

    const std::string& display() const { return display_; }

    // Waits until the X server maps a top-level window of process `pid`; false on a timeout.
    bool waitForMap(pid_t pid, int timeoutMs) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < deadline) {
            xcb_generic_event_t* event = xcb_poll_for_event(connection_);
            if (!event) {
                pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                ::poll(&fd, 1, std::max<int>(1, int(left.count())));
                if (xcb_connection_has_error(connection_))
                    return false;
                continue;
            }
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            const xcb_window_t window = mapped && !map->override_redirect ? map->window : 0;
            free(event);
            if (window && windowPid(window) == pid)
                return true;
        }
        return false;
    }

private:
    pid_t windowPid(xcb_window_t window) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid_t pid = 0;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = pid_t(*static_cast<uint32_t*>(xcb_get_property_value(reply)));
        free(reply);
        return pid;
    }

    pid_t pid_ = 0;
    std::string display_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
};

XServer& xServer() {
    static XServer server;
    return server;
}

std::map<std::string, std::string> onTheXServer() {
    return {{"DISPLAY", xServer().display()}, {"QT_QPA_PLATFORM", "xcb"}};
}

// Made at its first use: a benchmark run on its own (--benchmark_filter) starts its program there.
const fs::path& workFolder() {
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("corvanth-launch-" + std::to_string(getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

// A synthetic knowledge base on which the welcome window has been continued, and a local page.
const fs::path& knowledgeBase() {
    static const fs::path folder = [] {
        fs::path f = workFolder() / "kb";
        bench::makeWelcomedSynthetic(f);
        std::ofstream(workFolder() / "page.html")
            << "<!DOCTYPE html><html><head><title>Local page</title></head>"
               "<body><h1>Local page</h1><p>A page on this machine.</p></body></html>\n";
        return f;
    }();
    return folder;
}

// The synthetic knowledge base with `rows` rows each in the probe history, the web history and
// the user's links, made once per size.
const fs::path& historyKnowledgeBase(int rows) {
    static std::map<int, fs::path> folders;
    auto found = folders.find(rows);
    if (found != folders.end())
        return found->second;
    const fs::path f = workFolder() / ("history-" + std::to_string(rows));
    fs::copy(knowledgeBase(), f, fs::copy_options::recursive);
    const auto fill = [&](const char* file, auto&& write) {
        auto t = corvanth::table::Table::open((f / file).string());
        for (int i = 1; i <= rows; ++i) {
            t->append();
            write(*t, std::to_string(i));
        }
        t->commit();
    };
    fill("MORVEL.DBT", [](corvanth::table::Table& t, const std::string& n) {
        t.write("NUMBLE", "Probe term " + n + " | 03/01/2027");
    });
    fill("QUIST.NTX", [](corvanth::table::Table& t, const std::string& n) {
        t.write("BOOK_URL", "Visited page " + n + " | http://127.0.0.1/visited/" + n);
        t.write("WHEN", "03/01/2027");
    });
    fill("QUIST.DBT", [](corvanth::table::Table& t, const std::string& n) {
        t.write("BOOK_URL", "My link " + n + " | http://127.0.0.1/mine/" + n);
    });
    return folders.emplace(rows, f).first->second;
}

const fs::path& sampleKnowledgeBase() {
    static const fs::path folder = [] {
        fs::path f = workFolder() / "sample";
        bench::makeWelcomedSample(f, CORVANTH_SAMPLE_KB);
        return f;
    }();
    return folder;
}

struct Figures {
    std::vector<double> ms, mib;
};
std::map<std::string, Figures> figures;

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One start of `command` in `folder`, to its first window mapped.
void timeStart(benchmark::State& state, const std::string& name,
               const std::vector<std::string>& command, const fs::path& folder) {
    const std::string& program = command.front();
    XServer& x = xServer();
    for (auto _ : state) {
        const auto start = Clock::now();
        const pid_t pid = bench::spawnChild(command, onTheXServer(), folder.string()).pid;
        const bool mapped = x.waitForMap(pid, 30000);
        const double ms = msSince(start);
        const double mib = peakMiB(pid);
        end(pid);
        if (!mapped) {
            state.SkipWithError(("no window of " + program + " was mapped").c_str());
            return;
        }
        state.SetIterationTime(ms / 1000);
        state.counters["peak_MiB"] = mib;
        figures[name].ms.push_back(ms);
        figures[name].mib.push_back(mib);
    }
}

void BM_ProgramStart(benchmark::State& state) {
    timeStart(state, "corvanth", {CORVANTH_PROGRAM, knowledgeBase().string()}, knowledgeBase());
}

void BM_ProgramStartSample(benchmark::State& state) {
    timeStart(state, "corvanth (sample)", {CORVANTH_PROGRAM, sampleKnowledgeBase().string()},
              sampleKnowledgeBase());
}

void BM_ProgramStartHistory(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const fs::path folder = historyKnowledgeBase(rows);
    timeStart(state, "corvanth history " + std::to_string(rows),
              {CORVANTH_PROGRAM, folder.string()}, folder);
}

void BM_HistoryWindow(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const fs::path folder = historyKnowledgeBase(rows);
    const std::string name = "history window " + std::to_string(rows);
    for (auto _ : state) {
        const bench::Child child =
            bench::spawnChild({self, "--history-child", folder.string()}, onTheXServer(), {}, true);
        int shown = 0;
        double ms = 0, before = 0, after = 0;
        const bool read =
            std::fscanf(child.output, "history %d %lf %lf %lf", &shown, &ms, &before, &after) == 4;
        std::fclose(child.output);
        end(child.pid);
        if (!read || !shown) {
            state.SkipWithError("the child did not show the history window");
            return;
        }
        state.SetIterationTime(ms / 1000);
        state.counters["startup_MiB"] = before;
        state.counters["peak_MiB"] = after;
        figures[name].ms.push_back(ms);
        figures[name].mib.push_back(after);
    }
}

void BM_MinimalQtStart(benchmark::State& state) {
    timeStart(state, "minimal_qt", {MINIMAL_QT_PROGRAM}, workFolder());
}

void BM_FirstBrowserWindow(benchmark::State& state) {
    const fs::path& folder = knowledgeBase();
    const std::string page = "file://" + (workFolder() / "page.html").string();
    for (auto _ : state) {
        const bench::Child child = bench::spawnChild(
            {self, "--browser-child", folder.string(), page}, onTheXServer(), {}, true);
        const pid_t pid = child.pid;
        FILE* lines = child.output;
        double shownMs = 0, loadedMs = 0, before = 0, after = 0;
        const bool read = std::fscanf(lines, "browser %lf %lf %lf %lf", &shownMs, &loadedMs,
                                      &before, &after) == 4;
        std::fclose(lines);
        end(pid);
        if (!read) {
            state.SkipWithError("the child did not open a browser window");
            return;
        }
        state.SetIterationTime(loadedMs / 1000);
        state.counters["shown_ms"] = shownMs;
        state.counters["peak_before_MiB"] = before;
        state.counters["peak_after_MiB"] = after;
        figures["browser window shown"].ms.push_back(shownMs);
        figures["browser window shown"].mib.push_back(after);
        figures["browser page loaded"].ms.push_back(loadedMs);
        figures["browser page loaded"].mib.push_back(after);
        figures["start-up before it"].mib.push_back(before);
    }
}

BENCHMARK(BM_ProgramStart)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10);
BENCHMARK(BM_ProgramStartSample)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10);
BENCHMARK(BM_ProgramStartHistory)
    ->Arg(40000)
    ->Arg(160000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10);
BENCHMARK(BM_HistoryWindow)
    ->Arg(160000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK(BM_MinimalQtStart)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10);
BENCHMARK(BM_FirstBrowserWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

void summarize() {
    std::printf("\nMedians:\n");
    for (const auto& [name, f] : figures) {
        if (f.ms.empty())
            std::printf("  %-22s %11s %8.1f MiB\n", name.c_str(), "", median(f.mib));
        else
            std::printf("  %-22s %8.1f ms %8.1f MiB\n", name.c_str(), median(f.ms), median(f.mib));
    }
    if (figures.contains("corvanth") && figures.contains("minimal_qt")) {
        const Figures& p = figures["corvanth"];
        const Figures& m = figures["minimal_qt"];
        std::printf("  corvanth / minimal_qt: time %.2fx, peak memory %.2fx\n",
                    median(p.ms) / median(m.ms), median(p.mib) / median(m.mib));
    }
    for (const int rows : {40000, 160000}) {
        const std::string name = "corvanth history " + std::to_string(rows);
        if (figures.contains("corvanth") && figures.contains(name)) {
            const Figures& h = figures[name];
            const Figures& p = figures["corvanth"];
            std::printf("  with %d history and link rows / none: time %.2fx, peak memory "
                        "%+.1f MiB\n",
                        rows, median(h.ms) / median(p.ms), median(h.mib) - median(p.mib));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--history-child") == 0)
        return runHistoryChild(argc, argv, argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "--browser-child") == 0)
        return runBrowserChild(argc, argv, argv[2], argv[3]);
    self = fs::canonical("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    summarize();
    std::error_code ignored;
    fs::remove_all(workFolder(), ignored);
    return 0;
}
