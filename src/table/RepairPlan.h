// Table engine: the repairs a program makes to its files at start-up, kept apart from the checks.
// Opening a table, its memo file and its index writes nothing; what needs a write is collected
// here while every file is checked, and run only when every check has passed, so that a start
// that stops part way has changed no byte. Each repair that was made is told to the caller
// (which records it), in the order the repairs were added.
#pragma once

#include "Table.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace corvanth::table {

class RepairPlan {
public:
    struct Repair {
        std::string file;                 // the file it writes
        std::string finding;              // what the check found, one sentence
        std::function<std::string()> run; // makes the repair and tells what was done
    };

    void add(Repair repair);
    // One repair for each finding of the open table (Table::findings) of the kind given (of
    // every kind when none is), made by Table::repair.
    void addFindings(Table& table, std::optional<Finding::Kind> only = std::nullopt);

    bool empty() const { return repairs_.empty(); }
    const std::vector<Repair>& repairs() const { return repairs_; }

    // Makes the repairs in order; `done` gets the text of each one made. A repair that fails
    // throws (the engine's error hook decides) and the rest are not made.
    void run(const std::function<void(const std::string&)>& done);

private:
    std::vector<Repair> repairs_;
};

} // namespace corvanth::table
