// Fault trials of the table engine: each operation runs with the Nth file call failing (or, in
// a child process, with the process ending there as if killed), for N = 1, 2, ... until it runs
// through without reaching the fault. After every failed trial the
// files, copied at once and again after the table is closed, must verify and hold the table
// either as it was before the operation or as it is after it, never anything in between.
#include "TableTestSupport.h"

#include "table/FaultyFileIO.h"

#include <sys/wait.h>
#include <unistd.h>

namespace corvanth::table::test {
namespace {

// Every record in record order, deleted ones marked.
std::vector<std::string> recordsOf(const std::string& path) {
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
std::string indexAgreement(const std::string& tablePath) {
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

struct Operation {
    const char* name;
    std::function<void(Table&)> run;
};

class FaultTrials : public ::testing::TestWithParam<FaultyFileIO::Fault> {
protected:
    void build(const TempDir& where) const {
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

    static void copyFolder(const TempDir& from, const TempDir& to) {
        for (const auto& e : std::filesystem::directory_iterator(from.path()))
            std::filesystem::copy_file(e.path(), to.path() / e.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    }

    // Checks the files in `where` against the states before and after the operation.
    static void expectBeforeOrAfter(const TempDir& where, const std::vector<std::string>& before,
                                    const std::vector<std::string>& after,
                                    const std::string& when, bool killed = false) {
        SCOPED_TRACE(when);
        // An append ended with its process is left past the record count, for the roll-back;
        // one that failed takes back what it wrote.
        const auto problems = verifyTable(where.file("T.DBF"));
        EXPECT_EQ(killed ? damageText(problems) : problemsText(problems), "");
        EXPECT_EQ(problemsText(verifyIndex(where.file("T.NTX"))), "")
            << "the index is a sound tree";
        const auto records = recordsOf(where.file("T.DBF"));
        EXPECT_TRUE(records == before || records == after) << "neither before nor after:\n"
                                                           << ::testing::PrintToString(records);
        EXPECT_EQ(indexAgreement(where.file("T.DBF")), "");
    }

    // Runs the operation with call n failing; copies the files to `atOnce` before the table is
    // closed. True when the fault was reached.
    bool failInPlace(const TempDir& live, const TempDir& atOnce, const Operation& op,
                     std::uint64_t n) const {
        auto io = std::make_shared<FaultyFileIO>();
        io->arm(n, GetParam());
        RecordingHook hook(ErrorAnswer::Abort);
        std::unique_ptr<Table> t;
        try {
            t = Table::open(live.file("T.DBF"), io);
            t->attachIndex("T");
            op.run(*t);
        } catch (const TableAbort& e) {
            EXPECT_TRUE(e.error.kind == TableError::Kind::Io) << e.error.message;
            EXPECT_FALSE(e.error.operation.empty());
        }
        copyFolder(live, atOnce);
        try {
            t.reset(); // closing commits what is left, if it can
        } catch (const TableAbort&) {
        }
        return io->fired();
    }

    // Runs the operation in a child process that ends at call n, as if killed there. True when
    // the child was ended so.
    static bool endInChild(const TempDir& live, const Operation& op, std::uint64_t n) {
        const pid_t child = fork();
        if (child == 0) {
            auto io = std::make_shared<FaultyFileIO>();
            io->arm(n, FaultyFileIO::Fault::Exit);
            auto t = Table::open(live.file("T.DBF"), io);
            t->attachIndex("T");
            op.run(*t);
            t->close();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        return WIFEXITED(status) && WEXITSTATUS(status) == FaultyFileIO::kExitStatus;
    }

    void trials(const Operation& op) {
        std::vector<std::string> before, after;
        {
            TempDir reference;
            build(reference);
            before = recordsOf(reference.file("T.DBF"));
            auto t = Table::open(reference.file("T.DBF"));
            t->attachIndex("T");
            op.run(*t);
            t->close();
            after = recordsOf(reference.file("T.DBF"));
            ASSERT_EQ(problemsText(verifyIndex(reference.file("T.NTX"), reference.file("T.DBF"))),
                      "");
        }
        ASSERT_NE(before, after);
        int failedTrials = 0;
        const bool inChild = GetParam() == FaultyFileIO::Fault::Exit;
        for (std::uint64_t n = 1;; ++n) {
            SCOPED_TRACE(std::string(op.name) + ", failing call " + std::to_string(n));
            TempDir live, atOnce;
            build(live);
            if (!(inChild ? endInChild(live, op, n) : failInPlace(live, atOnce, op, n)))
                break;
            ++failedTrials;
            if (!inChild)
                expectBeforeOrAfter(atOnce, before, after, "right after the failure");
            expectBeforeOrAfter(live, before, after, inChild ? "after the end" : "after closing",
                                inChild);
            if (HasFailure())
                break;
            ASSERT_LT(n, 500u) << "the operation never ran through";
        }
        EXPECT_GT(failedTrials, 3);
    }
};

TEST_P(FaultTrials, AppendFieldWriteAndCommit) {
    trials({"append + write + commit", [](Table& t) {
                appendRow(t, {500, "new row", true, "a memo that is new"});
                t.commit();
            }});
}

TEST_P(FaultTrials, RewriteOfARecordAndItsKey) {
    trials({"rewrite + commit", [](Table& t) {
                t.goTo(3);
                t.write("ANN_NO", 600);
                t.write("FCM", "rewritten memo");
                t.write("NAME", "rewritten");
                t.commit();
            }});
}

TEST_P(FaultTrials, Pack) {
    trials({"pack", [](Table& t) { t.pack(); }});
}

TEST_P(FaultTrials, Zap) {
    trials({"zap", [](Table& t) { t.zap(); }});
}

TEST_P(FaultTrials, IndexRebuild) {
    // The records stay as they are; what may differ is the index, which the checks walk.
    trials({"rebuild", [](Table& t) {
                t.rebuildIndex();
                t.goTo(1);
                t.write("ANN_NO", 700);
                t.commit();
            }});
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTrials,
                         ::testing::Values(FaultyFileIO::Fault::Fail,
                                           FaultyFileIO::Fault::ShortWrite,
                                           FaultyFileIO::Fault::DiskFull,
                                           FaultyFileIO::Fault::Exit),
                         [](const auto& info) {
                             switch (info.param) {
                             case FaultyFileIO::Fault::Fail:
                                 return std::string("FailedCall");
                             case FaultyFileIO::Fault::ShortWrite:
                                 return std::string("ShortWrite");
                             case FaultyFileIO::Fault::DiskFull:
                                 return std::string("DiskFull");
                             default:
                                 return std::string("EndOfProcess");
                             }
                         });

} // namespace
} // namespace corvanth::table::test
