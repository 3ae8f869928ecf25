// corvanth-kb repair FOLDER: makes the repairs that Corvanth's start-up makes to a knowledge-base
// folder, in the same order and recorded the same way in the folder's CORVANTH.ERR, so that
// other programs reading the tables after a crash see them as Corvanth will: a commit cut short
// rolled back, an append that did not finish rolled back (its bytes kept beside the table), a
// journal that holds no commit removed, an index file that is missing, damaged or out of step
// rebuilt. Every table is opened and checked first (exclusively, so a folder that a running
// Corvanth holds is refused); a failure there writes nothing and gives status 1.
#include "Verb.h"

#include "app/layouts/StartupRepairs.h"

#include <filesystem>
#include <map>

namespace corvanth::kb {

int repair(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    using namespace corvanth::table;
    if (!oneFolder(args, "repair", err))
        return 2;
    const std::string& folder = args[0];
    std::map<app::KbTable, std::unique_ptr<Table>> tables;
    RepairPlan plan;
    app::StartupErrorScope errors;
    const auto failure = [&](const TableAbort& abort) {
        const TableError& e = errors.first() ? *errors.first() : abort.error;
        return e.message + (e.kind == TableError::Kind::InUse ? " (is Corvanth running?)" : "");
    };
    try {
        app::checkForStartup(
            folder, defaultFileIO(),
            [&](app::KbTable t) -> std::unique_ptr<Table>& { return tables[t]; }, plan, errors);
    } catch (const TableAbort& abort) {
        err << "corvanth-kb: nothing was repaired in " << folder << ": " << failure(abort) << "\n";
        return 1;
    }
    const bool nothing = plan.empty();
    int status = 0;
    try {
        plan.run([&](const std::string& done) {
            out << "repaired " << done << "\n";
            if (!app::appendToLog(folder, app::kRepairedTitle, done)) {
                err << "corvanth-kb: the repair above could not be recorded in "
                    << (std::filesystem::path(folder) / app::kErrorLogFile).string() << "\n";
                status = 1;
            }
        });
        for (auto& [t, table] : tables)
            table->close();
    } catch (const TableAbort& abort) {
        err << "corvanth-kb: a repair in " << folder << " failed: " << failure(abort) << "\n";
        status = 1;
    }
    if (nothing)
        out << "nothing to repair in " << folder << "\n";
    return status;
}

} // namespace corvanth::kb
