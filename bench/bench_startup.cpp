// Benchmark of start-up: from the start of the process to the shell window shown with its
// event queue empty, on the bundled sample knowledge base and on a large synthetic one. Each
// iteration starts this program again as a child ("--child FOLDER"), which runs start-up as the
// corvanth program does, writes one line when the shell is shown and idle, and quits.
//
// The welcome window is taken as already continued (WelcomedKb.h).
#include "ChildProcess.h"
#include "WelcomedKb.h"

#include "app/App.h"
#include "app/ProgramState.h"
#include "app/Register.h"
#include "app/Shell.h"
#include "app/layouts/TableLayouts.h"
#include "browsercontrol/ProcessSetup.h"
#include "browsercontrol/Registration.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using corvanth::app::VELK_SHELLWINDOW;

std::string self;

// Child: start-up as corvanth runs it; report once the shell is shown and the queue is empty.
class ShownAndIdle : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !reported_) {
            if (auto* shell = dynamic_cast<VELK_SHELLWINDOW*>(watched)) {
                reported_ = true;
                QTimer::singleShot(0, shell, [shell] {
                    std::fputs("idle\n", stdout);
                    std::fflush(stdout);
                    shell->setCONFIRMCLOSE(false);
                    shell->FILEEXIT();
                });
            }
        }
        return false;
    }

private:
    bool reported_ = false;
};

int runChild(int argc, char** argv, const char* folder) {
    fs::current_path(folder);
    corvanth::browsercontrol::prepareProcess();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ShownAndIdle watch;
    application.installEventFilter(&watch);
    corvanth::app::registerWindowClasses();
    corvanth::browsercontrol::registerControls();
    corvanth::app::APP app;
    return app.START();
}

// Parent: the time from spawning a child to its "idle" line.
double timeOneStart(const std::string& folder) {
    const auto start = std::chrono::steady_clock::now();
    const corvanth::bench::Child child =
        corvanth::bench::spawnChild({self, "--child", folder}, {}, {}, true);
    const pid_t pid = child.pid;
    FILE* lines = child.output;
    char line[64] = {};
    const bool idle = std::fgets(line, sizeof line, lines) && std::strcmp(line, "idle\n") == 0;
    const auto end = std::chrono::steady_clock::now();
    std::fclose(lines);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!idle || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the child did not reach an idle shell in " + folder);
    return std::chrono::duration<double>(end - start).count();
}

fs::path benchFolder(const char* name) {
    return fs::temp_directory_path() / ("corvanth-bench-" + std::to_string(getpid())) / name;
}

const fs::path& sampleFolder() {
    static const fs::path folder = [] {
        fs::path f = benchFolder("sample");
        corvanth::bench::makeWelcomedSample(f, CORVANTH_SAMPLE_KB);
        return f;
    }();
    return folder;
}

const fs::path& syntheticFolder() {
    static const fs::path folder = [] {
        fs::path f = benchFolder("synthetic");
        corvanth::bench::makeWelcomedSynthetic(f);
        return f;
    }();
    return folder;
}

void startUp(benchmark::State& state, const fs::path& folder) {
    for (auto _ : state)
        state.SetIterationTime(timeOneStart(folder.string()));
}

void BM_StartupSample(benchmark::State& state) {
    startUp(state, sampleFolder());
}
void BM_StartupSynthetic(benchmark::State& state) {
    startUp(state, syntheticFolder());
}

BENCHMARK(BM_StartupSample)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupSynthetic)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, argv[2]);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    self = fs::canonical("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(fs::temp_directory_path() / ("corvanth-bench-" + std::to_string(getpid())),
                   ignored);
    return 0;
}
