// End-to-end tests on the real program: a copy of the built sample knowledge base, the
// program's start-up with every box answered, and the launch window's entry of a term.
#pragma once

#include "AppTestSupport.h"
#include "WindowTestSupport.h"

#include "app/App.h"
#include "app/Shell.h"
#include "support/FixtureKb.h"
#include "views/DRUMEVIEW.h"
#include "views/PROBEYIELDALT.h"
#include "views/Register.h"
#include "views/WindowSupport.h"
#include "wcl/ListControls.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <stdlib.h> // mkdtemp
#include <string>

namespace corvanth::views::roadtest {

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
        registerWindowClasses();
        setProgramEnd([this] { ++programEnds; });
    }
    ~Program() {
        setProgramEnd({});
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
            wintest::settle();
            road(shell);
        });
    }

    apptest::BrowserControlPresence browser{true};
    apptest::BoxRecorder boxes{wcl::BoxOk};
    app::APP app;
    int programEnds = 0;
};

inline int itemOfTerm(wcl::Window& launch, const QString& term) {
    auto* list = launch.control<wcl::LISTBOX>(QStringLiteral("LISTBOX1"));
    for (int i = 1; i <= list->ITEMCOUNT(); ++i) {
        if (list->GETITEM(i).trimmed() == term)
            return i;
    }
    return 0;
}

// Ctrl+N, the term picked in the launch window, "&Launch Probe": the new workspace, or null
// (with the failed step reported).
inline PROBEYIELDALT* launchByKeys(app::VELK_SHELLWINDOW& shell, const QString& term) {
    shell.mainWindow()->activateWindow();
    QApplication::setActiveWindow(shell.mainWindow());
    QTest::keyClick(shell.mainWindow(), Qt::Key_N, Qt::ControlModifier);
    wintest::settle();
    auto* launch = wintest::newestOpen<DRUMEVIEW>(QStringLiteral("DRUMEVIEW"));
    if (!launch) {
        ADD_FAILURE() << "Ctrl+N opened no launch window";
        return nullptr;
    }
    const int item = itemOfTerm(*launch, term);
    if (item == 0) {
        ADD_FAILURE() << "no term " << term.toStdString();
        return nullptr;
    }
    wintest::pick(*launch, QStringLiteral("LISTBOX1"), item);
    if (!wintest::click(*launch, QStringLiteral("PUSHBUTTON1"))) {
        ADD_FAILURE() << "Launch Probe is disabled";
        return nullptr;
    }
    wintest::settle();
    return wintest::newestOpen<PROBEYIELDALT>(QStringLiteral("PROBEYIELDALT"));
}

} // namespace corvanth::views::roadtest
