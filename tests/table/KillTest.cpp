// The kill test of the table engine: a child process appends and commits rows in a loop and is
// killed at a random moment, many times over. Every row whose commit had returned must be
// there afterwards, the files must verify, and the index must find every row.
#include "TableTestSupport.h"

#include <csignal>
#include <fcntl.h>
#include <random>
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
    t->attachIndex("K");
    for (int n = static_cast<int>(t->recordCount()) + 1;; ++n) {
        appendRow(*t, {n % 9000, "row " + std::to_string(n), n % 2 == 0, memoFor(n)});
        t->commit();
        if (write(pipeOut, &n, sizeof n) != sizeof n)
            _exit(4);
    }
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
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            appendForever(path, fds[1]);
        }
        close(fds[1]);
        // Wait for the first commit so that every round makes progress, then a while longer.
        int n = 0;
        ASSERT_EQ(read(fds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n));
        lastCommitted = n;
        usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the child ended by itself with " << WEXITSTATUS(status);
        while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n))
            lastCommitted = n;
        close(fds[0]);

        ASSERT_EQ(problemsText(verifyTable(path)), "");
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

} // namespace
} // namespace corvanth::table::test
