// Table engine: the start-up repairs, run after every check.
#include "RepairPlan.h"

#include <utility>

namespace corvanth::table {

void RepairPlan::add(Repair repair) {
    repairs_.push_back(std::move(repair));
}

void RepairPlan::addFindings(Table& table, std::optional<Finding::Kind> only) {
    // The closure holds its own copy of the finding but only a reference to the table, which must
    // outlive the run.
    for (const Finding& f : table.findings())
        if (!only || f.kind == *only)
            add({f.file, f.text, [&table, f] { return table.repair(f); }});
}

void RepairPlan::run(const std::function<void(const std::string&)>& done) {
    // The plan is emptied first, so after a throw the remaining repairs are dropped and not kept
    // for another run.
    auto repairs = std::exchange(repairs_, {});
    for (const Repair& r : repairs) {
        const std::string text = r.run();
        if (done)
            done(text);
    }
}

} // namespace corvanth::table
