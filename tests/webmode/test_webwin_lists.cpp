// Web mode windows: the web-context windows of an element and of a metaphor, the bookmark list
// with the window that adds a link, and the history window, each on a fixture knowledge base
// whose links lead to the test's own server on 127.0.0.1.
#include "WebWindowSupport.h"

#include "TestServer.h"

#include "app/CommandIds.h"
#include "app/ProgramState.h"
#include "app/Shell.h"
#include "browsercontrol/WebBrowser.h"
#include "views/WorkspaceWindow.h"
#include "wcl/ListControls.h"
#include "wcl/Menu.h"
#include "wcl/OtherControls.h"
#include "wcl/WindowClasses.h"
#include "webmode/BookmarkWindows.h"
#include "webmode/BrowserWindow.h"
#include "webmode/ContextWindows.h"
#include "webmode/HistoryWindow.h"
#include "webmode/WebCaller.h"

#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace corvanth;
using namespace corvanth::webtest;
using webmode::BROWSER;
namespace cmd = app::cmd;

// Fixture for the tests below. Each test adds its rows to kb and then calls start(), which builds
// the shell fixture over that knowledge base; the optional makes this delay possible. Members are
// destroyed in reverse order, so the shell fixture goes first, while the knowledge base and the
// server it was using still exist.
class Lists : public ::testing::Test {
protected:
    Lists() {
        // p + 1 skips the slash, so "/one" serves a page titled "Page one". The tests wait for
        // exactly that title, so a new route needs no page text of its own.
        for (const char* p : {"/one", "/two", "/three", "/mm", "/general", "/again"})
            server.route(p, htmlPage(QByteArray("Page ") + (p + 1)));
    }
    std::string at(const char* path) { return server.url(path).toStdString(); }

    // Must run before f() is used, because f() dereferences the optional without a check. Rows
    // belong in kb before this call, as the tests here do it.
    void start() { fixture.emplace(kb); }
    ShellFixture& f() { return *fixture; }

    // The element of the Focused (or Fuzzy) slot 1's current member.
    void showMember(app::Family family, std::int16_t element) {
        // Both numbers count from 1, while the arrays count from 0: view slot 1 is
        // viewSlots[...][0], and member 2 of {1, element} is element. The leading 1 is a filler
        // without links in these tests, so a window that read the first member instead of the
        // current one would list the wrong thing.
        auto& s = app::state();
        app::ViewSlot& slot = s.viewSlots[app::index(family)][0];
        slot.elements = {1, element};
        slot.currentMember = 2;
        s.currentViewSlot[app::index(family)] = 1;
    }

    // The returned pointer is plain. A test that expects the window to close itself puts it in a
    // QPointer, which turns null when the window is destroyed.
    wcl::Window* openClass(const char* name) {
        wcl::Window* w = wcl::WindowClasses::open(QString::fromLatin1(name), &f().shell());
        settle();
        return w;
    }

    // Null when there is no front child or when it is another kind of window, so the tests use it
    // both to get the browser and to show that none was opened.
    BROWSER* frontBrowser() { return dynamic_cast<BROWSER*>(f().shell().FRONTCHILD()); }
    // Read from the shell's menu rather than from a mode flag: the Back command is in the menu
    // while web mode is on.
    bool inWebMode() { return f().shell().menu()->hasItem(cmd::Back); }

    TestServer server;
    support::FixtureKb kb;
    std::optional<ShellFixture> fixture;
};

TEST_F(Lists, AnElementWindowListsItsLinksAndAFetchRecordsOneVisit) {
    // Four links, of which the list shows three: the one filed under 0 does not belong to element
    // 12. The list keeps the blanks around a description, up to the separator, whereas the
    // recorded visit is trimmed, so "   Second " is stored as "Second".
    kb.link("First | " + at("/one"), 12)
        .link("General | " + at("/general"), 0)
        .link("   Second | " + at("/two") + "   ", 12)
        .link("Third | " + at("/three"), 12);
    start();
    showMember(app::Family::Focused, 12);
    QPointer<wcl::Window> w = openClass("CONTEXTSMT");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->CAPTION(), "Available web-site selections");
    EXPECT_EQ(listEntries(*w, "LISTBOX1"), QStringList({"First ", "   Second ", "Third "}));
    EXPECT_FALSE(enabled(*w, "FETCHBUTTON"));
    // List rows count from 1, so 2 is the Second link.
    pick(*w, "LISTBOX1", 2);
    ASSERT_TRUE(click(*w, "FETCHBUTTON"));
    settle();
    EXPECT_FALSE(w);
    const std::string today = webmode::todayText();
    support::FixtureKb::resetState(); // closes the tables so that the file can be read
    EXPECT_EQ(rowsOf(kb.path("QUIST.NTX")),
              (std::vector<std::string>{"Second | " + at("/two") + "|" + today}));
}

TEST_F(Lists, AFetchSwitchesToWebModeAndOpensTheBrowserWindow) {
    kb.link("Only | " + at("/one"), 12);
    start();
    showMember(app::Family::Fuzzy, 12);
    wcl::Window* w = openClass("CONTEXTSMTFUZ");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(listEntries(*w, "LISTBOX1"), QStringList({"Only "}));
    // A double click does in one step what a pick and the fetch button do in the test above.
    doubleClick(*w, "LISTBOX1", 1);
    settle();
    EXPECT_TRUE(inWebMode());
    EXPECT_FALSE(f().shell().menu()->TOOLBAROBJ()->isShown());
    BROWSER* b = frontBrowser();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(waitForPage(*b, server.url("/one"), "Page one"));
    EXPECT_EQ(app::state().urlToOpen, at("/one"));
    EXPECT_EQ(app::state().quistNtx->recordCount(), 1u);
}

// Every way to a browser window gives it the same place: 625 pixels wide, two thirds of the
// canvas high, 20 pixels further in from the canvas's corner for each open browser window.
TEST_F(Lists, EveryWayToABrowserWindowPlacesItOnTwoThirdsOfTheCanvas) {
    // One link for each way in, each with its own page, so that the address and title waited for
    // prove which way opened the window.
    kb.link("Element page | " + at("/one"), 12).userLink("Mine | " + at("/two"));
    kb.webHistory("Seen | " + at("/three"), "1.1.2026");
    start();
    showMember(app::Family::Focused, 12);
    struct Way {
        const char* what;
        std::function<void()> open;
        QString address;
        QString title;
    };
    const Way ways[] = {
        // Before the fetches below add their visits to the web history.
        {"the history window",
         [&] {
             wcl::Window* history = openClass("DUALHISTORY");
             auto* tabs = history->control<wcl::TABCONTROL>("TABCONTROL1");
             tabs->SELECTTAB("WEBHISTORY");
             settle();
             wcl::Window* page = tabs->PAGE("WEBHISTORY");
             pick(*page, "WEBLISTBOX", 1);
             click(*page, "FETCHURLBUTTON");
         },
         server.url("/three"), "Page three"},
        {"the bookmark list",
         [&] {
             // The handler has to be set before the command is given, because it is what acts in
             // the modal bookmark list while that list is open.
             f().onModal = [](wcl::Window& w) {
                 pick(w, "LISTBOX1", 1);
                 click(w, "FETCHBUTTON");
             };
             f().shell().menu()->COMMAND(cmd::WebBookmarks);
         },
         server.url("/two"), "Page two"},
        {"an element's web-context window",
         [&] {
             wcl::Window* w = openClass("CONTEXTSMT");
             pick(*w, "LISTBOX1", 1);
             click(*w, "FETCHBUTTON");
         },
         server.url("/one"), "Page one"},
    };
    // The browser windows stay open from one pass to the next, so the expected corners are 40, 60
    // and 80.
    int corner = 40; // each further open browser window 20 pixels further
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        way.open();
        settle();
        BROWSER* b = frontBrowser();
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(waitForPage(*b, way.address, way.title));
        // Measured anew in each pass, after the window has opened, because the canvas height may
        // have changed with the shell's bars. The division drops the fraction: a canvas of 500
        // gives a height of 333.
        const int canvas = f().shell().mdiArea()->viewport()->height();
        EXPECT_EQ(b->frame()->geometry(), QRect(corner, corner, 625, canvas * 2 / 3))
            << "canvas " << canvas << ", window " << b->frame()->height() << " high";
        corner += 20;
    }
}

TEST_F(Lists, AnElementWithoutLinksOnlyCloses) {
    // The link is filed under 13 while the member shown is 12, so the table is not empty and the
    // list has to filter by element to reach the placeholder.
    kb.link("Elsewhere | " + at("/one"), 13);
    start();
    showMember(app::Family::Focused, 12);
    QPointer<wcl::Window> w = openClass("CONTEXTSMT");
    ASSERT_TRUE(w);
    EXPECT_EQ(listEntries(*w, "LISTBOX1"),
              QStringList({"No available web enhancements for this Trellide"}));
    // The placeholder can be picked like a link and it enables the button, but the fetch then just
    // closes the window: no web mode, no browser and no visit row.
    pick(*w, "LISTBOX1", 1);
    ASSERT_TRUE(click(*w, "FETCHBUTTON"));
    settle();
    EXPECT_FALSE(w);
    EXPECT_FALSE(inWebMode());
    EXPECT_EQ(frontBrowser(), nullptr);
    EXPECT_EQ(app::state().quistNtx->recordCount(), 0u);

    // No published view at all reads as no link.
    app::state().currentViewSlot = {};
    // The reset above leaves slot number 0, which names no slot since they count from 1.
    wcl::Window* none = openClass("CONTEXTSMT");
    EXPECT_EQ(listEntries(*none, "LISTBOX1"),
              QStringList({"No available web enhancements for this Trellide"}));
}

TEST_F(Lists, TheMetaphorWindowOpensItsLinkWithoutRecordingAVisit) {
    kb.link("Metaphor page | " + at("/mm"), 3).link("Element page | " + at("/one"), 4);
    start();
    // The metaphor window goes by this number and not by the view slots, which this test never
    // sets. With 3 it lists the first link and leaves out the one filed under 4.
    app::state().selectedMetaphor = 3;
    QPointer<wcl::Window> w = openClass("CONTEXTURL_MM");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->CAPTION(), "Selected context for metaphors and modes");
    EXPECT_EQ(listEntries(*w, "LISTBOX1"), QStringList({"Metaphor page "}));
    pick(*w, "LISTBOX1", 1);
    ASSERT_TRUE(click(*w, "FETCHBUTTON"));
    settle();
    EXPECT_FALSE(w);
    EXPECT_TRUE(inWebMode());
    BROWSER* b = frontBrowser();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(waitForPage(*b, server.url("/mm"), "Page mm"));
    // Unlike a fetch from an element's window, this one leaves the visit table empty.
    EXPECT_EQ(app::state().quistNtx->recordCount(), 0u);

    app::state().selectedMetaphor = 0;
    QPointer<wcl::Window> empty = openClass("CONTEXTURL_MM");
    EXPECT_EQ(listEntries(*empty, "LISTBOX1"),
              QStringList({"No available web enhancements for this Metaphor/Mode"}));
    doubleClick(*empty, "LISTBOX1", 1);
    settle();
    EXPECT_FALSE(empty);
    // The one child left is the browser window from the fetch above; the double click on the
    // placeholder closed its window and added nothing.
    EXPECT_EQ(f().shell().CHILDREN().size(), 1) << "no second browser window";
}

TEST_F(Lists, TheBookmarkListFetchesItsEntry) {
    // The user's own link comes first in the list and the general one, filed under 0, second, so
    // row 2 below is General.
    kb.userLink("Mine | " + at("/one")).link("General | " + at("/general"), 0);
    start();
    QStringList listed;
    // The checks run inside the handler because the list closes with the fetch. The entries are
    // copied out to be compared once the command is over.
    f().onModal = [&](wcl::Window& w) {
        listed = listEntries(w, "LISTBOX1");
        EXPECT_FALSE(enabled(w, "FETCHBUTTON"));
        pick(w, "LISTBOX1", 2);
        click(w, "FETCHBUTTON");
    };
    f().shell().menu()->COMMAND(cmd::WebBookmarks);
    settle();
    EXPECT_EQ(listed, QStringList({"Mine ", "General "}));
    EXPECT_TRUE(inWebMode());
    BROWSER* b = frontBrowser();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(waitForPage(*b, server.url("/general"), "Page general"));
    EXPECT_TRUE(openWindows("EXURLS").isEmpty());
    const std::string today = webmode::todayText();
    support::FixtureKb::resetState();
    EXPECT_EQ(rowsOf(kb.path("QUIST.NTX")),
              (std::vector<std::string>{"General | " + at("/general") + "|" + today}));
}

// A bookmark of a scheme the browser does not open gives a window that says so and stays
// usable: its page commands come on and a typed address loads.
TEST_F(Lists, ABookmarkOfARefusedSchemeLeavesItsWindowUsable) {
    // Had the script run, its alert would have shown up as a message box; the empty box list
    // further down is the evidence that it did not.
    kb.userLink("Script | javascript:alert(1)");
    start();
    f().onModal = [](wcl::Window& w) {
        pick(w, "LISTBOX1", 1);
        click(w, "FETCHBUTTON");
    };
    f().shell().menu()->COMMAND(cmd::WebBookmarks);
    settle();
    BROWSER* b = frontBrowser();
    ASSERT_NE(b, nullptr);
    // The Home button coming on is taken as the sign that the refused load has ended; the status
    // text and the other buttons are checked after that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return toolEnabled(*b, cmd::Home); }, kLoadTimeoutMs));
    settle();
    EXPECT_EQ(b->statusText(), browsercontrol::WebBrowser::kRefusedText + "javascript:");
    for (int id :
         {cmd::Back, cmd::Forward, cmd::Home, cmd::Bookmarks, cmd::SearchWeb, cmd::Refresh})
        EXPECT_TRUE(toolEnabled(*b, id)) << id;
    EXPECT_FALSE(b->animation()->PLAYING());
    EXPECT_TRUE(f().boxes.isEmpty()) << "the script ran";
    typeAddress(*b, server.url("/one"));
    EXPECT_TRUE(waitForPage(*b, server.url("/one"), "Page one"));
}

TEST_F(Lists, AddingALinkTrimsItStoresNothingForAnEmptyTextAndListsATwiceAddedLinkTwice) {
    start();
    // One full round: the bookmark list opens, its add button leads to the entry window, and that
    // window's own add button ends it. The entry window closes even when nothing is stored. A
    // failed ASSERT in here leaves this lambda, not the test.
    auto add = [&](const QString& description, const QString& address) {
        f().onModal = [&](wcl::Window& w) { click(w, "ADDBUTTON"); };
        f().shell().menu()->COMMAND(cmd::WebBookmarks);
        settle();
        auto* adding = newestOpen<webmode::ADD_ADDITION>("ADD_ADDITION");
        ASSERT_NE(adding, nullptr);
        EXPECT_EQ(adding->CAPTION(), "Add new web site reference");
        typeInto(*adding, "SINGLELINEEDIT1", description);
        typeInto(*adding, "SINGLELINEEDIT2", address);
        QPointer<wcl::Window> alive(adding);
        click(*adding, "ADDBUTTON");
        settle();
        EXPECT_FALSE(alive);
    };
    const QString lib = server.url("/again");
    // Of these four, the first is stored without its outer blanks, the second lacks an address and
    // the third a description, so neither is stored. The fourth equals the trimmed first and is
    // kept as a second row, hence two identical entries.
    add(QStringLiteral("  My library  "), QStringLiteral("  ") + lib + QStringLiteral("  "));
    add(QStringLiteral("No address"), QString());
    add(QString(), lib);
    add(QStringLiteral("My library"), lib);
    QStringList listed;
    f().onModal = [&](wcl::Window& w) { listed = listEntries(w, "LISTBOX1"); };
    f().shell().menu()->COMMAND(cmd::WebBookmarks);
    settle();
    EXPECT_EQ(listed, QStringList({"My library ", "My library "}));
    const std::string entry = "My library | " + lib.toStdString();
    support::FixtureKb::resetState();
    EXPECT_EQ(rowsOf(kb.path("QUIST.DBT")), (std::vector<std::string>{entry, entry}));
}

TEST_F(Lists, AnAddressTooLongForABookmarkIsRefusedWithANotice) {
    start();
    f().onModal = [&](wcl::Window& w) { click(w, "ADDBUTTON"); };
    f().shell().menu()->COMMAND(cmd::WebBookmarks);
    settle();
    auto* adding = newestOpen<webmode::ADD_ADDITION>("ADD_ADDITION");
    ASSERT_NE(adding, nullptr);
    typeInto(*adding, "SINGLELINEEDIT1", QStringLiteral("Long"));
    // The path alone has 250 characters, to which the server's address is added.
    typeInto(*adding, "SINGLELINEEDIT2", server.url("/") + QString(250, QLatin1Char('x')));
    click(*adding, "ADDBUTTON");
    settle();
    ASSERT_EQ(f().boxes.size(), 1);
    EXPECT_TRUE(f().boxes[0].text.contains(QStringLiteral("longer than a bookmark can hold")));
    // The notice comes instead of a shortened entry: no row is written.
    EXPECT_EQ(app::state().quistDbt->recordCount(), 0u);
}

TEST_F(Lists, TheHistoryWindowOfEmptyTablesShowsThePlaceholderThatCloses) {
    start();
    for (const char* page : {"PROBEHISTORY", "WEBHISTORY"}) {
        SCOPED_TRACE(page);
        // A new window for each page, since picking the placeholder closes it. The second pass
        // also shows that the window opens on the probe page again.
        QPointer<wcl::Window> history = openClass("DUALHISTORY");
        ASSERT_TRUE(history);
        EXPECT_EQ(history->CAPTION(), "Select from user history to view again");
        auto* tabs = history->control<wcl::TABCONTROL>("TABCONTROL1");
        EXPECT_EQ(tabs->CURRENTTAB(), "PROBEHISTORY");
        EXPECT_EQ(tabs->tabText(0), "Probe History");
        EXPECT_EQ(tabs->tabText(1), "Web History");
        tabs->SELECTTAB(page);
        settle();
        wcl::Window* p = tabs->PAGE(page);
        const QString list = QString::fromLatin1(page) == "WEBHISTORY" ? "WEBLISTBOX" : "LISTBOX1";
        EXPECT_EQ(listEntries(*p, list), QStringList({"*** Cleared ***"}));
        // The pick alone closes the window; no button is pressed.
        pick(*p, list, 1);
        settle();
        EXPECT_FALSE(history);
    }
    EXPECT_TRUE(f().shell().CHILDREN().isEmpty());
}

TEST_F(Lists, AProbeLineRelaunchesItsProbeAndWritesANewLine) {
    // The third number of a term is the key that the launch leaves in focusedKey: 10 for "Home
    // base", 20 for "Home" and 30 for "Hearth".
    kb.term("Home base", 1, 10, 0).term("Home", 2, 20, 0).term("Hearth", 3, 30, 0);
    kb.morvel(10, {5}).morvel(20, {5}).morvel(30, {5});
    kb.element(5).citation("A citation").source(1);
    kb.source(1, "A source");
    kb.probeHistory("Hearth | 1.1.2026").probeHistory("Home | 2.1.2026");
    start();
    wcl::Window* history = openClass("DUALHISTORY");
    ASSERT_NE(history, nullptr);
    wcl::Window* page = history->control<wcl::TABCONTROL>("TABCONTROL1")->PAGE("PROBEHISTORY");
    const QStringList lines = listEntries(*page, "LISTBOX1");
    ASSERT_EQ(lines.size(), 2);
    // Newest first: Home was added after Hearth and stands on row 1.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Home | 2.1.2026")));
    EXPECT_FALSE(enabled(*page, "LAUNCHPROBEBUTTON"));
    pick(*page, "LISTBOX1", 1);
    ASSERT_TRUE(click(*page, "LAUNCHPROBEBUTTON"));
    settle();
    EXPECT_TRUE(openWindows("DUALHISTORY").isEmpty());
    auto* ws = dynamic_cast<views::PROBEYIELDALT*>(f().shell().FRONTCHILD());
    ASSERT_NE(ws, nullptr);
    // "Home " begins the earlier term "Home base" as well: that one is opened.
    EXPECT_EQ(app::state().probeSelection.focusedKey, 10);
    // Two lines from the set-up and one written by the launch.
    EXPECT_EQ(app::state().morvelDbt->recordCount(), 3u);

    // Double click on the second line does the same.
    wcl::Window* again = openClass("DUALHISTORY");
    wcl::Window* page2 = again->control<wcl::TABCONTROL>("TABCONTROL1")->PAGE("PROBEHISTORY");
    // The launch above put its new line on top, which moves Home to row 2 and Hearth to row 3;
    // that is why key 30 is expected next.
    doubleClick(*page2, "LISTBOX1", 3);
    settle();
    EXPECT_EQ(app::state().probeSelection.focusedKey, 30);
    EXPECT_EQ(app::state().morvelDbt->recordCount(), 4u);
}

TEST_F(Lists, AProbeLineWhoseTermIsGoneSaysSoAndLaunchesNothing) {
    kb.term("Hearth", 3, 30, 0).morvel(30, {5});
    kb.element(5).citation("A citation").source(1);
    kb.source(1, "A source");
    kb.probeHistory("Vanished | 1.1.2026");
    start();
    wcl::Window* history = openClass("DUALHISTORY");
    wcl::Window* page = history->control<wcl::TABCONTROL>("TABCONTROL1")->PAGE("PROBEHISTORY");
    pick(*page, "LISTBOX1", 1);
    // The button is enabled although the term no longer exists: the term is looked up at the
    // launch, and the miss is reported in the status bar. The history keeps its single line.
    ASSERT_TRUE(click(*page, "LAUNCHPROBEBUTTON"));
    settle();
    EXPECT_TRUE(f().shell().CHILDREN().isEmpty());
    EXPECT_EQ(app::state().morvelDbt->recordCount(), 1u);
    EXPECT_EQ(f().shell().STATUSBAROBJ()->TEXT(),
              "No probe term begins with \"Vanished\": nothing was launched.");
}

TEST_F(Lists, AWebLineReopensItsPageWithoutARowOrAMenuChange) {
    kb.webHistory("Old | " + at("/one"), "1.1.2026")
        .webHistory("Newer | " + at("/two"), "2.1.2026");
    start();
    wcl::Window* history = openClass("DUALHISTORY");
    auto* tabs = history->control<wcl::TABCONTROL>("TABCONTROL1");
    tabs->SELECTTAB("WEBHISTORY");
    settle();
    wcl::Window* page = tabs->PAGE("WEBHISTORY");
    EXPECT_EQ(listEntries(*page, "WEBLISTBOX"),
              QStringList({"Newer | 2.1.2026", "Old | 1.1.2026"}));
    EXPECT_FALSE(enabled(*page, "FETCHURLBUTTON"));
    // Newest first here too, so row 2 is Old, which leads to "/one".
    pick(*page, "WEBLISTBOX", 2);
    ASSERT_TRUE(click(*page, "FETCHURLBUTTON"));
    settle();
    EXPECT_TRUE(openWindows("DUALHISTORY").isEmpty());
    BROWSER* b = frontBrowser();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(waitForPage(*b, server.url("/one"), "Page one"));
    // A fetch from the bookmark list or a context window switches to web mode; reopening a page
    // from the history does not, and it adds no visit to the two already there.
    EXPECT_FALSE(inWebMode()) << "the shell keeps its main menu";
    EXPECT_EQ(app::state().quistNtx->recordCount(), 2u);
}

} // namespace
