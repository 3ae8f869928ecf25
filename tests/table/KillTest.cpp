// The kill test of the table engine: a child process appends and commits rows in a loop and is
// killed at a random moment, many times over. Every row whose commit had returned must be
// there afterwards, the files must verify, and the index must find every row.
#include "TableTestSupport.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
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

// The child: appends rows from the table's record count on, telling the parent through the
// pipe each number whose commit returned. Never returns.
[[noreturn]] void appendForever(const std::string& path, int pipeOut) {
    auto t = Table::open(path);
    if (!t)
        _exit(3);
    repairAll(*t);
    t->attachIndex("K");
    for (int n = static_cast<int>(t->recordCount()) + 1;; ++n) {
        appendRow(*t, {n % 9000, "row " + std::to_string(n), n % 2 == 0, memoFor(n)});
        t->commit();
        if (write(pipeOut, &n, sizeof n) != sizeof n)
            _exit(4);
    }
}

// Starts a child running `body` (which writes ints to the pipe it is given and never returns),
// lets it run until its first report and a random while longer, kills it, and gives every int
// it reported, in order.
std::vector<int> runAndKill(const std::function<void(int)>& body, std::mt19937& random) {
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
    std::vector<int> reports;
    int n = 0;
    // The first report makes every round progress; the kill comes at a random moment after it.
    if (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n))
        reports.push_back(n);
    usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << WEXITSTATUS(status);
    while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n))
        reports.push_back(n);
    close(fds[0]);
    return reports;
}

TEST(KillTest, CommittedRowsSurviveAKillAtAnyMoment) {
    TempDir dir;
    const std::string path = dir.file("K.DBF");
    makeRowTable(path, {})->createIndex(dir.file("K.NTX"), "ANN_NO");
    std::mt19937 random(20261231);
    int lastCommitted = 0;
    constexpr int kRounds = 100;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto reports = runAndKill([&](int out) { appendForever(path, out); }, random);
        ASSERT_FALSE(reports.empty());
        lastCommitted = reports.back();

        // An append cut short by the kill is left past the record count, for the roll-back.
        ASSERT_EQ(damageText(verifyTable(path)), "");
        ASSERT_EQ(problemsText(verifyIndex(dir.file("K.NTX"))), "");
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
[[noreturn]] void appendDeleteAndPack(const std::string& path, int pipeOut) {
    auto t = Table::open(path);
    if (!t)
        _exit(3);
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
        if (write(pipeOut, &n, sizeof n) != sizeof n)
            _exit(4);
        if (n % 3 == 0) {
            t->goTo(t->recordCount() - 1);
            t->deleteRecord();
            t->pack();
            const int packed = -n;
            if (write(pipeOut, &packed, sizeof packed) != sizeof packed)
                _exit(4);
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
        for (int n : runAndKill([&](int out) { appendDeleteAndPack(path, out); }, random)) {
            if (n > 0)
                lastCommitted = n;
            else
                packs.insert(-n);
        }

        // An append cut short by the kill is left past the record count, for the roll-back.
        ASSERT_EQ(damageText(verifyTable(path)), "");
        ASSERT_EQ(problemsText(verifyIndex(dir.file("P.NTX"))), "");
        auto t = Table::open(path);
        ASSERT_NE(t, nullptr);
        std::vector<int> numbers;
        for (std::uint32_t r = 1; r <= t->recordCount(); ++r) {
            t->goTo(r);
            const Row row = readRow(*t);
            ASSERT_EQ(row.memo, memoFor(row.number));
            ASSERT_TRUE(numbers.empty() || row.number > numbers.back())
                << "no row twice, none out of order";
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

} // namespace
} // namespace corvanth::table::test
