// Web mode windows: the browser window on pages of the test's own server on 127.0.0.1 and on
// local pages: placement, caption, the page commands, the shared address history through the
// address box and the tool bar, the bookmark command, leaving web mode, printing to a PDF file,
// and what a local page may not do.
#include "WebWindowSupport.h"

#include "ForeignModals.h"
#include "TestServer.h"

#include "app/CommandIds.h"
#include "app/ElUpdate.h"
#include "app/Menus.h"
#include "app/ProgramState.h"
#include "app/Shell.h"
#include "browsercontrol/WebBrowser.h"
#include "wcl/Menu.h"
#include "wcl/OtherControls.h"
#include "webmode/AddressHistory.h"
#include "webmode/BrowserWindow.h"
#include "webmode/WebCaller.h"
#include "webmode/WebTables.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace corvanth;
using namespace corvanth::webtest;
using webmode::BROWSER;
namespace cmd = app::cmd;

// Builds what a test here needs, in declaration order: the page server, the knowledge base, then
// the shell on that knowledge base, and last the four pages in the constructor's body. gtest makes
// a new object for each test, so windows, history and request counts do not carry over from one
// test to the next.
class BrowserWindow : public ::testing::Test {
protected:
    BrowserWindow() {
        server.route("/a", htmlPage("Page A", "<p>The first page.</p>"));
        server.route("/b", htmlPage("Page B", "<p>The second page.</p>"));
        server.route("/c", htmlPage("Page C", "<p>The third page.</p>"));
        server.route("/print",
                     htmlPage("Printable", "<h1>Thresholds</h1><p>Doorways in fiction mark "
                                           "a change of state.</p>"));
    }

    // Opens a browser window as every caller does: UrlToOpen, then the shell's CALLBROWSER.
    BROWSER* open(const QString& address) {
        // The new window is not handed back by the call, so it is picked up as the shell's front
        // child. If that child is of another kind the cast gives null; the expectation records the
        // failure but does not stop the test, so callers check the pointer before they use it.
        webmode::callBrowser(address.toStdString());
        auto* w = dynamic_cast<BROWSER*>(fixture.shell().FRONTCHILD());
        EXPECT_NE(w, nullptr);
        return w;
    }

    // Returns the window even when the page did not arrive in time: the wait is an EXPECT, so a
    // caller's check for null catches a window that did not open, not a page that failed to load.
    BROWSER* openAndLoad(const QByteArray& path, const QString& title) {
        BROWSER* w = open(server.url(path));
        if (w) {
            EXPECT_TRUE(waitForPage(*w, server.url(path), title)) << path.toStdString();
        }
        return w;
    }

    // The frame's geometry is relative to its parent, so the places expected below are in the
    // coordinates of the MDI canvas, not of the screen.
    QRect placeOf(BROWSER& w) { return w.frame()->geometry(); }
    int canvasHeight() { return fixture.shell().mdiArea()->viewport()->height(); }

    TestServer server;
    support::FixtureKb kb;
    // Has to stay below kb, which it is built on: members are constructed in the order they are
    // declared and destroyed in reverse, so the shell goes before the knowledge base does.
    ShellFixture fixture{kb};
};

// Covers the cascade of new windows: corners at (40, 40) and (60, 60), width 625 and a height of
// two thirds of the canvas in whole numbers, so a canvas 700 high gives 466.
TEST_F(BrowserWindow, OpensAt40By40AndEachFurtherOne20Further) {
    BROWSER* first = openAndLoad("/a", "Page A");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(placeOf(*first), QRect(40, 40, 625, canvasHeight() * 2 / 3));
    EXPECT_EQ(app::state().openBrowserCount, 1);
    BROWSER* second = openAndLoad("/b", "Page B");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(placeOf(*second), QRect(60, 60, 625, canvasHeight() * 2 / 3));
    EXPECT_EQ(app::state().openBrowserCount, 2);
    EXPECT_TRUE(fixture.itemEnabled(cmd::CascadeViews));

    // With browser windows alone, "C&lose all views" comes on with the return to probe mode.
    ASSERT_TRUE(clickTool(*second, cmd::ReturnToMain));
    fixture.shell().menu()->COMMAND(cmd::CloseAllViews);
    settle();
    EXPECT_TRUE(fixture.shell().CHILDREN().isEmpty());
    BROWSER* third = openAndLoad("/c", "Page C");
    ASSERT_NE(third, nullptr);
    // Two windows were opened and closed before this one. An offset that counted them still would
    // give 40 + 2 * 20 = 80; the cascade starts again at 40 once the canvas is empty.
    EXPECT_EQ(placeOf(*third), QRect(40, 40, 625, canvasHeight() * 2 / 3));
}

// Opens two further windows, by a caller and from the bookmarks, after the first has been
// maximised, and checks that both come up in normal size at the next step of the cascade.
TEST_F(BrowserWindow, AWindowOpenedWhileAnotherIsMaximisedTakesItsOwnPlace) {
    // The knowledge base starts without user links, so this becomes the one entry of the bookmark
    // list that the second way picks.
    ASSERT_EQ(webmode::addUserLink("Page C", server.url("/c").toStdString()),
              webmode::StoreResult::Stored);
    BROWSER* first = openAndLoad("/a", "Page A");
    ASSERT_NE(first, nullptr);
    // A double click on the title bar maximises the window.
    auto* frame = qobject_cast<QMdiSubWindow*>(first->frame());
    ASSERT_NE(frame, nullptr);
    // The height of the title bar depends on the style in use. Half of it puts the double click
    // inside the bar: with a height of 24 the click falls at y = 12.
    const int title = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
    support::mouseDoubleClickAt(*frame, QPoint(frame->width() / 2, title / 2));
    settle();
    ASSERT_TRUE(frame->isMaximized());
    const QRect canvas = fixture.shell().mdiArea()->viewport()->rect();
    struct Way {
        const char* what;
        std::function<void(BROWSER& front)> open;
        QByteArray path;
        QString title;
    };
    // The two ways run one after the other on the same shell, so the second starts from the window
    // that the first one opened.
    const Way ways[] = {
        {"opened by a caller",
         [&](BROWSER&) { webmode::callBrowser(server.url("/b").toStdString()); }, "/b", "Page B"},
        {"fetched from the bookmarks",
         [&](BROWSER& front) {
             // The handler has to be in place before the tool is clicked, because the bookmarks
             // window it answers comes up as a result of that click.
             fixture.onModal = [](wcl::Window& bookmarks) {
                 pick(bookmarks, "LISTBOX1", 1);
                 click(bookmarks, "FETCHBUTTON");
             };
             // An ASSERT inside a lambda returns from the lambda alone, so the test itself goes
             // on; the check below that a window other than the front one has come up then ends
             // it.
             ASSERT_TRUE(clickTool(front, cmd::Bookmarks));
         },
         "/c", "Page C"},
    };
    // The first window holds the corner at 40, so the two opened here are expected at 60 and 80.
    int corner = 60;
    BROWSER* front = first;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        way.open(*front);
        settle();
        auto* next = dynamic_cast<BROWSER*>(fixture.shell().FRONTCHILD());
        // If no window had opened, the front child would still be the old one, and the checks that
        // follow would look at the wrong window.
        ASSERT_TRUE(next && next != front);
        ASSERT_TRUE(waitForPage(*next, server.url(way.path), way.title));
        // By default a QMdiArea that has a maximised window in front maximises the next one it
        // activates too, which would override the place given to the new window.
        EXPECT_FALSE(next->frame()->isMaximized());
        EXPECT_EQ(placeOf(*next), QRect(corner, corner, 625, canvas.height() * 2 / 3));
        EXPECT_TRUE(canvas.contains(placeOf(*next))) << "runs past the canvas";
        corner += 20;
        front = next;
    }
}

// Compares the parts of the tool bar by position, with their corners mapped into the frame's
// coordinates; the widgets have different parents, so their own geometries cannot be compared
// directly.
TEST_F(BrowserWindow, TheAddressBoxAndTheAnimationShowUnderTheButtonsAtTheWindowsWidth) {
    BROWSER* w = openAndLoad("/a", "Page A");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->frame()->width(), 625);
    QWidget* box = w->addressBox();
    QWidget* buttons = w->menu()->TOOLBAROBJ()->widget();
    for (QWidget* part : {box, static_cast<QWidget*>(w->animation())}) {
        // A QToolBar hides the widgets it has no room for behind its extension button, so being
        // visible shows that the part fits at a width of 625.
        ASSERT_TRUE(part->isVisible()) << "the tool bar's overflow holds it";
        const QRect place(part->mapTo(w->frame(), QPoint(0, 0)), part->size());
        EXPECT_TRUE(w->frame()->rect().contains(place)) << "cut off by the window's edge";
        // Mapping the point (0, height) gives the first row of pixels below the buttons, so a part
        // that starts exactly there passes.
        EXPECT_GE(place.top(), buttons->mapTo(w->frame(), QPoint(0, buttons->height())).y())
            << "under the buttons";
        // QRect::bottom() is top + height - 1: a part at 50 with a height of 24 ends at 73, and a
        // page that starts at 74 lies below it.
        EXPECT_LE(place.bottom(), w->html()->widget()->mapTo(w->frame(), QPoint(0, 0)).y())
            << "above the page";
    }
    EXPECT_GE(box->width(), 280);
    EXPECT_LT(box->mapTo(w->frame(), QPoint(0, 0)).x(),
              w->animation()->mapTo(w->frame(), QPoint(0, 0)).x())
        << "the animation beside it";
    // A person's click on it and the keys typed there load the address.
    typeAddress(*w, server.url("/b"));
    EXPECT_TRUE(waitForPage(*w, server.url("/b"), "Page B"));
}

TEST_F(BrowserWindow, AWindowFetchedFromTheBookmarksComesInFrontWithTheFocus) {
    ASSERT_EQ(webmode::addUserLink("Page B", server.url("/b").toStdString()),
              webmode::StoreResult::Stored);
    BROWSER* first = openAndLoad("/a", "Page A");
    ASSERT_NE(first, nullptr);
    // The focus in the first window's page, as after a person's click there.
    support::mouseClickAt(*first->html()->widget());
    settle();
    BROWSER* inFront = first;
    // Round 1 fetches from the first window, round 2 from the window fetched in round 1, so the
    // focus is checked after leaving a window opened by a caller and after leaving one opened from
    // the bookmarks.
    for (int round = 1; round <= 2; ++round) {
        fixture.onModal = [](wcl::Window& bookmarks) {
            pick(bookmarks, "LISTBOX1", 1);
            click(bookmarks, "FETCHBUTTON");
        };
        ASSERT_TRUE(clickTool(*inFront, cmd::Bookmarks));
        settle();
        // Focus changes can arrive after the modal window has closed. The pause lets a late one
        // take the focus away before the checks, which would otherwise pass too early.
        QTest::qWait(200);
        settle();
        const QList<wcl::Window*> browsers = openWindows("BROWSER");
        // One window from the start plus one for each round: two after round 1, three after round
        // 2.
        ASSERT_EQ(browsers.size(), round + 1);
        auto* fetched = dynamic_cast<BROWSER*>(browsers.last());
        EXPECT_EQ(fixture.shell().FRONTCHILD(), fetched) << "round " << round;
        EXPECT_EQ(fixture.shell().mdiArea()->activeSubWindow(), fetched->frame());
        QWidget* focused = QApplication::focusWidget();
        // The focus may sit in an inner widget of the page view rather than in the browser window
        // itself, so the test asks whether the window is an ancestor of the focused widget.
        EXPECT_TRUE(focused && fetched->isAncestorOf(focused)) << "round " << round;
        ASSERT_TRUE(waitForPage(*fetched, server.url("/b"), "Page B"));
        inFront = fetched;
    }
}

TEST_F(BrowserWindow, ShowsThePageWithItsTitleAndEnablesThePageCommandsWhenLoaded) {
    // Uses open, not openAndLoad, because the first group of checks needs the state before the
    // download completes. Nothing that waits or runs events may come between this call and those
    // checks.
    BROWSER* w = open(server.url("/a"));
    ASSERT_NE(w, nullptr);
    const int pageCommands[] = {cmd::Bookmarks, cmd::Print, cmd::AddBookmark, cmd::SearchWeb,
                                cmd::Forward,   cmd::Back,  cmd::Home,        cmd::Refresh};
    for (int id : pageCommands)
        EXPECT_FALSE(w->menu()->ITEMENABLED(id)) << id << " before the download completed";
    for (int id : {cmd::Cancel, cmd::Copy, cmd::ReturnToMain})
        EXPECT_TRUE(w->menu()->ITEMENABLED(id)) << id;
    EXPECT_FALSE(fixture.shell().menu()->TOOLBAROBJ()->isShown()) << "the shell's tool bar hides";
    ASSERT_TRUE(waitForPage(*w, server.url("/a"), "Page A"));
    for (int id : pageCommands)
        EXPECT_TRUE(w->menu()->ITEMENABLED(id)) << id;
    EXPECT_EQ(w->CAPTION(), "Context - Page A");
    EXPECT_EQ(w->homeAddress(), server.url("/a"));
    EXPECT_EQ(w->addressBox()->CURRENTTEXT(), server.url("/a"));
    EXPECT_EQ(w->animation()->FRAMECOUNT(), 25);
    EXPECT_FALSE(w->animation()->PLAYING());
    EXPECT_NE(w->ownStatusBar(), nullptr);
}

// The history lists the newest address first and counts positions from 1. With b typed after a,
// position 1 is b; Back goes to 2, which is a, and Forward returns to 1. The drop-down list starts
// at the current position, so it shows b and a at position 1 but a alone at position 2.
TEST_F(BrowserWindow, EnterBackAndForwardFollowTheSharedHistory) {
    BROWSER* w = openAndLoad("/a", "Page A");
    ASSERT_NE(w, nullptr);
    typeAddress(*w, server.url("/b"));
    ASSERT_TRUE(waitForPage(*w, server.url("/b"), "Page B"));
    EXPECT_EQ(webmode::browserHistory().entries(),
              QStringList({server.url("/b"), server.url("/a")}));
    EXPECT_EQ(webmode::browserHistory().position(), 1);
    EXPECT_EQ(dropDown(*w), QStringList({server.url("/b"), server.url("/a")}));
    // Return in an editable box could be taken both as a typed address and as a choice from the
    // list; the count shows that the page was asked for once.
    EXPECT_EQ(server.requestsFor("/b"), 1) << "Enter loads the typed address once";

    ASSERT_TRUE(clickTool(*w, cmd::Back));
    ASSERT_TRUE(waitForPage(*w, server.url("/a"), "Page A"));
    EXPECT_EQ(webmode::browserHistory().position(), 2);
    EXPECT_EQ(dropDown(*w), QStringList({server.url("/a")}));
    // Position 2 is the last of two entries, so a further Back must leave it at 2 instead of
    // running past the end.
    ASSERT_TRUE(clickTool(*w, cmd::Back)); // at the oldest: nothing
    settle();
    EXPECT_EQ(webmode::browserHistory().position(), 2);

    ASSERT_TRUE(clickTool(*w, cmd::Forward));
    ASSERT_TRUE(waitForPage(*w, server.url("/b"), "Page B"));
    EXPECT_EQ(dropDown(*w), QStringList({server.url("/b"), server.url("/a")}));

    // Home goes to the address the window opened on.
    ASSERT_TRUE(clickTool(*w, cmd::Home));
    ASSERT_TRUE(waitForPage(*w, server.url("/a"), "Page A"));
}

TEST_F(BrowserWindow, EnterOnTheFocusedWindowOpensTheTypedAddressAndRecordsIt) {
    const QString local = writePage(kb.folder(), QStringLiteral("typed.htm"), "Typed", "here");
    const QString a = server.url("/a");
    struct Case {
        const char* what;
        QString typed;
        Qt::Key enter;
        QString opens;
        QString title;
        QStringList history; // afterwards, at position 1
    };
    // A new browser window empties the shared history, so each case starts from the address of
    // Page A alone, and the expected lists hold just that entry and what the case adds.
    const Case cases[] = {
        {"http, Return",
         server.url("/b"),
         Qt::Key_Return,
         server.url("/b"),
         "Page B",
         {server.url("/b"), a}},
        {"http, keypad Enter",
         server.url("/c"),
         Qt::Key_Enter,
         server.url("/c"),
         "Page C",
         {server.url("/c"), a}},
        {"file, keypad Enter", local, Qt::Key_Enter, local, "Typed", {local, a}},
        // The typed form goes in with the Enter, the page's own address with its title.
        {"relative, Return",
         QStringLiteral("typed.htm"),
         Qt::Key_Return,
         local,
         "Typed",
         {local, QStringLiteral("typed.htm"), a}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BROWSER* w = openAndLoad("/a", "Page A");
        ASSERT_NE(w, nullptr);
        // The server's list of requests grows over the cases of the loop, so the number is taken
        // here and the difference compared afterwards.
        const qsizetype requestsBefore = server.pageRequests().size();
        typeAddress(*w, c.typed, c.enter);
        ASSERT_TRUE(waitForPage(*w, c.opens, c.title)) << w->CAPTION().toStdString();
        EXPECT_EQ(webmode::browserHistory().entries(), c.history);
        EXPECT_EQ(webmode::browserHistory().position(), 1);
        EXPECT_EQ(dropDown(*w), c.history);
        EXPECT_EQ(w->addressBox()->CURRENTTEXT(), c.opens);
        // Pages opened from a file do not go through the server, so the request count means
        // something for the http cases alone.
        if (c.opens.startsWith(QStringLiteral("http:"))) {
            EXPECT_EQ(server.pageRequests().size(), requestsBefore + 1) << "one request";
        }
    }
}

// A page's script never takes the program from the user: a page that opens dialogs in a loop
// is asked about after its second one, and stopped; its window then closes by its close box.
TEST_F(BrowserWindow, APageOpeningDialogsInALoopIsStoppedAndItsWindowCloses) {
    // Counts the message boxes that the web engine puts up by itself. The test expects zero at the
    // end, because the page's dialogs are to come through the program's own boxes, which
    // fixture.answer replies to.
    ForeignModals foreign;
    // The loop has no end. A confirm that is cancelled leads to an alert, so both kinds of dialog
    // come up in turn: "sure 1", "again 1", "sure 2" and so on.
    server.route("/alerts", htmlPage("Alerts", "<script>for (let i = 1; ; ++i) {"
                                               "  if (!confirm('sure ' + i)) alert('again ' + i);"
                                               "}</script>"));
    // A person answers each of the page's boxes as it comes, and No to showing more.
    fixture.answer = [](const wcl::MessageBoxRequest& box) {
        if (box.text == QLatin1String(webmode::kMoreDialogsQuestion))
            return int(wcl::BoxNo);
        return box.buttons.last(); // Cancel for a confirm, OK for an alert
    };
    // A QPointer turns null when its object is deleted. The wait at the end relies on that to see
    // the window go; a plain pointer would be left dangling.
    QPointer<BROWSER> w = open(server.url("/alerts"));
    ASSERT_NE(w, nullptr);
    const QString stopped = QString::fromLatin1(webmode::kDialogNotShownText);
    // The script does not finish, so waiting for the page to load would run into the timeout. The
    // status text, which changes once a dialog has been held back, is waited for instead.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return w->statusText().startsWith(stopped); }, kLoadTimeoutMs));
    QStringList shown;
    for (const wcl::MessageBoxRequest& box : fixture.boxes)
        shown.append(box.text);
    // Two dialogs of the page are shown; the third, "sure 2", brings the question in its place.
    // The answer No stops the rest, so the list ends there.
    EXPECT_EQ(shown, QStringList({"sure 1", "again 1", webmode::kMoreDialogsQuestion}));
    EXPECT_EQ(fixture.boxes.first().buttons, (QVector<int>{wcl::BoxOk, wcl::BoxCancel}));
    EXPECT_EQ(fixture.boxes.at(1).buttons, QVector<int>{wcl::BoxOk});
    QTest::qWait(200);
    EXPECT_EQ(fixture.boxes.size(), 3) << "a dialog after the user stopped them";
    // The script keeps running while the status bar is read, so the dialog named there can be a
    // confirm or an alert with whatever number the loop has reached; the pattern accepts both
    // words and any number.
    EXPECT_TRUE(w->statusText().contains(
        QRegularExpression(QStringLiteral("^") + stopped + "(sure|again) \\d+$")))
        << w->statusText().toStdString();

    // The loop runs on; the window's close box ends it.
    support::clickCloseBox(*w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w; }, kLoadTimeoutMs)) << "the window stayed";
    EXPECT_TRUE(fixture.shell().CHILDREN().isEmpty());
    // And the program goes on: a new window loads its page.
    EXPECT_NE(openAndLoad("/a", "Page A"), nullptr);
    EXPECT_EQ(foreign.count, 0) << "boxes of the engine's own";
}

// The page's dialogs come back when the user opens a page: the count starts again.
TEST_F(BrowserWindow, ThePagesDialogsShowAgainOnceTheUserOpensAPage) {
    // A prompt is never shown, so it does not count.
    server.route("/three", htmlPage("Three", "<script>prompt('name?'); alert('one');"
                                             "alert('two'); alert('three');</script>"));
    ForeignModals foreign;
    fixture.answer = [](const wcl::MessageBoxRequest& box) { return box.buttons.last(); };
    BROWSER* w = openAndLoad("/three", "Three");
    ASSERT_NE(w, nullptr);
    // The prompt does not use up one of the two dialogs, so "one" and "two" are shown and the
    // question takes the place of "three". Had the prompt counted, the question would have come in
    // place of "two".
    const QStringList once = {"one", "two", webmode::kMoreDialogsQuestion};
    auto shown = [&] {
        QStringList texts;
        for (const wcl::MessageBoxRequest& box : fixture.boxes)
            texts.append(box.text);
        return texts;
    };
    EXPECT_EQ(shown(), once);
    EXPECT_EQ(w->statusText(), QString::fromLatin1(webmode::kDialogNotShownText) + "three");
    ASSERT_TRUE(clickTool(*w, cmd::Refresh));
    // Before the reload the window already shows this address and title, so waitForPage could
    // succeed on the old page. Waiting for the second request first makes sure that the reload has
    // begun.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestsFor("/three") == 2; }, kLoadTimeoutMs));
    ASSERT_TRUE(waitForPage(*w, server.url("/three"), "Three"));
    EXPECT_EQ(shown(), once + once);
    EXPECT_EQ(foreign.count, 0) << "boxes of the engine's own";
}

// A message box takes no typed answer: a page's prompt is answered as cancelled, and the
// status bar says what it asked.
TEST_F(BrowserWindow, APromptIsCancelledAndTheStatusBarSaysWhatItAsked) {
    // In script a cancelled prompt returns null, and 'Answer ' + null makes the title "Answer
    // null". The title therefore shows what the page received; had the suggested text been taken,
    // it would read "Answer guess".
    server.route("/prompt", htmlPage("Asking", "<script>document.title = 'Answer ' + "
                                               "prompt('Your name?', 'guess');</script>"));
    ForeignModals foreign;
    BROWSER* w = openAndLoad("/prompt", "Answer null");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->statusText(), QString::fromLatin1(webmode::kPromptNotShownText) + "Your name?");
    EXPECT_TRUE(fixture.boxes.isEmpty());
    EXPECT_EQ(foreign.count, 0) << "boxes of the engine's own";
}

TEST_F(BrowserWindow, SearchOpensTheControlsOwnSearchPageAndRefreshLoadsAgain) {
    BROWSER* w = openAndLoad("/a", "Page A");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(clickTool(*w, cmd::Refresh));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestsFor("/a") == 2; }, kLoadTimeoutMs));
    ASSERT_TRUE(waitForPage(*w, server.url("/a"), "Page A"));
    ASSERT_TRUE(clickTool(*w, cmd::SearchWeb));
    // There is no title of the test's own to wait for here, so the page counts as loaded when the
    // address matches and the animation has stopped; the address alone could change before the
    // download ends.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return w->html()->LOCATIONURL() == browsercontrol::searchPageUrl().toString() &&
                   !w->animation()->PLAYING();
        },
        kLoadTimeoutMs));
}

TEST_F(BrowserWindow, AnEntryChosenFromTheDropDownListIsLoadedWithoutMovingThePosition) {
    BROWSER* w = openAndLoad("/a", "Page A");
    ASSERT_NE(w, nullptr);
    typeAddress(*w, server.url("/b"));
    ASSERT_TRUE(waitForPage(*w, server.url("/b"), "Page B"));
    webmode::HISTORYBOX* box = w->addressBox();
    box->showPopup();
    QAbstractItemView* list = box->view();
    // Rows of the model count from 0, unlike positions in the history, so row 1 is the second
    // entry, the older address.
    const QModelIndex older = list->model()->index(1, 0);
    ASSERT_EQ(older.data().toString(), server.url("/a"));
    // Item views take mouse events on their viewport, and visualRect is given in the viewport's
    // coordinates, so the click is sent there and not to the view.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(older).center());
    ASSERT_TRUE(waitForPage(*w, server.url("/a"), "Page A"));
    // The position stayed at 1; the title change put the page in again there.
    EXPECT_EQ(webmode::browserHistory().position(), 1);
    // Choosing from the list loads a without moving to its entry, so the position stays on b. When
    // the title arrives, a differs from the entry at that position and goes in before it, and the
    // list becomes a, b, a. Back behaves differently: it moves to the entry of a first, and no
    // second one is made.
    EXPECT_EQ(webmode::browserHistory().entries(),
              QStringList({server.url("/a"), server.url("/b"), server.url("/a")}));
}

TEST_F(BrowserWindow, TheAnimationRunsWhileAPageLoadsAndCancelStopsIt) {
    // The reply is left open after its first bytes, so the download goes on until Cancel ends it,
    // and the running state can be looked at for as long as the test needs.
    server.route("/slow", {htmlPage("Slow", "<p>never ends"), {}, true});
    BROWSER* w = open(server.url("/slow"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->animation()->PLAYING(); }, kLoadTimeoutMs));
    const int frame = w->animation()->FRAME();
    // At four frames a second a frame lasts 250 ms, so 600 ms bring about two steps. With 25
    // frames in the cycle the animation cannot have come round to the same frame again.
    QTest::qWait(600);
    EXPECT_NE(w->animation()->FRAME(), frame) << "four frames a second";
    EXPECT_FALSE(w->menu()->ITEMENABLED(cmd::Back));
    ASSERT_TRUE(clickTool(*w, cmd::Cancel));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->animation()->PLAYING(); }, kLoadTimeoutMs));
    EXPECT_TRUE(w->menu()->ITEMENABLED(cmd::Back)) << "a stopped download completes too";
}

TEST_F(BrowserWindow, ANewWindowEmptiesTheHistoryThatTheOlderOneThenFollows) {
    BROWSER* first = openAndLoad("/a", "Page A");
    ASSERT_NE(first, nullptr);
    typeAddress(*first, server.url("/b"));
    ASSERT_TRUE(waitForPage(*first, server.url("/b"), "Page B"));
    BROWSER* second = openAndLoad("/c", "Page C");
    ASSERT_NE(second, nullptr);
    // The first window had put b and a into the history. Opening the second emptied it, so the
    // address of c is the single entry left.
    EXPECT_EQ(webmode::browserHistory().entries(), QStringList({server.url("/c")}));
    typeAddress(*second, server.url("/a"));
    ASSERT_TRUE(waitForPage(*second, server.url("/a"), "Page A"));
    // Back in the first window moves along the second window's history.
    first->TOTOP();
    settle();
    // The shared history now reads a, c at position 1, so Back goes to c, a page that the first
    // window has not shown before.
    ASSERT_TRUE(clickTool(*first, cmd::Back));
    EXPECT_TRUE(waitForPage(*first, server.url("/c"), "Page C"));
}

TEST_F(BrowserWindow, AddsThePageToTheBookmarksOncePerLoad) {
    BROWSER* w = openAndLoad("/a", "Page A");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(clickTool(*w, cmd::AddBookmark));
    EXPECT_FALSE(w->menu()->ITEMENABLED(cmd::AddBookmark));
    // clickTool returns false for a command that is disabled, so this second click adds no row.
    EXPECT_FALSE(clickTool(*w, cmd::AddBookmark));
    ASSERT_TRUE(clickTool(*w, cmd::Refresh));
    // Address and title stay the same over a refresh. The command coming on again is the sign that
    // the page has loaded anew.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return w->menu()->ITEMENABLED(cmd::AddBookmark); }, kLoadTimeoutMs));
    ASSERT_TRUE(clickTool(*w, cmd::AddBookmark));
    const std::string entry = "Page A | " + server.url("/a").toStdString();
    // A description is the part of the entry before the bar, so the space in front of the bar
    // belongs to it. The same page added after a reload is stored a second time; duplicates are
    // not filtered out.
    EXPECT_EQ(app::state().bookmarkDescriptions, (std::vector<std::string>{"Page A ", "Page A "}));
    // The descriptions in app::state() have to be checked above this reset. The rows are then read
    // from the table's file and not from the running program.
    support::FixtureKb::resetState();
    EXPECT_EQ(rowsOf(kb.path("QUIST.DBT")), (std::vector<std::string>{entry, entry}));
}

TEST_F(BrowserWindow, ReturnToProbeModeWithOneWindowAndEmptyHistories) {
    // A user's link is not a visit: this row is stored, and the history commands are still
    // expected to be disabled after the return.
    ASSERT_EQ(webmode::addUserLink("Mine", "http://127.0.0.1:9/mine"),
              webmode::StoreResult::Stored);
    ShellFixture& f = fixture;
    // Goes through the program's own entry into web mode, which also gives the shell its web menu.
    // The Back item, absent from the main menu, serves below to tell the two menus apart.
    app::openInWebMode(server.url("/a").toStdString());
    auto* w = dynamic_cast<BROWSER*>(f.shell().FRONTCHILD());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(waitForPage(*w, server.url("/a"), "Page A"));
    ASSERT_TRUE(f.shell().menu()->hasItem(cmd::Back)) << "the shell is in web mode";
    ASSERT_TRUE(clickTool(*w, cmd::ReturnToMain));
    settle();
    wcl::MENU& menu = *f.shell().menu();
    EXPECT_FALSE(menu.hasItem(cmd::Back)) << "a main menu again";
    EXPECT_TRUE(menu.TOOLBAROBJ()->isShown());
    for (int id : {cmd::CloseTopView, cmd::CloseAllViews, cmd::CascadeViews})
        EXPECT_TRUE(menu.ITEMENABLED(id)) << id;
    for (int id : {cmd::OpenHistory, cmd::PurgeHistory, cmd::FocusedView, cmd::FuzzyView})
        EXPECT_FALSE(menu.ITEMENABLED(id)) << id;
    EXPECT_EQ(app::state().openBrowserCount, 1);
    // The shell and the browser window have separate menus: returning to the main menu replaces
    // the shell's and leaves the window's page commands in place.
    EXPECT_TRUE(w->menu()->hasItem(cmd::Back)) << "the browser window keeps its own menu";

    // "&Close top view" with the browser window in front closes it.
    menu.COMMAND(cmd::CloseTopView);
    settle();
    EXPECT_TRUE(f.shell().CHILDREN().isEmpty());
    EXPECT_EQ(app::state().openBrowserCount, 0);
}

TEST_F(BrowserWindow, ReturnToProbeModeEnablesTheHistoryWhenATableHoldsRows) {
    // One recorded visit is enough to turn the result of the previous test round: the history
    // commands are enabled after the return instead of disabled.
    webmode::recordVisit("Page", "http://127.0.0.1:9/x", "1.1.2026");
    BROWSER* w = openAndLoad("/a", "Page A");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(fixture.itemEnabled(cmd::OpenHistory)) << "a new browser window enables it";
    ASSERT_TRUE(clickTool(*w, cmd::ReturnToMain));
    settle();
    EXPECT_TRUE(fixture.itemEnabled(cmd::OpenHistory));
    EXPECT_TRUE(fixture.itemEnabled(cmd::PurgeHistory));
}

TEST_F(BrowserWindow, PrintsThePageToAPdfFile) {
    QTemporaryDir out;
    // The path has to be set before Print is clicked, since the file is written there as part of
    // that command; its existence is checked straight after the click, without a wait.
    fixture.printTo = out.filePath(QStringLiteral("page.pdf"));
    BROWSER* w = openAndLoad("/print", "Printable");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(clickTool(*w, cmd::Print));
    ASSERT_TRUE(QFile::exists(fixture.printTo));
    QProcess text;
    // The argument "-" makes pdftotext write to standard output, where the test reads it. The tool
    // has to be installed: if it cannot start, waitForFinished returns false and the test fails
    // there.
    text.start(QStringLiteral("pdftotext"), {fixture.printTo, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("Thresholds"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Doorways in fiction"))) << printed.toStdString();
}

TEST_F(BrowserWindow, ALocalPageReadsNoLocalFileReachesNoNetworkAndOpensNoOtherScheme) {
    // This page and private.htm both exist, so a fetch that comes back blocked was refused and did
    // not fail for want of a target.
    server.route("/secret", htmlPage("Secret", "reachable"));
    writePage(kb.folder(), QStringLiteral("private.htm"), "Private", "private text");
    // The link is a block 400 by 300 in size, so a click at (60, 60) hits it without looking up
    // its place. The script tries the file, then the server, and sets the title when both answers
    // are in, so one caption carries both results.
    const QByteArray body =
        "<a id=\"out\" href=\"ftp://127.0.0.1/file\" style=\"display:block;width:400px;"
        "height:300px\">another scheme</a>"
        "<script>"
        "async function probe(url){try{const r=await fetch(url);return (await r.text()).length>0"
        "?'read':'empty';}catch(e){return 'blocked';}}"
        "(async()=>{const local=await probe('private.htm');"
        "const net=await probe('" +
        server.url("/secret").toUtf8() +
        "');"
        "document.title='local '+local+', network '+net;})();"
        "</script>";
    const QString page = writePage(kb.folder(), QStringLiteral("tries.htm"), "Trying", body);
    BROWSER* w = open(page);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return w->CAPTION().startsWith(QStringLiteral("Context - local ")); },
                        kLoadTimeoutMs));
    EXPECT_EQ(w->CAPTION(), "Context - local blocked, network blocked");
    // A browser can send a request and still keep the answer from the script, which would also
    // read as blocked. The server's count of zero shows that the request did not go out at all.
    EXPECT_EQ(server.requestsFor("/secret"), 0);

    // A click on the link of another scheme.
    QWidget* view = w->html()->widget();
    // A web view can hand its input to an inner widget, which it names as its focus proxy; the
    // click is sent to that widget when there is one, so that it reaches the page.
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(60, 60));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return w->statusText().startsWith(browsercontrol::WebBrowser::kRefusedText); },
        kLoadTimeoutMs));
    EXPECT_EQ(w->statusText(), browsercontrol::WebBrowser::kRefusedText + "ftp:");
    EXPECT_EQ(w->html()->LOCATIONURL(), page) << "the page stays";

    // Typed, the same.
    w->ownStatusBar()->clearMessage();
    // The old message was cleared just before, so the text checked next must come from this
    // address and not from the click on the ftp link.
    typeAddress(*w, QStringLiteral("javascript:alert(1)"));
    settle();
    EXPECT_EQ(w->statusText(), browsercontrol::WebBrowser::kRefusedText + "javascript:");
    EXPECT_EQ(w->html()->LOCATIONURL(), page);
}

// A link to a file that would be downloaded leaves the page, saves nothing and says so,
// naming the file.
TEST_F(BrowserWindow, ADownloadLinkSavesNothingAndTheStatusBarSaysWhichFile) {
    server.route("/notes", {"PK not really a zip",
                            "Content-Disposition: attachment; filename=\"notes.zip\"\r\n", false});
    // Served without a download header, so here it is the link's download attribute that makes it
    // a download; for /notes it is the header in the server's reply.
    server.route("/data", "plain data");
    const QByteArray block = "style=\"display:block;width:400px;height:300px\"";
    server.route("/links/header", htmlPage("Header", "<a href=\"/notes\" " + block + ">notes</a>"));
    server.route("/links/attribute",
                 htmlPage("Attribute",
                          "<a href=\"/data\" download=\"report.txt\" " + block + ">report</a>"));
    const struct {
        QByteArray page;
        QString title;
        QByteArray file;
        QString name;
    } cases[] = {{"/links/header", "Header", "/notes", "notes.zip"},
                 {"/links/attribute", "Attribute", "/data", "report.txt"}};
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        BROWSER* w = openAndLoad(c.page, c.title);
        ASSERT_NE(w, nullptr);
        support::mouseClickAt(*w->html()->widget(), QPoint(60, 60));
        // The request shows that the click did reach the link. Without this wait, a click that hit
        // nothing would be hard to tell from a download that was refused.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return server.requestsFor(c.file) > 0; }, kLoadTimeoutMs));
        const QString said = browsercontrol::WebBrowser::kNoDownloadText + c.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->statusText() == said; }, kLoadTimeoutMs))
            << w->statusText().toStdString();
        EXPECT_EQ(w->html()->LOCATIONURL(), server.url(c.page)) << "the page stays";
        EXPECT_EQ(w->CAPTION(), "Context - " + c.title);
        // Looks in the user's own download folder, so a file with one of these names that was
        // there before the run makes the test fail.
        EXPECT_FALSE(QFile::exists(QDir(downloads).filePath(c.name)));
    }
}

TEST_F(BrowserWindow, ARelativeAddressOpensAFileOfTheKnowledgeBasesFolderAndNothingOutsideIt) {
    const QString inside = writePage(kb.folder(), QStringLiteral("inside.htm"), "Inside", "here");
    QTemporaryDir elsewhere;
    const QString outside =
        writePage(elsewhere.path().toStdString(), QStringLiteral("outside.htm"), "Outside", "no");
    const QString outsidePath = elsewhere.filePath(QStringLiteral("outside.htm"));
    // A symbolic link whose name lies inside the folder while its target lies outside. Comparing
    // names alone would let it through; the target has to be looked at.
    ASSERT_TRUE(QFile::link(outsidePath, QString::fromStdString(kb.path("link.htm"))));
    const QString upAndOver =
        QDir(QString::fromStdString(kb.folder())).relativeFilePath(outsidePath);
    // Makes sure that the relative form really climbs out of the folder, as "../other/outside.htm"
    // does; otherwise the first address below would not test what it is meant to.
    ASSERT_TRUE(upAndOver.startsWith(QStringLiteral("../")));

    // As a stored link opens it, and typed into the address box.
    BROWSER* w = open(QStringLiteral("inside.htm"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(waitForPage(*w, inside, "Inside"));
    EXPECT_EQ(w->homeAddress(), inside);
    // Three ways out: up through the parent folder, through the symbolic link, and the full path
    // without its leading slash, so that "/tmp/x/outside.htm" is typed as "tmp/x/outside.htm" and
    // has to be taken as relative.
    for (const QString& address : {upAndOver, QStringLiteral("link.htm"), outsidePath.mid(1)}) {
        typeAddress(*w, address);
        settle();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->animation()->PLAYING(); }, kLoadTimeoutMs));
        // The checks below expect something not to happen, so a page that loads late gets another
        // 300 ms to show itself.
        QTest::qWait(300);
        EXPECT_NE(w->html()->LOCATIONURL(), outside) << address.toStdString();
        EXPECT_NE(w->CAPTION(), "Context - Outside") << address.toStdString();
        // Going home puts the window back on the inside page, so each address is tried from the
        // same starting point and the window is shown to work still.
        ASSERT_TRUE(clickTool(*w, cmd::Home));
        ASSERT_TRUE(waitForPage(*w, inside, "Inside"));
    }
}

TEST_F(BrowserWindow, LocalPagesLinkToEachOther) {
    const QString second = writePage(kb.folder(), QStringLiteral("second.htm"), "Second", "two");
    const QString first = writePage(kb.folder(), QStringLiteral("first.htm"), "First",
                                    "<a id=\"next\" href=\"second.htm\">next</a>"
                                    "<script>setTimeout(()=>document.getElementById('next')"
                                    ".click(),50)</script>");
    // The first page's script follows its link after 50 ms, so its title may be gone before a wait
    // could see it. The test therefore opens it without waiting and looks for the second page
    // alone.
    BROWSER* w = open(first);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(waitForPage(*w, second, "Second"))
        << w->CAPTION().toStdString() << " " << w->html()->LOCATIONURL().toStdString();
}

} // namespace
