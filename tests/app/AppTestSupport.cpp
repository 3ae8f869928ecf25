// Tests of the application frame: shared helpers.
#include "AppTestSupport.h"

#include "app/App.h"
#include "app/Menus.h"
#include "app/ProgramState.h"
#include "app/Shell.h"

#include "wcl/ControlRegistry.h"
#include "wcl/UiHook.h"
#include "wcl/Window.h"

#include <QApplication>
#include <QTest>

#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace corvanth::apptest {

// Lets tests drive the program without a user: message boxes get a preset answer, the shell is
// found by polling while START runs, and table files are wrapped so that their closing can be
// observed. ClosingLog passes its calls on to the real file layer and wraps the files it opens in
// LoggedFile, which writes to the log as it is destroyed. The shell helpers share the program-wide
// shell pointer: showShellWithMainMenu sets it and closeShellAndWindows must clear it.
BoxRecorder::BoxRecorder(int answer) {
    recorder_.boxAnswer = answer;
    recorder_.onBox = [this](const wcl::MessageBoxRequest& r) {
        boxes_.push_back({r.title, r.text, r.type, r.owner != nullptr});
    };
}

// The factory yields a null control, so this serves tests that depend on the registration, not
// ones that use the control.
BrowserControlPresence::BrowserControlPresence(bool present) {
    auto& registry = wcl::ControlRegistry::instance();
    if (present)
        registry.add(QStringLiteral("Shell.Explorer"), [](const wcl::ControlContext&) {
            return std::unique_ptr<wcl::HostedControl>();
        });
    else
        registry.remove(QStringLiteral("Shell.Explorer"));
}

BrowserControlPresence::~BrowserControlPresence() {
    wcl::ControlRegistry::instance().remove(QStringLiteral("Shell.Explorer"));
}

int startAndThen(app::APP& app, const std::function<void(app::VELK_SHELLWINDOW&)>& whenShown) {
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        app::VELK_SHELLWINDOW* shell = app::shell();
        if (!shell || !shell->isVisible())
            return;
        // Stopped first, because whenShown may run the event loop itself and a further tick would
        // then call it a second time.
        poll.stop();
        whenShown(*shell);
        // The pointers are compared before shell is used, as whenShown may have closed and
        // destroyed it.
        if (app::shell() == shell && !shell->isClosed()) {
            BoxRecorder yes(6);
            shell->FILEEXIT();
        }
    });
    poll.start();
    return app.START();
}

std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

namespace {
class LoggedFile : public table::File {
public:
    LoggedFile(std::unique_ptr<table::File> file, std::string name, std::vector<std::string>& log)
        : file_(std::move(file)), name_(std::move(name)), log_(log) {}
    ~LoggedFile() override {
        // The real file is closed before its name is logged, so an entry means the closing is
        // done; closing A, B and A again logs A, B.
        file_.reset();
        if (std::find(log_.begin(), log_.end(), name_) == log_.end())
            log_.push_back(name_);
    }
    bool read(std::uint64_t o, void* b, std::size_t s, std::size_t& g) override {
        return file_->read(o, b, s, g);
    }
    bool write(std::uint64_t o, const void* d, std::size_t s) override {
        return file_->write(o, d, s);
    }
    bool truncate(std::uint64_t s) override { return file_->truncate(s); }
    bool sync() override { return file_->sync(); }
    bool size(std::uint64_t& s) override { return file_->size(s); }
    std::string errorText() const override { return file_->errorText(); }

private:
    std::unique_ptr<table::File> file_;
    std::string name_;
    // Refers to ClosingLog::closed, so the ClosingLog must outlive the files it handed out.
    std::vector<std::string>& log_;
};
} // namespace

std::unique_ptr<table::File> ClosingLog::open(const std::string& path, bool create,
                                              OpenResult& result, std::string& errorText) {
    return logged(path, real_->open(path, create, result, errorText));
}

std::unique_ptr<table::File> ClosingLog::openToRead(const std::string& path, OpenResult& result,
                                                    std::string& errorText) {
    return logged(path, real_->openToRead(path, result, errorText));
}

std::unique_ptr<table::File> ClosingLog::logged(const std::string& path,
                                                std::unique_ptr<table::File> file) {
    // A failed opening passes through as null and is not logged.
    if (!file)
        return file;
    return std::make_unique<LoggedFile>(std::move(file),
                                        std::filesystem::path(path).filename().string(), closed);
}

std::string ClosingLog::findCaseInsensitive(const std::string& folder, const std::string& name) {
    return real_->findCaseInsensitive(folder, name);
}

app::VELK_SHELLWINDOW* showShellWithMainMenu() {
    auto* shell = new app::VELK_SHELLWINDOW(nullptr);
    app::state().shell = shell;
    shell->setMENU(std::make_unique<app::MAINMENU>(shell));
    // Works on the shell's menu, so the menu must be set before.
    app::applyHistoryRule(*shell->menu());
    shell->SHOW();
    return shell;
}

void closeShellAndWindows(app::VELK_SHELLWINDOW*) {
    support::closeEveryWindow();
    // Cleared only after the windows are closed; left set, it would carry this shell's pointer
    // into the next test.
    app::state().shell = nullptr;
}

} // namespace corvanth::apptest
