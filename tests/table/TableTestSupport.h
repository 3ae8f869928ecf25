// Tests of the table engine: a temporary folder per test, an error hook that records what it
// is told, and the small tables the tests build.
#pragma once

#include "table/Table.h"
#include "table/TableError.h"
#include "table/TestSwitches.h"
#include "table/Verify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace corvanth::table::test {

class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "corvanth-table-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Installs a hook that records every error and gives one answer; restores the default after.
class RecordingHook {
public:
    explicit RecordingHook(ErrorAnswer answer = ErrorAnswer::Ignore) : answer_(answer) {
        setErrorHook([this](const TableError& e) {
            errors.push_back(e);
            return answer_;
        });
    }
    ~RecordingHook() { setErrorHook({}); }
    std::vector<TableError> errors;

private:
    ErrorAnswer answer_;
};

// Read in one piece: the trials read whole folders after every cut.
inline std::vector<unsigned char> fileBytes(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec); // fails for a folder
    std::ifstream in(path, std::ios::binary);
    if (ec || !in)
        return {};
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

inline void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

struct CommandOutput {
    int status;       // the exit status, -1 when the program did not exit by itself
    std::string text; // standard output and standard error together
};

// Runs a shell command and collects what it writes.
inline CommandOutput runCommand(const std::string& command) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return {-1, "popen failed"};
    std::string text;
    std::array<char, 65536> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        text.append(buffer.data(), n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

inline std::string problemsText(const std::vector<Problem>& problems) {
    std::string s;
    for (const Problem& p : problems)
        s += p.text() + "\n";
    return s;
}

// Only what no repair can mend.
inline std::string damageText(const std::vector<Problem>& problems) {
    std::string s;
    for (const Problem& p : problems)
        if (p.kind == Problem::Kind::Damaged)
            s += p.text() + "\n";
    return s;
}

// Makes every repair the open table's findings ask for.
inline void repairAll(Table& t) {
    const std::vector<Finding> findings = t.findings();
    for (const Finding& f : findings)
        t.repair(f);
}

// One row of the test tables: an element number, a name, a flag and a memo.
struct Row {
    int number;
    std::string name;
    bool flag;
    std::string memo;
    bool operator==(const Row&) const = default;
};

inline std::vector<FieldSpec> rowFields() {
    return {{"ANN_NO", FieldType::Numeric, 4, 0},
            {"NAME", FieldType::Character, 12, 0},
            {"FLAG", FieldType::Logical, 1, 0},
            {"FCM", FieldType::Memo, 10, 0}};
}

inline void appendRow(Table& t, const Row& r) {
    t.append();
    t.write("ANN_NO", r.number);
    t.write("NAME", r.name);
    t.write("FLAG", r.flag);
    t.write("FCM", r.memo);
}

inline Row readRow(const Table& t) {
    std::string name = t.readText("NAME");
    name.erase(name.find_last_not_of(' ') + 1);
    return {static_cast<int>(t.readNumber("ANN_NO")), name, t.readLogical("FLAG"),
            t.readText("FCM")};
}

// Every row in the table's current order.
inline std::vector<Row> allRows(Table& t) {
    std::vector<Row> rows;
    for (t.goTop(); !t.eof(); t.skip())
        rows.push_back(readRow(t));
    return rows;
}

inline std::unique_ptr<Table> makeRowTable(const std::string& path, const std::vector<Row>& rows) {
    auto t = Table::create(path, rowFields());
    for (const Row& r : rows)
        appendRow(*t, r);
    t->commit();
    return t;
}

// Every record in record order, deleted ones marked.
inline std::vector<std::string> recordsOf(const std::string& path) {
    std::vector<std::string> out;
    RecordingHook hook(ErrorAnswer::Ignore);
    auto t = Table::open(path);
    if (!t)
        return {"cannot open: " + (hook.errors.empty() ? std::string() : hook.errors[0].message)};
    for (std::uint32_t n = 1; n <= t->recordCount(); ++n) {
        t->goTo(n);
        const Row r = readRow(*t);
        out.push_back(std::to_string(r.number) + "|" + r.name + "|" + (r.flag ? "T" : "F") + "|" +
                      r.memo + (t->isDeleted() ? "|deleted" : ""));
    }
    if (!hook.errors.empty())
        out.push_back("error: " + hook.errors[0].message);
    return out;
}

// The index, attached to the table, must find every record by its key.
inline std::string indexAgreement(const std::string& tablePath) {
    RecordingHook hook(ErrorAnswer::Ignore);
    auto t = Table::open(tablePath);
    if (!t)
        return "cannot open";
    t->attachIndex("T");
    std::string trouble;
    for (std::uint32_t n = 1; n <= t->recordCount(); ++n) {
        t->goTo(n);
        const double key = t->readNumber("ANN_NO");
        if (!t->seek(key) || t->readNumber("ANN_NO") != key)
            trouble += "key " + std::to_string(key) + " not found; ";
    }
    for (const TableError& e : hook.errors)
        trouble += e.message + "; ";
    return trouble;
}

// Turns one of the engine's planted faults on for a scope.
struct SwitchOn {
    explicit SwitchOn(bool TestSwitches::*which) : which_(which) { testSwitches().*which_ = true; }
    ~SwitchOn() { testSwitches().*which_ = false; }
    bool TestSwitches::*which_;
};

// The table of the trials: 40 rows with memos, rows 5 and 17 deleted, an index T.NTX on ANN_NO.
inline void buildTrialTable(const TempDir& where) {
    std::vector<Row> rows;
    for (int i = 1; i <= 40; ++i)
        rows.push_back({(i * 17) % 97, "row " + std::to_string(i), i % 2 == 0,
                        "memo of row " + std::to_string(i)});
    auto t = makeRowTable(where.file("T.DBF"), rows);
    for (std::uint32_t n : {5u, 17u}) {
        t->goTo(n);
        t->deleteRecord();
    }
    t->commit();
    t->createIndex(where.file("T.NTX"), "ANN_NO");
}

// What is wrong with the trial table in `where` when it must verify, with its index (when
// there is one) in step, and hold one of `states` (as recordsOf gives them): empty when nothing.
// After a cut (`interrupted`), the journal of a commit cut short and the bytes of an append
// left past the record count are findings for the repair, not faults; with `indexMayLag`, so
// is an index out of step (a cut in the repair that writes it anew).
inline std::string stateFindings(const TempDir& where,
                                 const std::vector<std::vector<std::string>>& states,
                                 bool interrupted = false, bool indexMayLag = false) {
    const bool indexed = std::filesystem::exists(where.file("T.NTX"));
    std::string found;
    for (const Problem& p : verifyTable(where.file("T.DBF")))
        if (!interrupted || (p.kind != Problem::Kind::UnfinishedAppend &&
                             p.kind != Problem::Kind::InterruptedCommit))
            found += p.text() + "\n";
    if (indexed)
        for (const Problem& p : verifyIndex(where.file("T.NTX"), where.file("T.DBF")))
            if (!indexMayLag || p.kind != Problem::Kind::OutOfStep)
                found += p.text() + "\n";
    const auto records = recordsOf(where.file("T.DBF"));
    if (std::find(states.begin(), states.end(), records) == states.end())
        found += "not in an expected state: " + ::testing::PrintToString(records) + "\n";
    if (std::string index = indexed ? indexAgreement(where.file("T.DBF")) : ""; !index.empty())
        found += "index: " + index + "\n";
    return found;
}

inline void copyFolder(const TempDir& from, const TempDir& to) {
    for (const auto& e : std::filesystem::directory_iterator(from.path()))
        std::filesystem::copy_file(e.path(), to.path() / e.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
}

} // namespace corvanth::table::test
