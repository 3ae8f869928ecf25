// Power-cut trials of the table engine: every write path runs on the fault layer's power model
// with the power going at call 1, 2, 3, ... of the operation in turn, the writes not yet synced
// kept, dropped or torn at sectors, and once more after the operation has returned. After each
// cut, with nothing but the files left, the table must verify (before and after the next open
// rolls back what the cut interrupted), open, and hold the table as it was before the
// operation or as it is after it, whole, with its index in step; after a cut that came once
// the operation had returned, only as it is after it. Each cut that leaves a repair to do is
// followed by a second cut in that repair, at each of its calls in turn, on a machine started
// again on the files the first one left: the same holds after it.
#include "TableTestSupport.h"

#include "table/FaultyFileIO.h"
#include "table/RepairPlan.h"
#include "table/TestSwitches.h"

#include <cstring>
#include <set>
#include <tuple>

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

// The bytes an unfinished append left past the records of the table in `where`, with the
// offset they start at; empty when there are none.
std::pair<std::uint64_t, std::vector<unsigned char>> unfinishedBytes(const TempDir& where) {
    for (const Problem& p : verifyTable(where.file("T.DBF")))
        if (p.kind == Problem::Kind::UnfinishedAppend) {
            const auto bytes = fileBytes(where.file("T.DBF"));
            if (p.offset < bytes.size())
                return {p.offset,
                        {bytes.begin() + static_cast<std::ptrdiff_t>(p.offset), bytes.end()}};
        }
    return {};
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
        eachCut([&](std::uint64_t n, Loss loss, std::uint32_t seed) {
            TempDir live;
            const bool ranThrough = cutOperation(live, n, loss, seed, setUp);
            ++cuts;
            note(findings, label(loss, n, ranThrough),
                 checkAfterCut(live, statesAfter(ranThrough), ranThrough));
            return ranThrough;
        });
        return findings;
    }

    // The trials again, and each cut that left a repair to do is followed by a second one in
    // that repair, made as start-up makes it (RepairPlan) by a program started again on the
    // files the first cut left: at call 1, 2, 3, ... of the repair in turn, with the same loss,
    // and once more after the repair returned. After the second cut the table must be as the
    // first cut may leave it, and open, verify and hold that state after the next repair;
    // bytes of an unfinished append that the table no longer holds must be in the file that
    // keeps them. `repairCuts` counts the second cuts; `setUp` goes to the repair's layer.
    std::vector<std::string>
    runCuttingRepairs(int& repairCuts, const std::function<void(FaultyFileIO&)>& setUp = {}) {
        std::vector<std::string> findings;
        repairCuts = 0;
        std::set<std::map<std::string, std::vector<unsigned char>>> seen;
        eachCut([&](std::uint64_t n, Loss loss, std::uint32_t seed) {
            TempDir cut;
            const bool ranThrough = cutOperation(cut, n, loss, seed, {});
            // A state already tried needs no trials of its own.
            if (!ranThrough && seen.insert(folderBytes(cut)).second)
                repairCuts += cutRepairs(cut, statesAfter(false), label(loss, n, false), seed,
                                         setUp, findings);
            return ranThrough;
        });
        return findings;
    }

    // The same second cuts in the repair of the trial table after `change` (made to its files
    // without the engine's care, as another program might), when the table must then hold
    // what it holds after the change.
    std::vector<std::string> cutRepairsAfter(const std::function<void(const TempDir&)>& change,
                                             int& repairCuts) {
        std::vector<std::string> findings;
        TempDir start;
        copyFolder(base_, start);
        change(start);
        repairCuts = cutRepairs(start, {recordsOf(start.file("T.DBF"))},
                                std::string(path_.name) + ", repair", 1, {}, findings);
        if (repairCuts == 0)
            findings.push_back("the change left nothing to repair");
        return findings;
    }

private:
    // Calls `trial` for every loss (torn with a few seeds) at call 1, 2, 3, ... until it says
    // the operation ran through.
    static void eachCut(const std::function<bool(std::uint64_t, Loss, std::uint32_t)>& trial) {
        for (const auto& [loss, seeds] :
             {std::pair{Loss::KeepAll, 1}, std::pair{Loss::DropAll, 1}, std::pair{Loss::Tear, 3}}) {
            for (int seed = 1; seed <= seeds; ++seed) {
                bool ranThrough = false;
                for (std::uint64_t n = 1; !ranThrough && n < 1000; ++n)
                    ranThrough = trial(n, loss, static_cast<std::uint32_t>(n * 31 + seed));
            }
        }
    }

    std::string label(Loss loss, std::uint64_t n, bool ranThrough) const {
        return std::string(path_.name) + ", " + FaultyFileIO::describe(loss) + ", cut at call " +
               std::to_string(n) + (ranThrough ? " (after it returned)" : "");
    }

    static void note(std::vector<std::string>& findings, const std::string& label,
                     const std::string& found) {
        if (!found.empty() && findings.size() < 3)
            findings.push_back(label + ":\n" + found);
    }

    // The second cuts in the repair of what is in `start`, which must hold one of `states`;
    // gives their number (none when there is nothing to repair).
    int cutRepairs(const TempDir& start, const std::vector<std::vector<std::string>>& states,
                   const std::string& what, std::uint32_t seed,
                   const std::function<void(FaultyFileIO&)>& setUp,
                   std::vector<std::string>& findings) const {
        if (!repairToDo(start))
            return 0;
        int cuts = 0;
        const auto unfinished = unfinishedBytes(start);
        const auto startIndex = verifyIndex(start.file("T.NTX"), start.file("T.DBF"));
        const bool indexLags =
            std::any_of(startIndex.begin(), startIndex.end(),
                        [](const Problem& p) { return p.kind == Problem::Kind::OutOfStep; });
        for (const Loss loss : {Loss::KeepAll, Loss::DropAll, Loss::Tear}) {
            bool repaired = false;
            for (std::uint64_t m = 1; !repaired && m < 1000; ++m) {
                TempDir live;
                repaired = cutRepair(start, live, m, loss, seed * 7 + static_cast<std::uint32_t>(m),
                                     setUp);
                ++cuts;
                // Many cuts leave the same files (a cut before the first write, the same
                // sectors kept, a repair that returned): each outcome is checked once.
                if (!outcomes_.insert({repaired, indexLags, unfinished, states, folderBytes(live)})
                         .second)
                    continue;
                std::string found = checkAfterCut(live, states, repaired, indexLags);
                if (!unfinished.second.empty())
                    found += keptBytesFindings(live, unfinished.first, unfinished.second);
                note(findings,
                     what + ", " + FaultyFileIO::describe(loss) + " in its repair, cut at call " +
                         std::to_string(m) + (repaired ? " (after it returned)" : ""),
                     found);
            }
        }
        return cuts;
    }

    // What the table may hold after a cut: the operation's result once it had returned,
    // else that or the table before it.
    std::vector<std::vector<std::string>> statesAfter(bool ranThrough) const {
        std::vector<std::vector<std::string>> states{after_};
        if (!ranThrough)
            states.push_back(before_);
        return states;
    }

    // Runs the operation on a copy of the table in `live` with the power going at its call n
    // (or, when it ran through, once it had returned); true when it ran through.
    bool cutOperation(TempDir& live, std::uint64_t n, Loss loss, std::uint32_t seed,
                      const std::function<void(FaultyFileIO&)>& setUp) const {
        return cutDuring(base_, live, n, loss, seed, setUp,
                         [this](Table& t, const std::function<void()>& arm) {
                             arm();
                             path_.run(t);
                         });
    }

    // Makes the repairs of the table the first cut left in `cut`, as start-up makes them, in a
    // copy in `live`, with the power going at call n of the repairs (or once they had
    // returned); true when they ran through.
    bool cutRepair(const TempDir& cut, TempDir& live, std::uint64_t n, Loss loss,
                   std::uint32_t seed, const std::function<void(FaultyFileIO&)>& setUp) const {
        return cutDuring(cut, live, n, loss, seed, setUp,
                         [](Table& t, const std::function<void()>& arm) {
                             RepairPlan plan;
                             plan.addFindings(t);
                             arm();
                             plan.run({});
                         });
    }

    // Copies the files in `from` to `live` and opens the table there on a power-model layer
    // of its own (a machine started on those files); `work` arms the cut at call n of what
    // follows. When it ran through the power goes after it returned; then the table is let go,
    // with every call failing. True when it ran through.
    bool cutDuring(const TempDir& from, TempDir& live, std::uint64_t n, Loss loss,
                   std::uint32_t seed, const std::function<void(FaultyFileIO&)>& setUp,
                   const std::function<void(Table&, const std::function<void()>&)>& work) const {
        copyFolder(from, live);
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
            work(*t, [&] { io->arm(n, FaultyFileIO::Fault::PowerCut); });
        } catch (const TableAbort&) {
        }
        const bool ranThrough = !io->fired();
        if (ranThrough)
            io->cutPower();
        try {
            t.reset(); // every call fails now: nothing more reaches the files
        } catch (const TableAbort&) {
        }
        return ranThrough;
    }

    // Whether opening the table in `where` finds something to repair.
    bool repairToDo(const TempDir& where) const {
        RecordingHook hook(ErrorAnswer::Abort);
        try {
            auto t = Table::open(where.file("T.DBF"));
            if (t && path_.withIndex)
                t->attachIndex("T");
            return t && !t->findings().empty();
        } catch (const TableAbort&) {
            return false; // the checks after the first cut report it
        }
    }

    // After the repairs: the bytes an unfinished append left at `offset` are still in the
    // table, or whole in a file beside it that keeps them.
    static std::string keptBytesFindings(const TempDir& where, std::uint64_t offset,
                                         const std::vector<unsigned char>& bytes) {
        if (fileBytes(where.file("T.DBF")).size() > offset + 1)
            return {};
        for (const auto& [name, kept] : folderBytes(where))
            if (name.rfind("T.DBF.rolled-back", 0) == 0 && kept == bytes)
                return {};
        return "the " + std::to_string(bytes.size()) +
               " bytes of an unfinished append are gone: neither the table nor a file beside it "
               "keeps them\n";
    }

    // What is wrong with the table in `live` after a cut, when it may hold one of `states`:
    // first read-only (verify and the report of what the next open will roll back write
    // nothing), then open for writing, roll back, and check again. With `finished` (the cut
    // came once the operation, or the repair, had returned) nothing may be left to repair;
    // with `indexMayLag` (the cut was in the repair of an index out of step) the index may
    // still be out of step until then.
    std::string checkAfterCut(const TempDir& live,
                              const std::vector<std::vector<std::string>>& states, bool finished,
                              bool indexMayLag = false) const {
        const auto bytes = folderBytes(live);
        std::string found = stateFindings(live, states, !finished, indexMayLag && !finished);
        const std::string pendingText = interruptedCommit(live.file("T.DBF"));
        if (folderBytes(live) != bytes)
            found += "a read-only check wrote to the files\n";
        if (finished && !pendingText.empty())
            found += "what had returned left a repair to do: " + pendingText + "\n";
        {
            RecordingHook hook(ErrorAnswer::Ignore);
            auto t = Table::open(live.file("T.DBF"));
            if (t && path_.withIndex)
                t->attachIndex("T");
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
                if (finished && toDo != findings.end())
                    found += "what had returned left a repair to do: " + toDo->text + "\n";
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
    // The outcomes of second cuts already checked: whether the repair had returned, what the
    // checks allow, and the files.
    mutable std::set<std::tuple<bool, bool, std::pair<std::uint64_t, std::vector<unsigned char>>,
                                std::vector<std::vector<std::string>>,
                                std::map<std::string, std::vector<unsigned char>>>>
        outcomes_;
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

// The power model's names: a file created, a rename over another file and a removal reach
// the disk with their folder's sync; a cut before it keeps them (all, none, or the first few
// in order) and every other file as it was, with nothing of the model's own left behind.
TEST(PowerCutTest, NameChangesLastOnlyOnceTheirFolderIsSynced) {
    using Files = std::map<std::string, std::vector<unsigned char>>;
    auto bytes = [](const std::string& text) {
        return std::vector<unsigned char>(text.begin(), text.end());
    };
    // The folder after the first k of the four changes below.
    const std::vector<Files> prefixes = {
        {{"c", bytes("old c")}, {"d", bytes("d")}},
        {{"a", bytes("new a")}, {"c", bytes("old c")}, {"d", bytes("d")}},
        {{"a", bytes("new a")}, {"tmp", bytes("new c")}, {"c", bytes("old c")}, {"d", bytes("d")}},
        {{"a", bytes("new a")}, {"c", bytes("new c")}, {"d", bytes("d")}},
        {{"a", bytes("new a")}, {"c", bytes("new c")}},
    };
    struct Case {
        const char* what;
        Loss loss;
        bool folderSynced;
        std::vector<std::size_t> allowed; // indexes into prefixes
    };
    const Case cases[] = {
        {"kept", Loss::KeepAll, false, {4}},
        {"dropped", Loss::DropAll, false, {0}},
        {"torn", Loss::Tear, false, {0, 1, 2, 3, 4}},
        {"dropped after the folder sync", Loss::DropAll, true, {4}},
        {"torn after the folder sync", Loss::Tear, true, {4}},
    };
    for (const Case& c : cases) {
        std::set<std::size_t> seen;
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed));
            TempDir where;
            writeBytes(where.file("c"), bytes("old c"));
            writeBytes(where.file("d"), bytes("d"));
            FaultyFileIO io;
            io.modelPower(c.loss, seed);
            FileIO::OpenResult result{};
            std::string why;
            for (const auto& [name, text] : {std::pair{"a", "new a"}, std::pair{"tmp", "new c"}}) {
                auto f = io.open(where.file(name), true, result, why);
                ASSERT_TRUE(f) << why;
                ASSERT_TRUE(f->write(0, text, std::strlen(text)) && f->sync());
            }
            ASSERT_TRUE(io.rename(where.file("tmp"), where.file("c"), why)) << why;
            ASSERT_TRUE(io.remove(where.file("d")));
            if (c.folderSynced) {
                ASSERT_TRUE(io.syncFolder(where.path().string() + "/", why)) << why;
            }
            io.cutPower();
            const Files after = folderBytes(where);
            const auto at = std::find(prefixes.begin(), prefixes.end(), after);
            ASSERT_NE(at, prefixes.end()) << ::testing::PrintToString(after);
            const auto k = static_cast<std::size_t>(at - prefixes.begin());
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), k), c.allowed.end()) << k;
            seen.insert(k);
        }
        if (c.allowed.size() > 1) {
            EXPECT_GT(seen.size(), 2u) << c.what << ": a torn cut keeps a different number";
        }
    }
}

// The repairs a cut leaves (a commit rolled back, an unfinished append kept aside and cut off,
// an index brought in step) cut in turn by a second cut.
TEST(PowerCutTest, ARepairCutShortLeavesTheTableBeforeOrAfterAndRepairsAgain) {
    int total = 0;
    for (const WritePath& path : kWritePaths) {
        SCOPED_TRACE(path.name);
        PowerCuts trials(path);
        int repairCuts = 0;
        const auto findings = trials.runCuttingRepairs(repairCuts);
        EXPECT_TRUE(findings.empty()) << ::testing::PrintToString(findings);
        RecordProperty(std::string("repair cuts: ") + path.name, repairCuts);
        total += repairCuts;
    }
    EXPECT_GT(total, 100) << "the cuts leave repairs with file calls to cut at";

    // An index that lacks a change of its table, left by a program that wrote the table alone.
    PowerCuts trials(kWritePaths[3]);
    int repairCuts = 0;
    const auto findings = trials.cutRepairsAfter(
        [](const TempDir& where) {
            auto t = Table::open(where.file("T.DBF"));
            t->goTo(2);
            t->write("ANN_NO", 901);
            t->commit();
        },
        repairCuts);
    EXPECT_TRUE(findings.empty()) << ::testing::PrintToString(findings);
    EXPECT_GT(repairCuts, 6) << "the index written anew makes file calls to cut at";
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

// A cut in the repair of an append cut short between its count and its end mark, when that
// repair cuts the file back before the count it set back is synced: the table is left
// counting a record past its end and does not open.
TEST(PowerCutTest, CatchesACutShortAppendRepairedWithoutItsSync) {
    PowerCuts trials(kWritePaths[1]);
    SwitchOn planted(&TestSwitches::skipCutAppendRepairSync);
    int cuts = 0;
    EXPECT_TRUE(trials.run(cuts).empty()) << "only a cut in the repair shows it";
    const auto findings = trials.runCuttingRepairs(cuts);
    EXPECT_TRUE(std::any_of(findings.begin(), findings.end(), [](const std::string& f) {
        return f.find("the header gives 41 records of 28 bytes, but the file ends after 40 of "
                      "them") != std::string::npos;
    })) << ::testing::PrintToString(findings);
}

// A file that a repair creates to keep the bytes it takes from the table is kept only once
// its name is on disk.
TEST(PowerCutTest, CatchesAFolderSyncLeftOutOfARepair) {
    PowerCuts trials(kWritePaths[1]);
    int cuts = 0;
    const auto findings =
        trials.runCuttingRepairs(cuts, [](FaultyFileIO& io) { io.ignoreFolderSyncs(); });
    EXPECT_TRUE(std::any_of(findings.begin(), findings.end(), [](const std::string& f) {
        return f.find("bytes of an unfinished append are gone") != std::string::npos;
    })) << ::testing::PrintToString(findings);
}

} // namespace
} // namespace corvanth::table::test
