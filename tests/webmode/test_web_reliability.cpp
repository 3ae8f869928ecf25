// Web mode, reliability: every write of web mode (a user's link, a web-history row) goes
// through the engine's commit. With each file call of an add and of a visit failing in turn,
// the table is found afterwards in its state before or after the write, and the failure has
// been reported; a process ended at each call of an add leaves a table that verifies and holds
// every link committed before.
#include "support/FixtureKb.h"

#include "app/ProgramState.h"
#include "app/TextRules.h"
#include "table/FaultyFileIO.h"
#include "table/Table.h"
#include "table/Verify.h"
#include "webmode/WebTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace corvanth;
using table::FaultyFileIO;

// The BOOK_URL of every row, trimmed, in record order, after the verify problems. An append
// ended before its commit point is left past the record count for the start-up's roll-back:
// not a problem here.
std::vector<std::string> linksIn(const std::string& path) {
    std::vector<std::string> rows;
    // Bytes that an append ended by a kill left past the record count are a finding for the
    // start-up repair, not damage: the rows are read as the table counts them.
    for (const table::Problem& p : table::verifyTable(path))
        if (p.kind != table::Problem::Kind::UnfinishedAppend)
            rows.push_back("problem: " + p.text());
    auto t = table::Table::open(path);
    if (!t)
        return {"cannot open"};
    for (std::uint32_t n = 1; n <= t->recordCount(); ++n) {
        t->goTo(n);
        rows.push_back(app::trimRight(t->readText("BOOK_URL")));
    }
    return rows;
}

struct Write {
    const char* name;
    const char* file;
    std::function<void()> run;
};

const Write kWrites[] = {
    {"an added link", "QUIST.DBT",
     [] { webmode::addUserLink("New link", "http://127.0.0.1/new"); }},
    {"a visit", "QUIST.NTX",
     [] { webmode::recordVisit("Visited", "http://127.0.0.1/visited", "31.12.2026"); }},
};

void fixture(support::FixtureKb& kb) {
    kb.userLink("First | http://127.0.0.1/1").userLink("Second | http://127.0.0.1/2");
    kb.webHistory("Earlier | http://127.0.0.1/e", "1.1.2026");
}

TEST(WebReliability, AFailingFileCallLeavesTheTableBeforeOrAfterAndIsReported) {
    for (const Write& w : kWrites) {
        SCOPED_TRACE(w.name);
        std::vector<std::string> before, after;
        {
            support::FixtureKb kb;
            fixture(kb);
            kb.write();
            before = linksIn(kb.path(w.file));
            kb.open();
            w.run();
            support::FixtureKb::resetState();
            after = linksIn(kb.path(w.file));
        }
        ASSERT_EQ(after.size(), before.size() + 1);
        int failed = 0;
        for (std::uint64_t n = 1;; ++n) {
            SCOPED_TRACE("failing call " + std::to_string(n));
            support::FixtureKb kb;
            fixture(kb);
            auto io = std::make_shared<FaultyFileIO>();
            kb.open(io);
            std::vector<std::string> reported;
            table::setErrorHook([&](const table::TableError& e) {
                reported.push_back(e.message);
                return table::ErrorAnswer::Ignore;
            });
            io->arm(n);
            w.run();
            const bool fired = io->fired();
            io->arm(0);
            support::FixtureKb::resetState();
            table::setErrorHook({});
            const std::vector<std::string> now = linksIn(kb.path(w.file));
            if (!fired) {
                EXPECT_EQ(now, after);
                break;
            }
            ++failed;
            EXPECT_TRUE(now == before || now == after) << now.size() << " rows";
            EXPECT_FALSE(reported.empty()) << "the failure was not reported";
            ASSERT_LT(n, 300u);
        }
        EXPECT_GE(failed, 3);
    }
}

TEST(WebReliability, AnAddEndedAtAnyFileCallKeepsEveryCommittedLink) {
    std::vector<std::string> committed;
    {
        support::FixtureKb kb;
        fixture(kb);
        kb.write();
        committed = linksIn(kb.path("QUIST.DBT"));
    }
    ASSERT_EQ(committed.size(), 2u);
    int ended = 0;
    for (std::uint64_t n = 1;; ++n) {
        SCOPED_TRACE("ending at call " + std::to_string(n));
        support::FixtureKb kb;
        fixture(kb);
        kb.write();
        const pid_t child = fork();
        if (child == 0) {
            auto io = std::make_shared<FaultyFileIO>();
            support::openKnowledgeBase(kb.folder(), io);
            io->arm(n, FaultyFileIO::Fault::Exit);
            webmode::addUserLink("Killed link", "http://127.0.0.1/k");
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        const std::vector<std::string> now = linksIn(kb.path("QUIST.DBT"));
        ASSERT_GE(now.size(), committed.size());
        EXPECT_TRUE(std::equal(committed.begin(), committed.end(), now.begin()));
        EXPECT_LE(now.size(), committed.size() + 1);
        if (now.size() == committed.size() + 1) {
            EXPECT_EQ(now.back(), "Killed link | http://127.0.0.1/k");
        }
        if (WEXITSTATUS(status) != FaultyFileIO::kExitStatus) {
            EXPECT_EQ(now.size(), committed.size() + 1);
            break;
        }
        ++ended;
        ASSERT_LT(n, 300u);
    }
    // An append and its commit: the record, the header's count, and a sync of each.
    EXPECT_GE(ended, 3);
}

} // namespace
