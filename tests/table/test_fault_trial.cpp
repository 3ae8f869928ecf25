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

struct Operation {
    const char* name;
    std::function<void(Table&)> run;
    bool withIndex = true; // without: T.NTX is removed and the table has no index attached
};

// The trial table for `op`: without its index for an operation that runs without one.
void buildFor(const Operation& op, const TempDir& where) {
    buildTrialTable(where);
    if (!op.withIndex)
        std::filesystem::remove(where.file("T.NTX"));
}

// Runs the operation with call n failing; copies the files to `atOnce` before the table is
// closed. True when the fault was reached; `reported` tells whether the operation failed.
bool failOneCall(const TempDir& live, const TempDir& atOnce, const Operation& op, std::uint64_t n,
                 FaultyFileIO::Fault fault, bool& reported, bool withIndex = true) {
    reported = false;
    auto io = std::make_shared<FaultyFileIO>();
    io->arm(n, fault);
    RecordingHook hook(ErrorAnswer::Abort);
    std::unique_ptr<Table> t;
    try {
        t = Table::open(live.file("T.DBF"), io);
        if (withIndex)
            t->attachIndex("T");
        op.run(*t);
    } catch (const TableAbort& e) {
        reported = true;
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

class FaultTrials : public ::testing::TestWithParam<FaultyFileIO::Fault> {
protected:
    // Checks the files in `where` against the states they may be in.
    // An append ended with its process is left past the record count, for the roll-back; one
    // that failed takes back what it wrote.
    static void expectState(const TempDir& where,
                            const std::vector<std::vector<std::string>>& states,
                            const std::string& when, bool killed = false) {
        SCOPED_TRACE(when);
        EXPECT_EQ(stateFindings(where, states, killed), "");
    }

    bool failInPlace(const TempDir& live, const TempDir& atOnce, const Operation& op,
                     std::uint64_t n, bool& reported) const {
        return failOneCall(live, atOnce, op, n, GetParam(), reported, op.withIndex);
    }

    // Runs the operation in a child process that ends at call n, as if killed there. True when
    // the child was ended so.
    static bool endInChild(const TempDir& live, const Operation& op, std::uint64_t n) {
        const pid_t child = fork();
        if (child == 0) {
            auto io = std::make_shared<FaultyFileIO>();
            io->arm(n, FaultyFileIO::Fault::Exit);
            auto t = Table::open(live.file("T.DBF"), io);
            if (op.withIndex)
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
        std::vector<unsigned char> tableBefore;
        {
            TempDir reference;
            buildFor(op, reference);
            before = recordsOf(reference.file("T.DBF"));
            tableBefore = fileBytes(reference.file("T.DBF"));
            auto t = Table::open(reference.file("T.DBF"));
            if (op.withIndex)
                t->attachIndex("T");
            op.run(*t);
            t->close();
            after = recordsOf(reference.file("T.DBF"));
            if (op.withIndex) {
                ASSERT_EQ(
                    problemsText(verifyIndex(reference.file("T.NTX"), reference.file("T.DBF"))),
                    "");
            }
        }
        ASSERT_NE(before, after);
        int failedTrials = 0;
        const bool inChild = GetParam() == FaultyFileIO::Fault::Exit;
        for (std::uint64_t n = 1;; ++n) {
            SCOPED_TRACE(std::string(op.name) + ", failing call " + std::to_string(n));
            TempDir live, atOnce;
            buildFor(op, live);
            bool reported = false;
            if (!(inChild ? endInChild(live, op, n) : failInPlace(live, atOnce, op, n, reported)))
                break;
            ++failedTrials;
            // A failure that was reported leaves the state before, the table file as it was to
            // the byte (what the failed commit wrote past the old end cut off again); one that
            // the operation could step over (a cut that only tidies) leaves it done.
            if (!inChild)
                expectState(atOnce, {reported ? before : after}, "right after the failure");
            if (reported) {
                EXPECT_TRUE(fileBytes(atOnce.file("T.DBF")) == tableBefore)
                    << "the table file differs from the one before the failed operation";
            }
            expectState(live, {before, after}, inChild ? "after the end" : "after closing",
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

// An append with no memo and no index to write: the commit without a journal, whose undo
// after a failure puts back the header and the end mark and cuts off the new records.
TEST_P(FaultTrials, AppendWithoutMemoOrIndex) {
    trials({"plain append + commit",
            [](Table& t) {
                t.append();
                t.write("ANN_NO", 502);
                t.write("NAME", "plain");
                t.append();
                t.write("ANN_NO", 503);
                t.commit();
            },
            false});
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

// Planted: the undo of a failed commit leaves the new records and record count in the table
// file. That state is "after", which a check of "before or after" takes; a reported failure
// must leave "before", and that check catches it, both on a plain append (no journal) and on
// an append with a memo and its index (under the journal).
TEST(FaultTrialsPlanted, CatchAnUndoThatLeavesTheNewRecordCount) {
    struct Case {
        const char* name;
        bool withIndex;
        Operation op;
    };
    const Case cases[] = {
        {"plain append",
         false,
         {"append",
          [](Table& t) {
              t.append();
              t.write("ANN_NO", 501);
              t.commit();
          }}},
        {"append with a memo",
         true,
         {"append",
          [](Table& t) {
              t.append();
              t.write("ANN_NO", 501);
              t.write("FCM", "a memo");
              t.commit();
          }}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir base;
        buildTrialTable(base);
        if (!c.withIndex)
            std::filesystem::remove(base.file("T.NTX"));
        const auto before = recordsOf(base.file("T.DBF"));
        std::vector<std::string> after;
        {
            TempDir reference;
            copyFolder(base, reference);
            auto t = Table::open(reference.file("T.DBF"));
            if (c.withIndex)
                t->attachIndex("T");
            c.op.run(*t);
            t.reset();
            after = recordsOf(reference.file("T.DBF"));
        }
        SwitchOn planted(&TestSwitches::undoLeavesNewRecords);
        bool caught = false, onlyByBefore = false;
        for (std::uint64_t n = 1; n < 200; ++n) {
            TempDir live, atOnce;
            copyFolder(base, live);
            bool reported = false;
            if (!failOneCall(live, atOnce, c.op, n, FaultyFileIO::Fault::Fail, reported,
                             c.withIndex))
                break;
            if (reported && !stateFindings(atOnce, {before}).empty()) {
                caught = true;
                onlyByBefore = onlyByBefore || stateFindings(atOnce, {before, after}).empty();
            }
        }
        EXPECT_TRUE(caught);
        EXPECT_TRUE(onlyByBefore)
            << "some failure leaves \"after\", which \"before or after\" takes";
    }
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
