// Tests of the table engine: a temporary folder per test, an error hook that records what it
// is told, and the small tables the tests build.
#pragma once

#include "table/Table.h"
#include "table/TableError.h"
#include "table/Verify.h"

#include <gtest/gtest.h>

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

inline std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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

} // namespace corvanth::table::test
