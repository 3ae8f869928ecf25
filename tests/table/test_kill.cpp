// The kill trials of the table engine: a child process commits in a loop and ends at the Nth
// file call through the fault layer, as a kill at that moment would end it, many times over.
// N comes from a fixed sequence, so every round is the same on any machine however loaded.
// Every commit that had returned must be there afterwards, whole, the files must verify and
// the index must find every row.
#include "TableTestSupport.h"

#include "table/FaultyFileIO.h"

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace corvanth::table::test {
namespace {

std::string memoFor(int n) {
    return "memo of row " + std::to_string(n) + std::string(static_cast<std::size_t>(n % 700), '.');
}

// The file layer of a child: it ends the process at call `n`; syncs are not passed on, since
// a kill leaves what was written whether it was synced or not.
std::shared_ptr<FaultyFileIO> endingAt(std::uint64_t n) {
    auto io = std::make_shared<FaultyFileIO>();
    io->skipSyncs();
    io->arm(n, FaultyFileIO::Fault::Exit);
    return io;
}

void report(int pipeOut, const void* data, std::size_t size) {
    if (write(pipeOut, data, size) != static_cast<ssize_t>(size))
        _exit(4);
}

// Starts a child running `body` (which writes T values to the pipe it is given and ends at
// the call the fault layer ends it), waits for its end and gives every value it reported.
template <class T> std::vector<T> runToItsEnd(const std::function<void(int)>& body) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        body(fds[1]);
        _exit(5);
    }
    close(fds[1]);
    std::vector<T> reports;
    T value{};
    while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value))
        reports.push_back(value);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == FaultyFileIO::kExitStatus)
        << "the child ended otherwise, status " << status;
    return reports;
}

// The child: appends rows from the table's record count on, telling the parent through the
// pipe each number whose commit returned.
void appendForever(const std::string& path, std::uint64_t endAt, int pipeOut) {
    auto t = Table::open(path, endingAt(endAt));
    if (!t)
        _exit(3);
    repairAll(*t);
    t->attachIndex("K");
    for (int n = static_cast<int>(t->recordCount()) + 1;; ++n) {
        appendRow(*t, {n % 9000, "row " + std::to_string(n), n % 2 == 0, memoFor(n)});
        t->commit();
        report(pipeOut, &n, sizeof n);
    }
}

TEST(KillTest, CommittedRowsSurviveAKillAtAnyCall) {
    TempDir dir;
    const std::string path = dir.file("K.DBF");
    makeRowTable(path, {})->createIndex(dir.file("K.NTX"), "ANN_NO");
    std::mt19937 random(20261231);
    int lastCommitted = 0;
    constexpr int kRounds = 100;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::uint64_t endAt = std::uniform_int_distribution<std::uint64_t>(20, 200)(random);
        const auto reports = runToItsEnd<int>([&](int out) { appendForever(path, endAt, out); });
        if (!reports.empty())
            lastCommitted = reports.back();

        // An append cut short by the kill is left past the record count, for the roll-back.
        ASSERT_EQ(damageText(verifyTable(path)), "");
        ASSERT_EQ(problemsText(verifyIndex(dir.file("K.NTX"), path)), "");
        auto t = Table::open(path);
        ASSERT_NE(t, nullptr);
        // The row being committed when the kill came may or may not be there; all before it are.
        const auto count = static_cast<int>(t->recordCount());
        ASSERT_TRUE(count == lastCommitted || count == lastCommitted + 1)
            << count << " records, last commit that returned: " << lastCommitted;
        for (int r = 1; r <= count; ++r) {
            t->goTo(static_cast<std::uint32_t>(r));
            ASSERT_EQ(readRow(*t),
                      (Row{r % 9000, "row " + std::to_string(r), r % 2 == 0, memoFor(r)}))
                << r;
        }
        t->attachIndex("K");
        for (int r : {1, count / 2, count}) {
            ASSERT_TRUE(t->seek(r % 9000)) << r;
            EXPECT_EQ(t->readText("NAME").substr(0, 4), "row ");
        }
    }
    EXPECT_GT(lastCommitted, kRounds);
    RecordProperty("rows", lastCommitted);
}

// The child of the pack test: appends rows numbered on from the largest number there; after
// every third row it deletes the row before it and packs. Reports n after the commit of row n
// and -n after the pack that removed row n - 1.
void appendDeleteAndPack(const std::string& path, std::uint64_t endAt, int pipeOut) {
    auto t = Table::open(path, endingAt(endAt));
    if (!t)
        _exit(3);
    repairAll(*t);
    repairAll(*t);
    t->attachIndex("P");
    int n = 0;
    if (t->recordCount() > 0) {
        t->goTo(t->recordCount());
        n = static_cast<int>(t->readNumber("ANN_NO"));
    }
    for (++n;; ++n) {
        appendRow(*t, {n, "row " + std::to_string(n), false, memoFor(n)});
        t->commit();
        report(pipeOut, &n, sizeof n);
        if (n % 3 == 0) {
            t->goTo(t->recordCount() - 1);
            t->deleteRecord();
            t->pack();
            const int packed = -n;
            report(pipeOut, &packed, sizeof packed);
        }
    }
}

TEST(KillTest, PackLeavesTheTableBeforeOrAfterIt) {
    TempDir dir;
    const std::string path = dir.file("P.DBF");
    makeRowTable(path, {})->createIndex(dir.file("P.NTX"), "ANN_NO");
    std::mt19937 random(42);
    int lastCommitted = 0;
    std::set<int> packs; // n of every pack that returned
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::uint64_t endAt = std::uniform_int_distribution<std::uint64_t>(20, 200)(random);
        for (int n : runToItsEnd<int>([&](int out) { appendDeleteAndPack(path, endAt, out); })) {
            if (n > 0)
                lastCommitted = n;
            else
                packs.insert(-n);
        }

        // An append cut short by the kill is left past the record count, for the roll-back.
        ASSERT_EQ(damageText(verifyTable(path)), "");
        ASSERT_EQ(problemsText(verifyIndex(dir.file("P.NTX"), path)), "");
        auto t = Table::open(path);
        ASSERT_NE(t, nullptr);
        std::vector<int> numbers;
        for (std::uint32_t r = 1; r <= t->recordCount(); ++r) {
            t->goTo(r);
            const Row row = readRow(*t);
            ASSERT_EQ(row.memo, memoFor(row.number));
            ASSERT_TRUE(numbers.empty() || row.number > numbers.back())
                << "no row twice, none out of order";
            ASSERT_FALSE(t->isDeleted()) << "a pack leaves no row marked";
            numbers.push_back(row.number);
        }
        for (int k = 1; k <= lastCommitted; ++k) {
            const bool present = std::binary_search(numbers.begin(), numbers.end(), k);
            if (k % 3 != 2) {
                ASSERT_TRUE(present) << "committed row " << k << " is missing";
            } else if (packs.count(k + 1)) {
                ASSERT_FALSE(present) << "row " << k << " was packed away";
            }
        }
    }
    EXPECT_GT(packs.size(), 30u);
}

// A row of the table as the trial expects it.
struct Expected {
    Row row;
    bool deleted = false;
};

// The rows as a digest, in record order, deleted ones marked.
std::uint64_t digestOf(const std::vector<Expected>& rows) {
    std::string all;
    for (const Expected& e : rows)
        all += std::to_string(e.row.number) + "|" + e.row.name + "|" + e.row.memo +
               (e.deleted ? "|*" : "") + "\n";
    return std::hash<std::string>{}(all);
}

std::vector<Expected> rowsOf(Table& t) {
    std::vector<Expected> rows;
    for (std::uint32_t r = 1; r <= t.recordCount(); ++r) {
        t.goTo(r);
        rows.push_back({readRow(t), t.isDeleted()});
    }
    return rows;
}

struct Step {
    int kind; // 1: a commit begins and will make the table `digest`; 2: it returned
    std::uint64_t digest;
};

// The child of the trial of commits that change several rows: in turn appends three rows with
// memos, rewrites two memos (one larger, one smaller) and a name, deletes two rows, changes
// three keys, and every other round packs; each is one commit. It keeps the rows it expects
// beside the table, so that telling the parent costs no file call; the count of calls to the
// end starts once the table is open and read.
void changeSeveralRows(const std::string& path, int round, std::uint64_t endAt, int pipeOut) {
    auto io = std::make_shared<FaultyFileIO>();
    io->skipSyncs();
    auto t = Table::open(path, io);
    if (!t)
        _exit(3);
    repairAll(*t);
    t->attachIndex("M");
    std::vector<Expected> rows = rowsOf(*t);
    io->arm(endAt, FaultyFileIO::Fault::Exit);
    std::mt19937 random(static_cast<unsigned>(round));
    auto pick = [&] { return static_cast<std::uint32_t>(random() % rows.size()) + 1; };
    for (int step = 0;; ++step) {
        const int kind = step % 5;
        if (kind == 0 || rows.size() < 4) {
            for (int i = 0; i < 3; ++i) {
                const int n = static_cast<int>(random() % 9000);
                const Row row{n, "new " + std::to_string(n), false, memoFor(n)};
                appendRow(*t, row);
                rows.push_back({row});
            }
        } else if (kind == 1) {
            const std::uint32_t longer = pick();
            Row& a = rows[longer - 1].row;
            a.memo += std::string(600, '+');
            t->goTo(longer);
            t->write("FCM", a.memo);
            const std::uint32_t shorter = pick();
            Row& b = rows[shorter - 1].row;
            b.memo = "short";
            b.name = "rewritten";
            t->goTo(shorter);
            t->write("FCM", b.memo);
            t->write("NAME", b.name);
        } else if (kind == 2) {
            for (int i = 0; i < 2; ++i) {
                const std::uint32_t r = pick();
                rows[r - 1].deleted = true;
                t->goTo(r);
                t->deleteRecord();
            }
        } else if (kind == 3) {
            for (int i = 0; i < 3; ++i) {
                const std::uint32_t r = pick();
                rows[r - 1].row.number = static_cast<int>(random() % 9000);
                t->goTo(r);
                t->write("ANN_NO", rows[r - 1].row.number);
            }
        }
        const bool pack = kind == 4;
        if (pack && step % 10 != 4)
            continue;
        if (pack)
            std::erase_if(rows, [](const Expected& e) { return e.deleted; });
        const Step begins{1, digestOf(rows)};
        report(pipeOut, &begins, sizeof begins);
        if (pack)
            t->pack();
        else
            t->commit();
        const Step returned{2, 0};
        report(pipeOut, &returned, sizeof returned);
    }
}

TEST(KillTest, CommitsOfSeveralRowsAreWholeAfterAKill) {
    TempDir dir;
    const std::string path = dir.file("M.DBF");
    std::vector<Row> rows;
    for (int i = 1; i <= 20; ++i)
        rows.push_back({i, "row " + std::to_string(i), false, memoFor(i)});
    makeRowTable(path, rows)->createIndex(dir.file("M.NTX"), "ANN_NO");
    std::uint64_t committed = 0;
    {
        auto t = Table::open(path);
        committed = digestOf(rowsOf(*t));
    }
    std::mt19937 random(7);
    int returned = 0, cutInFlight = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::uint64_t endAt = std::uniform_int_distribution<std::uint64_t>(10, 250)(random);
        // The digest of the commit begun and not yet returned, when there is one.
        bool inFlight = false;
        std::uint64_t inFlightDigest = 0;
        for (const Step& s :
             runToItsEnd<Step>([&](int out) { changeSeveralRows(path, round, endAt, out); })) {
            if (s.kind == 1) {
                inFlight = true;
                inFlightDigest = s.digest;
            } else {
                ASSERT_TRUE(inFlight) << "a commit returned that was not begun";
                committed = inFlightDigest;
                inFlight = false;
                ++returned;
            }
        }
        ASSERT_EQ(damageText(verifyTable(path)), "");
        ASSERT_EQ(problemsText(verifyIndex(dir.file("M.NTX"), path)), "");
        auto t = Table::open(path);
        ASSERT_NE(t, nullptr);
        const std::uint64_t found = digestOf(rowsOf(*t));
        if (inFlight && found == inFlightDigest) {
            committed = found; // the commit in flight reached the disk whole
            ++cutInFlight;
        }
        ASSERT_EQ(found, committed) << "neither the last commit that returned nor the one cut";
        t->attachIndex("M");
        for (std::uint32_t r = 1; r <= t->recordCount(); ++r) {
            t->goTo(r);
            const double key = t->readNumber("ANN_NO");
            ASSERT_TRUE(t->seek(key)) << "record " << r;
        }
    }
    EXPECT_GT(returned, 500);
    RecordProperty("commits", returned);
    RecordProperty("cut commits found done", cutInFlight);
}

} // namespace
} // namespace corvanth::table::test
