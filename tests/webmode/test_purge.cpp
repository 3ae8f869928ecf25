// Tests of the purge window and the removal window for the user's links, on the shell with the
// main menu over a fixture knowledge base: which tables each choice empties or shortens, the
// history commands after each, BookmarkList, Cancel, a removal window whose table another one
// changed, and every I/O call of a removal and of a clear failing in turn.
#include "AppTestSupport.h"

#include "app/CommandIds.h"
#include "app/Menus.h"
#include "app/ProgramState.h"
#include "app/Register.h"
#include "app/Shell.h"
#include "support/FixtureKb.h"
#include "table/FaultyFileIO.h"
#include "table/Table.h"
#include "table/Verify.h"
#include "webmode/Purge.h"
#include "webmode/Register.h"

#include "wcl/ButtonControls.h"
#include "wcl/ErrorHandler.h"
#include "wcl/ListControls.h"
#include "wcl/Menu.h"
#include "wcl/UiHook.h"
#include "wcl/WindowClasses.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace corvanth::apptest {
namespace {

using app::state;
using support::FixtureKb;

// A copy of a table file as it is on disk now, away from the program's lock.
struct DiskCopy {
    // The members are built before this body runs, so the folder already exists when the file is
    // copied into it. Folder and file vanish with the object, so a table opened on `copy` must be
    // closed first. copy_file throws on failure, which fails the test instead of letting it read
    // nothing.
    explicit DiskCopy(const std::string& path) {
        const std::filesystem::path from(path);
        copy = folder.path().toStdString() + "/" + from.filename().string();
        std::filesystem::copy_file(from, copy);
    }
    QTemporaryDir folder;
    std::string copy;
};

// The rows of a table as they are on disk (the first field of each).
std::vector<std::string> rows(const std::string& path) {
    DiskCopy disk(path);
    std::vector<std::string> found;
    // Declared after `disk`, so it is destroyed first and the table is let go while its folder
    // still exists.
    auto t = table::Table::open(disk.copy);
    for (t->goTop(); !t->eof(); t->skip())
        found.push_back(t->readText(t->fields().front().name));
    return found;
}

bool verifies(const std::string& path) {
    DiskCopy disk(path);
    // verifyTable returns what it finds wrong, so an empty result means the file verified.
    return table::verifyTable(disk.copy).empty();
}

std::string trimmedStd(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Each test adds its history rows and user links through kb() first and then calls open(), which
// shows the shell over them.
class PurgeOnShell : public ::testing::Test {
protected:
    // Every test gets two supplied links: owner 0 is a general link, which shows up in the
    // bookmark list, and owner 7 belongs to an element and does not. Expected bookmark counts
    // therefore include one entry that the test itself never adds. `io` lets a test pass file
    // access that fails on demand.
    void open(std::shared_ptr<table::FileIO> io = table::defaultFileIO()) {
        kb().link("Supplied general | http://127.0.0.1/general", 0);
        kb().link("Supplied for an element | http://127.0.0.1/element", 7);
        kb().open(std::move(io));
        app::registerWindowClasses();
        webmode::registerWindowClasses();
        shellWindow = showShellWithMainMenu();
    }
    void TearDown() override {
        // Hooks set by a test capture its locals by reference, and those are gone by now. The hook
        // is cleared first so that a box or window raised while the shell closes can't reach them.
        wcl::setUiHook({});
        closeShellAndWindows(shellWindow);
    }
    // "Purge &history" as the user picks it, with the purge window answered by `inPurge`.
    void purge(const std::function<void(wcl::Window&)>& inPurge) {
        // Each call replaces the whole hook, and the end of this method clears it. A messageBox
        // answer set before purge() is therefore lost, so a test that needs one sets it
        // afterwards.
        wcl::setUiHook({.modal = inPurge});
        shellWindow->menu()->COMMAND(app::cmd::PurgeHistory);
        QCoreApplication::processEvents();
        wcl::setUiHook({});
    }
    // Marks the purge window's boxes and continues.
    void purgeWith(std::initializer_list<const char*> boxes) {
        // CHECKBOX1 stands for the probe history (MORVEL.DBT) and CHECKBOX2 for the web history
        // (QUIST.NTX); both are emptied on CONTINUEBUTTON. CHECKBOX3 deletes nothing by itself: it
        // opens the removal window for the user's links in QUIST.DBT.
        purge([&](wcl::Window& window) {
            for (const char* box : boxes)
                clickAtCentre(window, QString::fromLatin1(box));
            clickAtCentre(window, QStringLiteral("CONTINUEBUTTON"));
        });
    }
    QList<wcl::Window*> removalWindows() {
        QList<wcl::Window*> found;
        // A closed window can still be among the top-level widgets until it is deleted, hence the
        // isClosed() test. The order of this list is not defined, so callers must not read opening
        // order from it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = dynamic_cast<wcl::Window*>(w);
                window && !window->isClosed() && window->className() == QLatin1String("SELECTURLS"))
                found << window;
        return found;
    }
    // Gives null for no window and also for two or more, so it must be called while exactly one is
    // open.
    wcl::Window* removalWindow() {
        const auto all = removalWindows();
        return all.size() == 1 ? all.first() : nullptr;
    }
    bool enabled(std::uint16_t id) { return shellWindow->menu()->ITEMENABLED(id); }
    // Selects list entries as a person does: a click on each (multiple selection).
    void choose(wcl::Window& window, std::initializer_list<int> items) {
        auto* list = window.control<wcl::LISTBOX>(QStringLiteral("LISTBOX1"));
        // A failed ASSERT here returns from choose() only; the calling test carries on.
        ASSERT_NE(list, nullptr);
        for (int item : items) {
            // Items count from 1 as in the list box, model rows from 0: item 4 is row 3.
            const QRect r = list->visualRect(list->model()->index(item - 1, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        }
        QCoreApplication::processEvents();
    }

    FixtureKb& kb() { return *kb_; }
    // A fresh knowledge base in place of the one the test had.
    void renewKb() {
        // The shell is closed before the tables under it go away. On the first call no shell has
        // been shown yet and shellWindow is still null.
        TearDown();
        // Without this reset, the assignment below would build the new fixture while the old one
        // is still alive and destroy the old one afterwards.
        kb_.reset();
        kb_ = std::make_unique<FixtureKb>();
    }

    std::unique_ptr<FixtureKb> kb_ = std::make_unique<FixtureKb>();
    QPointer<app::VELK_SHELLWINDOW> shellWindow;
};

TEST_F(PurgeOnShell, WebHistoryAloneLeavesOpenHistoryWhileProbeHistoryHoldsRows) {
    kb().probeHistory("Home | 30/12/2026");
    kb().webHistory("Page | http://127.0.0.1/a", "30/12/2026");
    open();
    purgeWith({"CHECKBOX2"});
    EXPECT_EQ(state().quistNtx->recordCount(), 0u);
    EXPECT_EQ(state().morvelDbt->recordCount(), 1u);
    // One probe history row is enough to keep OpenHistory enabled, although the web history is now
    // empty.
    EXPECT_TRUE(enabled(app::cmd::OpenHistory));
    EXPECT_TRUE(enabled(app::cmd::PurgeHistory));
    EXPECT_EQ(removalWindow(), nullptr);
}

TEST_F(PurgeOnShell, BothHistoriesWithLinksLeftDisableOnlyOpenHistory) {
    kb().probeHistory("Home | 30/12/2026");
    kb().webHistory("Page | http://127.0.0.1/a", "30/12/2026");
    kb().userLink("Mine | http://127.0.0.1/mine");
    open();
    purgeWith({"CHECKBOX1", "CHECKBOX2"});
    EXPECT_EQ(rows(kb().path("MORVEL.DBT")).size(), 0u);
    EXPECT_EQ(rows(kb().path("QUIST.NTX")).size(), 0u);
    EXPECT_EQ(rows(kb().path("QUIST.DBT")).size(), 1u);
    // OpenHistory needs a history row, while PurgeHistory also stays enabled for a user link, and
    // one is left here.
    EXPECT_FALSE(enabled(app::cmd::OpenHistory));
    EXPECT_TRUE(enabled(app::cmd::PurgeHistory));
}

TEST_F(PurgeOnShell, AllThreeWithoutLinksOpenAnEmptyRemovalWindowAndDisableBoth) {
    kb().probeHistory("Home | 30/12/2026");
    kb().webHistory("Page | http://127.0.0.1/a", "30/12/2026");
    open();
    purgeWith({"CHECKBOX1", "CHECKBOX2", "CHECKBOX3"});
    EXPECT_FALSE(enabled(app::cmd::OpenHistory));
    // The two supplied links from open() don't count: with both histories and the user's table
    // empty, nothing is left to purge.
    EXPECT_FALSE(enabled(app::cmd::PurgeHistory));
    wcl::Window* removal = removalWindow();
    ASSERT_NE(removal, nullptr) << "it stays open after the purge window has ended";
    EXPECT_EQ(removal->CAPTION(), QStringLiteral("Web sites you may delete from the listing."));
    // Supplied links are not offered for removal, so the list is empty even though the bookmark
    // list still holds the general one.
    EXPECT_EQ(removal->control<wcl::LISTBOX>(QStringLiteral("LISTBOX1"))->ITEMCOUNT(), 0);
    EXPECT_FALSE(
        removal->control<wcl::PUSHBUTTON>(QStringLiteral("REMOVESELECTIONSBUTTON"))->isEnabled());
}

TEST_F(PurgeOnShell, RemovingEntriesTwoAndFourOfFiveKeepsTheOthersInOrder) {
    kb().probeHistory("Home | 30/12/2026");
    for (const char* name : {"One", "Two", "Three", "Four", "Five"})
        kb().userLink(std::string(name) + "   | http://127.0.0.1/" + name);
    open();
    purgeWith({"CHECKBOX3"});
    wcl::Window* removal = removalWindow();
    ASSERT_NE(removal, nullptr);
    auto* list = removal->control<wcl::LISTBOX>(QStringLiteral("LISTBOX1"));
    ASSERT_EQ(list->ITEMCOUNT(), 5);
    EXPECT_EQ(list->GETITEM(1), QStringLiteral("One")) << "the description without its blanks";
    auto* remove = removal->control<wcl::PUSHBUTTON>(QStringLiteral("REMOVESELECTIONSBUTTON"));
    EXPECT_FALSE(remove->isEnabled());
    choose(*removal, {2, 4});
    EXPECT_TRUE(remove->isEnabled()) << "a selection enables it";
    EXPECT_EQ(list->SELECTEDCOUNT(), 2);
    // The click may delete the window as well as close it. The QPointer turns null in that case,
    // and the check below then never touches `removal`.
    QPointer<wcl::Window> alive(removal);
    clickAtCentre(*removal, QStringLiteral("REMOVESELECTIONSBUTTON"));
    EXPECT_TRUE(!alive || removal->isClosed());

    const auto left = rows(kb().path("QUIST.DBT"));
    // Read from the file itself: rows two and four are really gone from it, and the others keep
    // their order and their inner blanks.
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(trimmedStd(left[0]), "One   | http://127.0.0.1/One");
    EXPECT_EQ(trimmedStd(left[1]), "Three   | http://127.0.0.1/Three");
    EXPECT_EQ(trimmedStd(left[2]), "Five   | http://127.0.0.1/Five");
    EXPECT_TRUE(verifies(kb().path("QUIST.DBT")));
    const auto& descriptions = state().bookmarkDescriptions;
    // The list in memory must have been rebuilt by the removal too. The supplied link for owner 7
    // is not in it.
    ASSERT_EQ(descriptions.size(), 4u) << "three own links, then the one general supplied link";
    EXPECT_EQ(trimmedStd(descriptions[0]), "One");
    EXPECT_EQ(trimmedStd(descriptions[1]), "Three");
    EXPECT_EQ(trimmedStd(descriptions[2]), "Five");
    EXPECT_EQ(trimmedStd(descriptions[3]), "Supplied general");
    EXPECT_TRUE(enabled(app::cmd::PurgeHistory));
}

TEST_F(PurgeOnShell, ClearAllLeavesTheSuppliedGeneralLinksOnly) {
    kb().probeHistory("Home | 30/12/2026");
    kb().userLink("Mine | http://127.0.0.1/mine");
    kb().userLink("Also mine | http://127.0.0.1/also");
    open();
    purgeWith({"CHECKBOX1", "CHECKBOX3"});
    // No web history row was ever added, so clearing the probe history alone leaves OpenHistory
    // without a row.
    EXPECT_FALSE(enabled(app::cmd::OpenHistory));
    EXPECT_TRUE(enabled(app::cmd::PurgeHistory)) << "the links are still there";
    ASSERT_NE(removalWindow(), nullptr);
    clickAtCentre(*removalWindow(), QStringLiteral("CLEARALLBUTTON"));
    EXPECT_EQ(removalWindow(), nullptr);
    EXPECT_EQ(rows(kb().path("QUIST.DBT")).size(), 0u);
    ASSERT_EQ(state().bookmarkDescriptions.size(), 1u);
    EXPECT_EQ(trimmedStd(state().bookmarkDescriptions[0]), "Supplied general");
    // The removal window has to refresh the menu itself, since the purge window ended before the
    // last link went.
    EXPECT_FALSE(enabled(app::cmd::PurgeHistory)) << "no history and no links left";
    EXPECT_FALSE(enabled(app::cmd::OpenHistory));
}

TEST_F(PurgeOnShell, CancelInEitherWindowChangesNoTableAndNoMenuItem) {
    kb().probeHistory("Home | 30/12/2026");
    kb().webHistory("Page | http://127.0.0.1/a", "30/12/2026");
    kb().userLink("Mine | http://127.0.0.1/mine");
    open();
    // Taken after open(), so that anything written while opening is not counted as a change.
    const auto before = snapshot(kb().folder());
    // Marking a box has no effect until CONTINUEBUTTON is clicked, so both marks are dropped with
    // the window.
    purge([](wcl::Window& window) {
        clickAtCentre(window, QStringLiteral("CHECKBOX1"));
        clickAtCentre(window, QStringLiteral("CHECKBOX2"));
        clickAtCentre(window, QStringLiteral("CANCELBUTTON"));
    });
    EXPECT_EQ(snapshot(kb().folder()), before);
    purgeWith({"CHECKBOX3"});
    ASSERT_NE(removalWindow(), nullptr);
    choose(*removalWindow(), {1});
    clickAtCentre(*removalWindow(), QStringLiteral("CANCELBUTTON"));
    EXPECT_EQ(removalWindow(), nullptr);
    EXPECT_EQ(snapshot(kb().folder()), before);
    EXPECT_TRUE(enabled(app::cmd::OpenHistory));
    EXPECT_TRUE(enabled(app::cmd::PurgeHistory));
}

// Two removal windows list the same five links; the second removes two of them first, so the
// first window's item numbers no longer name its rows.
TEST_F(PurgeOnShell, AStaleRemovalWindowDeletesOnlyTheChosenLinksThatAreStillThere) {
    kb().probeHistory("Home | 30/12/2026");
    for (const char* name : {"One", "Two", "Three", "Four", "Five"})
        kb().userLink(std::string(name) + " | http://127.0.0.1/" + name);
    open();
    purgeWith({"CHECKBOX3"});
    // Must be fetched before the second purge, because removalWindow() returns null once two are
    // open.
    QPointer<wcl::Window> first = removalWindow();
    purgeWith({"CHECKBOX3"});
    const auto both = removalWindows();
    ASSERT_EQ(both.size(), 2);
    QPointer<wcl::Window> second = both[0] == first ? both[1] : both[0];
    ASSERT_TRUE(first && second && first != second);

    // Removes One and Two, which leaves Three, Four and Five as rows 1 to 3 while the first window
    // still shows all five.
    choose(*second, {1, 2});
    clickAtCentre(*second, QStringLiteral("REMOVESELECTIONSBUTTON"));
    ASSERT_EQ(rows(kb().path("QUIST.DBT")).size(), 3u);

    // In the first window, "Two" (gone already) and "Four" (now row 2) are chosen.
    std::vector<wcl::MessageBoxRequest> told;
    wcl::setUiHook({.messageBox = [&](const wcl::MessageBoxRequest& r) {
        told.push_back(r);
        return 1;
    }});
    choose(*first, {2, 4});
    clickAtCentre(*first, QStringLiteral("REMOVESELECTIONSBUTTON"));
    const auto left = rows(kb().path("QUIST.DBT"));
    // Two is skipped because it no longer exists and Four is deleted, so Three and Five remain.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(trimmedStd(left[0]), "Three | http://127.0.0.1/Three");
    EXPECT_EQ(trimmedStd(left[1]), "Five | http://127.0.0.1/Five");
    ASSERT_EQ(told.size(), 1u) << "one clear message";
    EXPECT_TRUE(told[0].text.contains(QStringLiteral("Of the 2 chosen, 1 were still listed")))
        << told[0].text.toStdString();
}

// Every I/O call of a removal (delete and pack) and of a clear fails in turn: the error is
// reported, the program goes on, and QUIST.DBT verifies in its state before or after.
TEST_F(PurgeOnShell, EachFailingCallOfARemovalOrAClearLeavesTheLinksBeforeOrAfter) {
    struct Case {
        const char* button;
        std::vector<std::string> after;
    } cases[] = {{"REMOVESELECTIONSBUTTON",
                  {"One | http://127.0.0.1/One", "Three | http://127.0.0.1/Three"}},
                 {"CLEARALLBUTTON", {}}};
    const std::vector<std::string> before = {"One | http://127.0.0.1/One",
                                             "Two | http://127.0.0.1/Two",
                                             "Three | http://127.0.0.1/Three"};
    for (const Case& c : cases) {
        int trials = 0;
        // Trial n lets the nth file call fail. The loop has no upper bound: it ends with the first
        // trial in which no fault fires, as the operation then made fewer than n calls. With five
        // calls, trials 1 to 5 fail and trial 6 runs through.
        for (std::uint64_t n = 1;; ++n) {
            SCOPED_TRACE(std::string(c.button) + " call " + std::to_string(n));
            // A failed trial may have changed the table, so each one starts from a fresh knowledge
            // base.
            renewKb();
            kb().probeHistory("Home | 30/12/2026");
            for (const std::string& entry : before)
                kb().userLink(entry);
            auto faulty = std::make_shared<table::FaultyFileIO>();
            open(faulty);
            purgeWith({"CHECKBOX3"});
            wcl::Window* removal = removalWindow();
            ASSERT_NE(removal, nullptr);
            // Only the removal uses this selection; CLEARALLBUTTON empties the table whatever is
            // chosen.
            choose(*removal, {2});

            int reported = 0;
            wcl::setErrorHandler([&](const wcl::ErrorReport&) {
                ++reported;
                return wcl::ErrorAnswer::Ignore;
            });
            // Armed only now, so the calls made while opening the tables and windows are not the
            // ones that fail.
            faulty->arm(n);
            clickAtCentre(*removal, QString::fromLatin1(c.button));
            const bool fired = faulty->fired();
            ++trials;
            faulty->arm(0);
            // The handler refers to `reported`, a local of this pass, so it is removed before an
            // ASSERT can leave the test.
            wcl::setErrorHandler({});
            ASSERT_TRUE(shellWindow && !shellWindow->isClosed()) << "the program goes on";

            EXPECT_TRUE(verifies(kb().path("QUIST.DBT")));
            std::vector<std::string> now;
            for (const std::string& row : rows(kb().path("QUIST.DBT")))
                now.push_back(trimmedStd(row));
            // No state in between is accepted, such as a clear that has removed just some of the
            // rows.
            EXPECT_TRUE(now == before || now == c.after);
            if (!fired)
                break;
            EXPECT_GE(reported, 1) << "the failure is reported";
        }
        // The last trial has no failure, so more than three trials means that at least three
        // different calls were made to fail.
        EXPECT_GT(trials, 3) << "the operation makes several file calls";
    }
}

} // namespace
} // namespace corvanth::apptest
