// Power-cut trials of the table engine: every write path runs on the fault layer's power model
// with the power going at call 1, 2, 3, ... of the operation in turn, the writes not yet synced
// kept, dropped or torn at sectors, and once more after the operation has returned. After each
// cut, with nothing but the files left, the table must verify (before and after the next open
// rolls back what the cut interrupted), open, and hold the table as it was before the
// operation or as it is after it, whole, with its index in step; after a cut that came once
// the operation had returned, only as it is after it.
#include "TableTestSupport.h"

#include "table/FaultyFileIO.h"
#include "table/TestSwitches.h"

namespace corvanth::table::test {
namespace {

using Loss = FaultyFileIO::PowerLoss;

struct WritePath {
    const char* name;
    std::function<void(Table&)> run;
    bool withIndex = true;
};

// The bytes of every file in a folder.
std::map<std::string, std::vector<unsigned char>> folderBytes(const TempDir& where) {
    std::map<std::string, std::vector<unsigned char>> bytes;
    for (const auto& e : std::filesystem::directory_iterator(where.path()))
        bytes[e.path().filename().string()] = fileBytes(e.path().string());
    return bytes;
}

class PowerCuts {
public:
    explicit PowerCuts(WritePath path) : path_(std::move(path)) {
        buildTrialTable(base_);
        if (!path_.withIndex)
            std::filesystem::remove(base_.file("T.NTX"));
        before_ = recordsOf(base_.file("T.DBF"));
        TempDir reference;
        copyFolder(base_, reference);
        {
            auto t = Table::open(reference.file("T.DBF"));
            if (path_.withIndex)
                t->attachIndex("T");
            path_.run(*t);
        }
        after_ = recordsOf(reference.file("T.DBF"));
    }

    bool changes() const { return before_ != after_; }

    // Runs the trials; gives what was wrong after each cut that left the table unsound (at
    // most a few), and the number of cuts in `cuts`.
    std::vector<std::string> run(int& cuts, const std::function<void(FaultyFileIO&)>& setUp = {}) {
        std::vector<std::string> findings;
        cuts = 0;
        for (const auto& [loss, seeds] : {std::pair{Loss::KeepAll, 1}, std::pair{Loss::DropAll, 1},
                                          std::pair{Loss::Tear, 3}}) {
            for (int seed = 1; seed <= seeds; ++seed) {
                bool ranThrough = false;
                for (std::uint64_t n = 1; !ranThrough && n < 1000; ++n) {
                    std::string found = cutAt(n, loss, static_cast<std::uint32_t>(n * 31 + seed),
                                              setUp, ranThrough);
                    ++cuts;
                    if (!found.empty() && findings.size() < 3)
                        findings.push_back(std::string(path_.name) + ", " + lossName(loss) +
                                           ", cut at call " + std::to_string(n) +
                                           (ranThrough ? " (after it returned)" : "") + ":\n" +
                                           found);
                }
            }
        }
        return findings;
    }

private:
    static const char* lossName(Loss loss) {
        return loss == Loss::KeepAll ? "unsynced writes kept"
               : loss == Loss::DropAll ? "unsynced writes dropped"
                                       : "unsynced writes torn";
    }

    std::string cutAt(std::uint64_t n, Loss loss, std::uint32_t seed,
                      const std::function<void(FaultyFileIO&)>& setUp, bool& ranThrough) {
        TempDir live;
        copyFolder(base_, live);
        {
            auto io = std::make_shared<FaultyFileIO>();
            io->modelPower(loss, seed);
            if (setUp)
                setUp(*io);
            RecordingHook hook(ErrorAnswer::Abort);
            std::unique_ptr<Table> t;
            try {
                t = Table::open(live.file("T.DBF"), io);
                if (path_.withIndex)
                    t->attachIndex("T");
                io->arm(n, FaultyFileIO::Fault::PowerCut);
                path_.run(*t);
            } catch (const TableAbort&) {
            }
            ranThrough = !io->fired();
            if (ranThrough)
                io->cutPower();
            try {
                t.reset(); // every call fails now: nothing more reaches the files
            } catch (const TableAbort&) {
            }
        }
        std::vector<std::vector<std::string>> states{after_};
        if (!ranThrough)
            states.push_back(before_);
        // First read-only: verify and the report of what the next open will roll back write
        // nothing; then open for writing, roll back, and check again.
        const auto bytes = folderBytes(live);
        std::string found = stateFindings(live, states, !ranThrough);
        const std::string pendingText = interruptedCommit(live.file("T.DBF"));
        if (folderBytes(live) != bytes)
            found += "a read-only check wrote to the files\n";
        if (ranThrough && !pendingText.empty())
            found += "a returned commit left a repair to do: " + pendingText + "\n";
        {
            RecordingHook hook(ErrorAnswer::Ignore);
            auto t = Table::open(live.file("T.DBF"));
            if (t) {
                const auto& findings = t->findings();
                const bool interrupted =
                    std::any_of(findings.begin(), findings.end(), [](const Finding& f) {
                        return f.kind == Finding::Kind::InterruptedCommit;
                    });
                if (pendingText.empty() == interrupted)
                    found += "the table and verify disagree on what to roll back\n";
                // The journal a cut leaves emptied is removed by the repair, but holds nothing.
                const auto toDo =
                    std::find_if(findings.begin(), findings.end(), [](const Finding& f) {
                        return f.kind != Finding::Kind::IdleJournal;
                    });
                if (ranThrough && toDo != findings.end())
                    found += "a returned commit left a repair to do: " + toDo->text + "\n";
                repairAll(*t);
                if (!t->findings().empty())
                    found += "a repair is still to do after it was made\n";
            }
            for (const TableError& e : hook.errors)
                found += "repair: " + e.message + "\n";
        }
        found += stateFindings(live, states);
        if (!interruptedCommit(live.file("T.DBF")).empty())
            found += "the repair left something to roll back\n";
        return found;
    }

    WritePath path_;
    TempDir base_;
    std::vector<std::string> before_, after_;
};

std::string memoOfLength(std::size_t n) {
    std::string text;
    while (text.size() < n)
        text += "a memo of some length, ";
    return text.substr(0, n);
}

const WritePath kWritePaths[] = {
    {"append with memos",
     [](Table& t) {
         appendRow(t, {500, "new row", true, memoOfLength(700)});
         appendRow(t, {501, "another", false, "a short memo"});
         t.commit();
     }},
    {"append without memo or index",
     [](Table& t) {
         t.append();
         t.write("ANN_NO", 502);
         t.write("NAME", "plain");
         t.commit();
     },
     false},
    {"memo rewrites larger and smaller",
     [](Table& t) {
         t.goTo(3);
         t.write("FCM", memoOfLength(1500));
         t.goTo(4);
         t.write("FCM", "short");
         t.write("NAME", "rewritten");
         t.commit();
     }},
    {"keys of several rows",
     [](Table& t) {
         for (std::uint32_t n : {2u, 9u, 30u}) {
             t.goTo(n);
             t.write("ANN_NO", static_cast<int>(600 + n));
         }
         t.commit();
     }},
    {"delete of several rows",
     [](Table& t) {
         for (std::uint32_t n : {1u, 8u, 22u, 40u}) {
             t.goTo(n);
             t.deleteRecord();
         }
         t.commit();
     }},
    {"pack", [](Table& t) { t.pack(); }},
    {"zap", [](Table& t) { t.zap(); }},
    {"index write",
     [](Table& t) {
         t.rebuildIndex();
         t.goTo(1);
         t.write("ANN_NO", 700);
         t.commit();
     }},
};

TEST(PowerCutTest, EveryWritePathLeavesTheTableBeforeOrAfterIt) {
    for (const WritePath& path : kWritePaths) {
        SCOPED_TRACE(path.name);
        PowerCuts trials(path);
        ASSERT_TRUE(trials.changes());
        int cuts = 0;
        const auto findings = trials.run(cuts);
        EXPECT_TRUE(findings.empty()) << ::testing::PrintToString(findings);
        EXPECT_GT(cuts, 20) << "the path makes file calls to cut at";
        RecordProperty(std::string("cuts: ") + path.name, cuts);
    }
}

// Faults planted in the engine or the file layer: each is caught by the trials.
TEST(PowerCutTest, CatchesAMemoSyncLeftOut) {
    PowerCuts trials(kWritePaths[0]);
    int cuts = 0;
    EXPECT_FALSE(trials.run(cuts, [](FaultyFileIO& io) { io.ignoreSyncsOf(".DBT"); }).empty());
}

TEST(PowerCutTest, CatchesIndexPagesNotSyncedBeforeTheHeader) {
    PowerCuts trials(kWritePaths[7]);
    SwitchOn planted(&TestSwitches::skipIndexPageSync);
    int cuts = 0;
    EXPECT_FALSE(trials.run(cuts).empty());
}

TEST(PowerCutTest, CatchesAJournalNotSyncedBeforeTheFirstOverwrite) {
    PowerCuts trials(kWritePaths[4]);
    SwitchOn planted(&TestSwitches::skipJournalSync);
    int cuts = 0;
    EXPECT_FALSE(trials.run(cuts).empty());
}

} // namespace
} // namespace corvanth::table::test
