// Tests of the probe-view windows on the real program: a copy of the built sample knowledge
// base in a temporary folder, and the program's start-up on it with the shell shown.
#pragma once

#include "WindowTestSupport.h"

#include "AppTestSupport.h"

#include "app/App.h"
#include "app/Shell.h"
#include "app/WindowSupport.h"
#include "views/ProbeLaunchWindow.h"
#include "views/Register.h"
#include "wcl/ListControls.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <stdlib.h> // mkdtemp
#include <string>

namespace corvanth::views::wintest {

// A copy of the built sample knowledge base in a temporary folder.
struct SampleCopy {
    SampleCopy() {
        const char* build = std::getenv("CORVANTH_BUILD_DIR");
        if (!build)
            throw std::runtime_error("CORVANTH_BUILD_DIR is not set");
        std::string templ =
            (std::filesystem::temp_directory_path() / "corvanth-road-XXXXXX").string();
        if (!mkdtemp(templ.data()))
            throw std::runtime_error("cannot make a temporary folder");
        folder = templ;
        std::filesystem::copy(std::filesystem::path(build) / "kb" / "sample", folder,
                              std::filesystem::copy_options::recursive);
    }
    ~SampleCopy() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
};

// The program's start-up on `folder`, with the browser control present (start-up asks for
// it) and every box recorded and answered OK; run() hands the shown shell to a road, then
// ends the program through "E&xit".
struct Program {
    explicit Program(const std::string& folder) : app(folder) {
        views::registerWindowClasses();
        app::setProgramEnd([this] { ++programEnds; });
    }
    ~Program() {
        app::setProgramEnd({});
        support::FixtureKb::resetState();
    }
    int run(const std::function<void(app::VELK_SHELLWINDOW&)>& road) {
        return apptest::startAndThen(app, [&](app::VELK_SHELLWINDOW& shell) {
            // The welcome window of a first start is not part of this road.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* window = qobject_cast<wcl::Window*>(w);
                    window && window->className() == QLatin1String("HELLO"))
                    window->ENDWINDOW();
            }
            settle();
            road(shell);
        });
    }

    apptest::BrowserControlPresence browser{true};
    apptest::BoxRecorder boxes{wcl::BoxOk};
    app::APP app;
    int programEnds = 0;
};

// Ctrl+N on the shown shell, as a person presses it: the launch window it opens (null when none).
inline DRUMEVIEW* pressNewProbe(app::VELK_SHELLWINDOW& shell) {
    shell.mainWindow()->activateWindow();
    QApplication::setActiveWindow(shell.mainWindow());
    QTest::keyClick(shell.mainWindow(), Qt::Key_N, Qt::ControlModifier);
    settle();
    return newestOpen<DRUMEVIEW>(QStringLiteral("DRUMEVIEW"));
}

// The list position of `term` (without its trailing blanks) in the launch window; 0 when absent.
inline int itemOfTerm(wcl::Window& launch, const QString& term) {
    auto* list = launch.control<wcl::LISTBOX>(QStringLiteral("LISTBOX1"));
    for (int i = 1; i <= list->ITEMCOUNT(); ++i) {
        if (list->GETITEM(i).trimmed() == term)
            return i;
    }
    return 0;
}

} // namespace corvanth::views::wintest
