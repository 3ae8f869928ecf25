// Application frame: the application object APP and its start-up. START opens the nine tables
// into the program-wide state (ProgramState.h), loads the lists the rest of the system reads,
// attaches or rebuilds the indexes, creates the shell window with its menu, opens the welcome
// window on first use, checks for the web-browser control and runs the message loop.
//
// Opening and checking writes nothing. A table or memo file that is missing, held by another
// program or damaged stops start-up with one notice naming the file and the working folder
// (also recorded in CORVANTH.ERR); nothing has been written to any file then. Only when every
// file has passed its check are the repairs made, each recorded in CORVANTH.ERR: an index file
// that is missing, damaged or out of step is rebuilt from its table, and in a table the program
// writes, a commit cut short is rolled back, an append that did not finish is rolled back (its
// bytes kept beside the table) and a journal that holds no commit is removed. The check and the
// repairs are shared with `corvanth-kb repair` (app/layouts/StartupRepairs.h).
#pragma once

#include "app/layouts/StartupRepairs.h"
#include "app/layouts/TableLayouts.h"

#include "table/FileIO.h"
#include "table/RepairPlan.h"
#include "table/Table.h"
#include "table/TableError.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace corvanth::app {

class APP {
public:
    // `folder` is the working folder that holds the tables; `io` the engine's file layer.
    explicit APP(std::filesystem::path folder = std::filesystem::current_path(),
                 std::shared_ptr<table::FileIO> io = table::defaultFileIO());
    ~APP();
    APP(const APP&) = delete;
    APP& operator=(const APP&) = delete;

    // The whole start-up; returns when the program is to end, with its exit code.
    int START();

    void GETMETAPHORS();
    void SETINDEXES(StartupErrorScope& errors);
    void LOADURLS();
    void INITIALIZE();

    // Steps 1 to 8 of start-up: the tables and the lists. On a table that fails to open or
    // read, the tables opened so far are closed and the failure is returned; nothing is shown.
    // Once the settings are read, the tables are opened and checked on a thread of their own
    // while `alongside` runs on this one (it may read the settings, nothing else of the state).
    std::optional<table::TableError> openKnowledgeBase(const std::function<void()>& alongside = {});

    const std::filesystem::path& folder() const { return folder_; }

    // The notice start-up shows for a table that fails: names the file and the working folder.
    static QString tableFailureText(const table::TableError& error,
                                    const std::filesystem::path& folder);
    // The stop notice when the web-browser control is missing: what this build needs and where
    // its helper program was looked for.
    static QString missingControlText();

private:
    void openInto(KbTable t);
    void loadSettings();
    void openKnowledgeTables();
    void loadProbeTerms();
    void makeRepairs();
    // Start-up's entries in the error log CORVANTH.ERR of the working folder.
    void appendToStartupLog(const QString& title, const QString& text) const;
    // The stop notice of start-up, also recorded in the error log.
    void startupStop(const QString& text) const;

    std::filesystem::path folder_;
    std::shared_ptr<table::FileIO> io_;
    table::RepairPlan repairs_; // collected while the files are checked, made after
};

// The program-wide table object of a table.
std::unique_ptr<table::Table>& tableObject(KbTable t);

// TRUE when the class key "Software\Classes\" + className can be opened (the key is released
// at once).
bool __CHECKOCX(const QString& className);

// The seven tables that stay open until exit, closed in the order the exit command closes them:
// QUIST.DBF, QUIST.DBT, QUIST.NTX, MORVEL.DBT, MORVEL.DBF, HALVOREN.DBF, TESK.DBF.
void closeExitTables();
// Every table still open, the exit tables in that order first, then the probe terms and the
// settings. Used at the program's end and by the error handler's abort.
void closeAllTables();

// The text with a word joiner after every "/", so that a notice never breaks a path there.
QString unbreakablePaths(QString text);

// Routes the table engine's error reports to the window library's error handler.
void connectTableErrors();

} // namespace corvanth::app
