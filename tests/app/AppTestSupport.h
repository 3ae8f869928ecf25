// Tests of the application frame: what several test files share: answering message boxes,
// running start-up until the shell is shown, snapshots of a folder's files, and a file layer
// that records the order in which table files are closed.
#pragma once

#include "support/WindowDriver.h"
#include "table/FileIO.h"

#include <QString>
#include <QVector>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace corvanth::app {
class APP;
class VELK_SHELLWINDOW;
} // namespace corvanth::app

namespace corvanth::wcl {
struct UiHook;
class Window;
} // namespace corvanth::wcl

namespace corvanth::apptest {

struct Box {
    QString title;
    QString text;
    int type = 0;
    bool owned = false;
};

// Answers every message box with `answer` (6 Yes, 7 No, 1 OK) and keeps what was asked, as
// Box; the previous answers come back when it goes.
class BoxRecorder {
public:
    explicit BoxRecorder(int answer = 1);
    void setAnswer(int answer) { recorder_.boxAnswer = answer; }
    const std::vector<Box>& boxes() const { return boxes_; }

private:
    std::vector<Box> boxes_;
    support::UiRecorder recorder_;
};

// Whether "Shell.Explorer" is registered while it lives.
class BrowserControlPresence {
public:
    explicit BrowserControlPresence(bool present);
    ~BrowserControlPresence();
};

// Runs START; once the shell window is shown, `whenShown` runs inside the message loop, and the
// shell is then closed with the quit question answered Yes (unless `whenShown` closed it).
int startAndThen(app::APP& app, const std::function<void(app::VELK_SHELLWINDOW&)>& whenShown);

// Name -> bytes of every file in a folder.
std::map<std::string, std::string> snapshot(const std::string& folder);

// The real file layer, logging the base name of every file as it is closed.
class ClosingLog : public table::FileIO {
public:
    std::unique_ptr<table::File> open(const std::string& path, bool create, OpenResult& result,
                                      std::string& errorText) override;
    std::unique_ptr<table::File> openToRead(const std::string& path, OpenResult& result,
                                            std::string& errorText) override;
    std::string findCaseInsensitive(const std::string& folder, const std::string& name) override;
    bool rename(const std::string& from, const std::string& to, std::string& errorText) override {
        return real_->rename(from, to, errorText);
    }
    bool remove(const std::string& path) override { return real_->remove(path); }
    bool syncFolder(const std::string& folder, std::string& errorText) override {
        return real_->syncFolder(folder, errorText);
    }
    std::vector<std::string> closed; // in order; the same name once, at its first close

private:
    std::unique_ptr<table::File> logged(const std::string& path, std::unique_ptr<table::File> file);
    std::shared_ptr<table::FileIO> real_ = table::defaultFileIO();
};

using support::clickAtCentre;
using support::emptyTemplate;

// How many windows of a class are open.
inline int openWindows(const QString& className) {
    return static_cast<int>(support::openWindows(className).size());
}

// A shell window as start-up leaves it: the program-wide shell, the main menu with start-up's
// rule for the history commands, shown.
app::VELK_SHELLWINDOW* showShellWithMainMenu();
// Destroys every other window of the program, then the shell, and forgets the shell.
void closeShellAndWindows(app::VELK_SHELLWINDOW* shell);

} // namespace corvanth::apptest
