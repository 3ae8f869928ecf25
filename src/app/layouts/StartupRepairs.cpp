// Application frame, table layouts: start-up's check of a knowledge-base folder and the repairs it
// collects (StartupRepairs.h).
#include "StartupRepairs.h"

#include "table/Paths.h"

#include <ctime>
#include <filesystem>
#include <fstream>

namespace corvanth::app {

using table::Finding;
using table::Table;
using table::TableError;

StartupErrorScope::StartupErrorScope() {
    // The hook holds this object's address, so the scope must outlive every table operation it
    // watches. Later reports leave first_ alone until forget() clears it.
    table::setErrorHook([this](const TableError& e) {
        if (!first_)
            first_ = e;
        return table::ErrorAnswer::Abort;
    });
}

StartupErrorScope::~StartupErrorScope() {
    // Leaves no hook at all rather than the one set before, so two of these scopes must not
    // overlap.
    table::setErrorHook({});
}

bool programWrites(KbTable t) {
    return t == KbTable::DrumeDbt || t == KbTable::QuistDbt || t == KbTable::QuistNtx ||
           t == KbTable::MorvelDbt;
}

std::unique_ptr<Table> openForStartup(const std::string& folder,
                                      const std::shared_ptr<table::FileIO>& io, KbTable t,
                                      table::RepairPlan& plan) {
    const std::string path =
        (std::filesystem::path(folder) / std::string(layout(t).fileName)).string();
    // Its index is attached next: its key field comes along with opening's pass over the records.
    const IndexLayout* index = indexOf(t);
    // A table without an index passes an empty key field; MORVEL.DBF, for example, passes
    // HEURISTIC.
    auto opened = Table::open(path, io, index ? index->keyField : std::string_view());
    if (!opened) // an engine that gives up instead of throwing
        throw table::TableAbort(
            {TableError::Kind::Io, path, 0, path + " could not be opened", "open", false});
    if (programWrites(t))
        for (Finding::Kind kind : {Finding::Kind::InterruptedCommit,
                                   Finding::Kind::UnfinishedAppend, Finding::Kind::IdleJournal})
            plan.addFindings(*opened, kind);
    return opened;
}

void attachIndexForStartup(const std::string& folder, const IndexLayout& index, Table& t,
                           table::RepairPlan& plan, StartupErrorScope& errors) {
    try {
        t.attachIndex(std::string(index.baseName));
    } catch (const table::TableAbort& abort) {
        // The hook's first report goes before the exception's own error. It is copied, so it stays
        // usable after errors.forget() below.
        const TableError e = errors.first() ? *errors.first() : abort.error;
        // Only the file name counts, in any case: "morvel.ntx" matches MORVEL.NTX, but trouble
        // with the table's own file does not and is thrown on.
        const bool indexFile = table::sameNameIgnoringCase(
            std::filesystem::path(e.file).filename().string(), std::string(index.fileName));
        if (!indexFile ||
            (e.kind != TableError::Kind::NotFound && e.kind != TableError::Kind::Damaged))
            throw;
        // This failure is now dealt with. If it stayed, the next failing index would be judged by
        // this old error, because the hook keeps only the first.
        errors.forget();
        // A damaged file is written over where it lies, whatever the case of its name.
        const bool missing = e.kind == TableError::Kind::NotFound;
        const std::string file =
            missing ? (std::filesystem::path(folder) / std::string(index.fileName)).string()
                    : e.file;
        const std::string finding = missing ? "The index file " + file + " is missing" : e.message;
        const std::string key(index.keyField);
        // The strings are copied into the repair but the table is held by reference, so it must
        // stay open at the same address until the plan has run.
        plan.add({file, finding, [&t, file, key, finding] {
                      t.createIndex(file, key);
                      return finding + "; it has been rebuilt from " + t.path();
                  }});
    }
}

void addIndexRepairs(const std::function<Table&(KbTable)>& tableOf, table::RepairPlan& plan) {
    for (const IndexLayout& index : indexLayouts())
        plan.addFindings(tableOf(index.table), Finding::Kind::IndexOutOfStep);
}

void checkForStartup(const std::string& folder, const std::shared_ptr<table::FileIO>& io,
                     const TableSlot& slot, table::RepairPlan& plan, StartupErrorScope& errors) {
    // Every slot is filled before the first index is attached, because attaching dereferences the
    // slot. If a table fails to open, the slots before it keep their tables.
    for (KbTable t : allTables())
        slot(t) = openForStartup(folder, io, t, plan);
    for (const IndexLayout& index : indexLayouts())
        attachIndexForStartup(folder, index, *slot(index.table), plan, errors);
    addIndexRepairs([&](KbTable t) -> Table& { return *slot(t); }, plan);
}

bool appendToLog(const std::string& folder, const std::string& title, const std::string& text) {
    // Append mode creates a missing log and keeps earlier entries.
    std::ofstream log(std::filesystem::path(folder) / kErrorLogFile,
                      std::ios::app | std::ios::binary);
    if (!log)
        return false;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The stamp takes 19 characters and a terminating null for a four-digit year, well within the
    // buffer.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
    log << stamp << ' ' << title << '\n' << text << "\n\n";
    // Flushing first brings out a failed write, such as on a full disk, so that the result below
    // reports it.
    log.flush();
    return static_cast<bool>(log);
}

} // namespace corvanth::app
