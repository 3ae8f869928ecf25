// Application frame, table layouts: the repairs start-up makes to a knowledge-base folder, shared
// by start-up (App.cpp) and `corvanth-kb repair`, so that both make the same repairs in the same
// order. While the tables are opened and the indexes attached, what needs a write joins one
// repair plan (table/RepairPlan.h), and nothing is written; the plan runs only once every file
// has passed its check, and each repair made is recorded in the folder's error log CORVANTH.ERR.
// Standard library and the table engine only.
#pragma once

#include "app/layouts/TableLayouts.h"

#include "table/FileIO.h"
#include "table/RepairPlan.h"
#include "table/Table.h"
#include "table/TableError.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace corvanth::app {

// While start-up checks the tables, a failing table operation ends the check: the hook keeps the
// first report and answers Abort, which makes the engine throw TableAbort.
class StartupErrorScope {
public:
    StartupErrorScope();
    ~StartupErrorScope();
    StartupErrorScope(const StartupErrorScope&) = delete;
    StartupErrorScope& operator=(const StartupErrorScope&) = delete;
    const std::optional<table::TableError>& first() const { return first_; }
    void forget() { first_.reset(); }

private:
    std::optional<table::TableError> first_;
};

// The state tables, which the program itself writes: what a commit or an append of theirs that
// was cut short left is mended at start-up. The knowledge tables are only read, and stay as
// they are.
bool programWrites(KbTable t);

// Opens the table `t` of `folder`; its findings that start-up mends join the plan: for a table
// the program writes, a commit cut short, an append that did not finish and a journal that
// holds no commit, in that order.
std::unique_ptr<table::Table> openForStartup(const std::string& folder,
                                             const std::shared_ptr<table::FileIO>& io, KbTable t,
                                             table::RepairPlan& plan);

// Attaches the index `index` to its open table `t`. An index file that is missing or damaged
// does not end the check: the tables are the truth, and its rebuild from the table joins the
// plan. Any other failure is thrown on.
void attachIndexForStartup(const std::string& folder, const IndexLayout& index, table::Table& t,
                           table::RepairPlan& plan, StartupErrorScope& errors);

// Once every index is attached: each that is out of step with its table joins the plan.
void addIndexRepairs(const std::function<table::Table&(KbTable)>& tableOf, table::RepairPlan& plan);

// Start-up's check of a whole folder, for a program that only repairs it: the nine tables opened
// in start-up order into their slots, then the three indexes attached, each step as start-up
// makes it. A failure throws TableAbort with the first error in `errors`, nothing written.
using TableSlot = std::function<std::unique_ptr<table::Table>&(KbTable)>;
void checkForStartup(const std::string& folder, const std::shared_ptr<table::FileIO>& io,
                     const TableSlot& slot, table::RepairPlan& plan, StartupErrorScope& errors);

// The title of a repair's entry in the error log.
inline constexpr const char* kRepairedTitle = "REPAIRED";
// The name of the error log in the working folder.
inline constexpr const char* kErrorLogFile = "CORVANTH.ERR";

// Appends an entry to the error log of `folder` as every entry is written: the local time
// (yyyy-MM-ddTHH:mm:ss), a blank and the title on one line, the text, and a blank line. False
// when the log cannot be written.
bool appendToLog(const std::string& folder, const std::string& title, const std::string& text);

} // namespace corvanth::app
