// Tests of the menus: every item, tool-bar button and key of the main and browser menus as the
// product defines them, the building's initial states, and the keys in force.
#include "AppTestSupport.h"

#include "app/Menus.h"
#include "app/ProgramState.h"
#include "app/Shell.h"
#include "support/FixtureKb.h"

#include "wcl/WindowClasses.h"
#include "wcl/WindowKinds.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace corvanth::apptest {
namespace {

using app::state;

// One expected row of a menu. An id of 0 is a separator line, which has just a caption. For a
// popup header the checks use the bar position and the caption; its event and description are not
// compared, and it is expected to be enabled whatever the row says.
struct Item {
    int id;
    int popup; // bar position of a popup header, -1 for a command
    const char* caption;
    const char* event;
    const char* description;
    bool enabled; // after the building
};

// The main bar, in the order of the bar; "-" marks a separator line.
const std::vector<Item> kMainItems{
    {21709, 0, "&File", "_FILE", "Basic operations of Corvanth", true},
    {21710, -1, "&New probe\tCtrl+N", "DRUMEVIEW", "Conduct a new probe of the Trellides system",
     true},
    {21711, -1, "&Open history\tCtrl+H", "DUALHISTORY",
     "Re-examine a previously viewed Trellide subset", false},
    {0, -1, "-", "", "", true},
    {21713, -1, "Examine web book&marks\tCtrl+M", "EXURLS",
     "Show a listing of Corvanth's smart-cached web sites", true},
    {21714, -1, "Return to &probe mode", "RETURNTOMAIN", "End the web mode and show the probe mode",
     false},
    {0, -1, "-", "", "", true},
    {21716, -1, "Purge &history", "CLEARHISTORY",
     "Remove references to all previous views / start new listing", false},
    {21717, -1, "E&xit\tAlt+F4", "FILEEXIT", "Quit Corvanth", true},
    {21718, 1, "&Views", "_VIEWS", "Moving among Corvanth's different views", true},
    {21719, -1, "Cascade all &views", "CASCADE_VIEWS",
     "Layer views on top of each other for easier viewing", true},
    {21720, -1, "&Close top view", "CLOSETOP", "", false},
    {21721, -1, "C&lose all views", "CLOSEALLVIEWS", "", false},
    {0, -1, "-", "", "", true},
    {21723, -1, "F&ocused view", "GOFOCUSED", "Review the focused selection(s) in the current view",
     false},
    {21724, -1, "F&uzzy view", "GOFUZZY", "Review the fuzzy selection(s) in the current view",
     false},
    {21725, 2, "&Help", "HELP", "Obtain help and update information.", true},
    {21726, -1, "Intro&ducing Corvanth\u00ae", "STARTUPHELP", "Beginning advice on using Corvanth",
     true},
    {21727, -1, "Command ce&nter", "COMMANDCENT", "Multi-tasking uses of Corvanth", true},
    {21728, -1, "&Intensive use", "INTENSIVE",
     "Introduction to Corvanth\u00ae as a presenter of Trellides", true},
    {21729, -1, "E&xtensive use", "EXTENSIVE", "Corvanth\u00ae as a web browser", true},
    {21730, -1, "&Metaphors and modes orientation", "MM_HELP",
     "Context on the metaphors / modes displays", true},
    {21731, -1, "User &history", "HISTORYHELP", "Record of usage and easy redisplay of views",
     true},
    {21732, -1, "&Sources", "SOURCES", "Proper use of Corvanth's background sources", true},
    {0, -1, "-", "", "", true},
    {21734, -1, "&Clipboard", "TOCLIPBOARD",
     "Corvanth's use of the Windows Copy and Paste functions", true},
    {21735, -1, "To &File", "TOFILE", "", true},
    {21736, -1, "&Printing", "TOPRINT", "How to print the contents of Corvanth", true},
    {21737, -1, "&Transfer out", "TRANSFEROUT",
     "Complex copying of Corvanth's content to other software", true},
    {0, -1, "-", "", "", true},
    {21740, -1, "&Elements update", "EL_UPDATE", "How to update your Trellide dataset", true},
    {21741, -1, "&About Corvanth", "_HELPABOUT", "Trademark and Copyright information", true},
};

// These commands have no place in the bar, so the table holds neither headers nor separators.
// Cancel, Copy and Return start enabled, the rest disabled. Event names are not unique across the
// tables: EXURLS belongs to 21713 and 28529, RETURNTOMAIN to 21714 and 28543, so a lookup has to
// go by id.
const std::vector<Item> kBrowserCommands{
    {28529, -1, "&Bookmarks\tCtrl+M", "EXURLS",
     "Show a listing of Corvanth's smart-cached web sites", false},
    {28530, -1, "&Search the web\tCtrl+S", "GOSEARCH", "Conduct your own search of the web", false},
    {28531, -1, "H&ome position\tCtrl+O", "GOHOME", "Reconstruct the initial display of this view",
     false},
    {28532, -1, "Re&fresh\tCtrl+F", "RELOAD", "Reload current document", false},
    {28533, -1, "C&ancel\tCtrl+A", "CANCEL", "Cancel the effort to obtain a display from this site",
     true},
    {28534, -1, "Co&py to clipboard\tCtrl+C", "COPY", "Copy the mouse selection to the clipboard",
     true},
    {28537, -1, "A&dd this URL to bookmarks\tAlt+D", "URL_ADD",
     "Add the currently viewed URL to the listing of bookmarks", false},
    {28538, -1, "&Back\tCtrl+B", "BACK", "Go to previous document in list", false},
    {28539, -1, "For&ward\tCtrl+W", "FORWARD", "Go to next document in list", false},
    {28541, -1, "&Print\tCtrl+P", "PRINT", "Print current window contents", false},
    {28543, -1, "&Return to probe function\tCtrl+R", "RETURNTOMAIN",
     "Return to the probe-term mode", true},
};

// One expected tool-bar position. When the image is 0 the other fields are not read. The caption
// is compared for a bar of style 2 alone.
struct Button {
    int image; // 0: separator
    int id;
    const char* toolTip;
    const char* caption;
};

// The rows follow the order of the bar, and a separator counts as an action of its own, so these
// 12 rows need exactly 12 actions. The captions are empty because this bar is checked with style
// 1, where the text is not compared.
const std::vector<Button> kMainToolBar{
    {126, 21710, "Launch a new probe", ""},
    {6, 21713, "Examine web bookmarks", ""},
    {2, 21711, "Redisplay a previous view", ""},
    {0, 0, "", ""},
    {82, 21719, "Arrange views in a cascade", ""},
    {0, 0, "", ""},
    {34, 21720, "Close the view in the front", ""},
    {100, 21721, "Close all views, start new", ""},
    {0, 0, "", ""},
    {121, 21716, "Clear user history", ""},
    {0, 0, "", ""},
    {120, 21726, "Start-up help", ""},
};

// The "&" in a caption is part of the compared text. Copy (28534) has a key but no button, so this
// table is not a full list of the browser commands.
const std::vector<Button> kBrowserToolBar{
    {35, 28543, "Return to the probe mode", "&Return"},
    {90, 28531, "Go to the home position", "&Home"},
    {128, 28539, "Next Document", "For&w"},
    {127, 28538, "Previous Document", "&Back"},
    {5, 28541, "Print current page", "&Print"},
    {70, 28532, "Reload this web site", "Refres&h"},
    {98, 28533, "Cancel download attempt", "C&ancel"},
    {0, 0, "", ""},
    {6, 28529, "Examine Corvanth's bookmarks", "B_&marks"},
    {1, 28537, "Add this URL site to bookmarks", "A&dd"},
    {63, 28530, "Search the web", "&Search"},
};

// The order counts, since expectKeys compares position by position.
const std::vector<std::pair<const char*, int>> kMainKeys{
    {"Ctrl+N", 21710}, {"Ctrl+H", 21711}, {"Ctrl+M", 21713}, {"Alt+F4", 21717}};
// Each of the eleven browser commands has a key here. Ctrl+M is in both key tables with different
// ids, 21713 and 28529, so the menu in force decides which command it gives. Ctrl+N is absent,
// which the key test on the shell relies on.
const std::vector<std::pair<const char*, int>> kBrowserKeys{
    {"Ctrl+M", 28529}, {"Ctrl+S", 28530}, {"Ctrl+O", 28531}, {"Ctrl+F", 28532},
    {"Ctrl+A", 28533}, {"Ctrl+C", 28534}, {"Alt+D", 28537},  {"Ctrl+B", 28538},
    {"Ctrl+W", 28539}, {"Ctrl+P", 28541}, {"Ctrl+R", 28543}};

QString u(const char* s) {
    return QString::fromUtf8(s);
}

// Looks each row up by bar position or by id, so it says nothing about the order of the items;
// expectBarLayout checks that. The rows may be a subset of what the menu holds, which lets the
// browser menu be checked against both tables in turn.
void expectItems(const wcl::MENU& menu, const std::vector<Item>& items) {
    for (const Item& item : items) {
        // A separator has no id to look up. Its place is checked in expectBarLayout.
        if (item.id == 0)
            continue;
        // Adds the id to the message of a failure inside this pass of the loop.
        SCOPED_TRACE(item.id);
        // Headers are found by their position in the bar, not by id: row 21718 is looked up as
        // popup 1.
        if (item.popup >= 0) {
            // The next lines dereference the popup, so a missing one must stop here. The ASSERT
            // leaves this helper, not the test that called it.
            ASSERT_NE(menu.popup(item.popup), nullptr);
            EXPECT_EQ(menu.popup(item.popup)->title(), u(item.caption));
            EXPECT_TRUE(menu.popup(item.popup)->menuAction()->isEnabled());
            continue;
        }
        // Label and state are asked of the menu by id, not of a bar action, so the same check
        // works for browser commands, which have no bar item.
        const wcl::HYPERLABEL label = menu.itemLabel(item.id);
        EXPECT_EQ(label.NAME, u(item.event));
        EXPECT_EQ(label.CAPTION, u(item.caption));
        EXPECT_EQ(label.DESCRIPTION, u(item.description));
        EXPECT_EQ(menu.ITEMENABLED(item.id), item.enabled);
    }
}

// The bar as the user sees it: popup by popup, the captions and separators in order.
void expectBarLayout(const wcl::MENU& menu) {
    // Both sides are flattened to one list of strings. Headers stand in square brackets so that a
    // header cannot match a command of the same caption: the list starts with "[&File]", then
    // "&New probe\tCtrl+N".
    std::vector<QString> shown, expected;
    for (const Item& item : kMainItems)
        expected.push_back(item.popup >= 0 ? QStringLiteral("[") + u(item.caption) + "]"
                                           : u(item.caption));
    // Runs to the first position without a popup instead of a fixed count, so an extra popup would
    // lengthen the shown list and fail the comparison.
    for (int p = 0; menu.popup(p); ++p) {
        shown.push_back(QStringLiteral("[") + menu.popup(p)->title() + "]");
        for (QAction* a : menu.popup(p)->actions()) {
            // A separator is recognised by its kind and written as "-", the caption its row has in
            // the table.
            shown.push_back(a->isSeparator() ? QStringLiteral("-") : a->text());
        }
    }
    // The automatic update may add the open windows at the end of "&Views"; none is open here.
    EXPECT_EQ(shown, expected);
}

// Compares the bar with the table position by position. The enabled state is not in the table; it
// is taken from the menu, so the check holds in whatever state the menu is.
void expectToolBar(const wcl::MENU& menu, int style, const std::vector<Button>& buttons) {
    const wcl::TOOLBAR* bar = menu.TOOLBAROBJ();
    // Stops before the null bar would be dereferenced below.
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->STYLE(), style);
    const QList<QAction*> actions = bar->widget()->actions();
    // Must hold before the loop, which indexes the actions by table row and would otherwise read
    // past the end of a shorter list.
    ASSERT_EQ(actions.size(), static_cast<int>(buttons.size()));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Button& b = buttons[i];
        QAction* a = actions[static_cast<int>(i)];
        SCOPED_TRACE(i);
        if (b.image == 0) {
            EXPECT_TRUE(a->isSeparator());
            continue;
        }
        // The command must own this very action and no other, so a second button for the same id
        // fails as well as one in the wrong place.
        EXPECT_EQ(bar->actions(b.id), QList<QAction*>{a});
        EXPECT_EQ(a->toolTip(), u(b.toolTip));
        if (style == 2) {
            EXPECT_EQ(a->text(), u(b.caption));
        }
        // QIcon has no equality operator, so both icons are rendered at the same size and their
        // pixels compared.
        EXPECT_EQ(a->icon().pixmap(24).toImage(),
                  QIcon(wcl::stockImage(b.image)).pixmap(24).toImage());
        EXPECT_EQ(a->isEnabled(), menu.ITEMENABLED(b.id)) << "a button shows its command's state";
    }
}

// Count, order, key and command id must all match, so an additional key in force fails too.
void expectKeys(const wcl::MENU& menu, const std::vector<std::pair<const char*, int>>& keys) {
    ASSERT_NE(menu.ACCELERATOROBJ(), nullptr);
    const auto& entries = menu.ACCELERATOROBJ()->entries();
    ASSERT_EQ(entries.size(), static_cast<int>(keys.size()));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Compares parsed key sequences, not their spelling.
        EXPECT_EQ(entries[static_cast<int>(i)].key, QKeySequence(u(keys[i].first))) << i;
        EXPECT_EQ(entries[static_cast<int>(i)].commandId, keys[i].second) << i;
    }
}

// The menu is built without an owner window, so this covers just what the building itself sets up.
TEST(Menus, MainMenuHoldsEveryItemButtonAndKey) {
    app::MAINMENU menu;
    expectItems(menu, kMainItems);
    expectBarLayout(menu);
    for (const Item& item : kMainItems)
        if (item.id != 0 && item.popup < 0) {
            // expectItems has read the state the menu reports; this reads the action in the bar.
            // Both must agree, or the user would see an item in a different state from its
            // command.
            EXPECT_EQ(menu.barAction(item.id)->isEnabled(), item.enabled) << item.id;
        }
    expectToolBar(menu, 1, kMainToolBar);
    expectKeys(menu, kMainKeys);
}

TEST(Menus, BrowserMenuHasTheMainBarWithTheBrowserToolBarAndKeys) {
    app::BROWSERMENU menu;
    expectItems(menu, kMainItems);
    // The main rows were checked just before on the same menu object, so the browser menu has to
    // answer for the ids of both tables.
    expectItems(menu, kBrowserCommands);
    expectBarLayout(menu); // the browser commands have no bar item
    for (const Item& item : kBrowserCommands)
        EXPECT_EQ(menu.barAction(item.id), nullptr) << item.id;
    expectToolBar(menu, 2, kBrowserToolBar);
    expectKeys(menu, kBrowserKeys);
}

// A window class standing for the probe-launch window: counts the windows Ctrl+N opens.
int launches = 0;
// Registered under DRUMEVIEW, the event of command 21710, so that a key press can be followed
// through the menu and the routing to a window being created.
class LAUNCHCOUNTER : public wcl::DATADIALOG {
    WCL_METHODS(LAUNCHCOUNTER)
public:
    explicit LAUNCHCOUNTER(wcl::Window* owner) : DATADIALOG(owner) {
        // Counted in the constructor, so the number is of windows created, including those that
        // are closed later.
        ++launches;
        INIT(emptyTemplate("Launch", 40, 20));
    }
};
WCL_METHOD_TABLE(LAUNCHCOUNTER, DATADIALOG)

class MenuOnShell : public testing::Test {
protected:
    // The tables are opened before the shell is built, and the window is shown and active before a
    // test sends keys, because shortcuts work in the active window. The test class is registered
    // last.
    void SetUp() override {
        kb.open();
        shellWindow = new app::VELK_SHELLWINDOW(nullptr);
        state().shell = shellWindow;
        shellWindow->setMENU(std::make_unique<app::MAINMENU>(shellWindow));
        shellWindow->SHOW();
        shellWindow->activateWindow();
        // If the window does not become active, the failure here skips the test body; TearDown
        // still runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(shellWindow));
        wcl::WindowClasses::add<LAUNCHCOUNTER>(QStringLiteral("DRUMEVIEW"),
                                               wcl::WindowKind::Modeless);
        // The counter is shared by the tests of this file, so each test on the shell starts it
        // from zero.
        launches = 0;
    }
    // The class registry outlives a test, so the name is taken out first. Leftover windows go
    // next, then the shell, and the shell pointer in the program state is cleared last, so it
    // stays set while the windows are destroyed.
    void TearDown() override {
        wcl::WindowClasses::remove(QStringLiteral("DRUMEVIEW"));
        // Launch windows are top-level widgets and remain after the test. The shell is passed over
        // because it is destroyed separately below.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<wcl::Window*>(w); window && window != shellWindow)
                window->DESTROY();
        if (shellWindow)
            shellWindow->DESTROY();
        // Carries out pending deferred deletions now, so that no widget of this test lives on into
        // the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state().shell = nullptr;
    }
    // Sends one Ctrl+N to the shell's main window, after making the shell active again in case a
    // launch window has taken over.
    void pressCtrlN() {
        // The launch windows stay open; the key goes to the shell, as when the user clicks it.
        QApplication::setActiveWindow(shellWindow);
        // A failure leaves this helper before the key is sent; the test itself goes on and then
        // sees a count that did not rise.
        ASSERT_EQ(QApplication::activeWindow(), shellWindow.data());
        QTest::keyClick(shellWindow->mainWindow(), Qt::Key_N, Qt::ControlModifier);
        // Lets queued events run before the caller reads the count.
        QCoreApplication::processEvents();
    }

    support::FixtureKb kb;
    // Becomes null when the shell is deleted, which is how the tests and TearDown tell that it is
    // gone.
    QPointer<app::VELK_SHELLWINDOW> shellWindow;
};

// The count goes 2, 2, 3: two presses with the main menu, one with the browser menu that opens
// nothing, and one after a main menu is put back. Replacing the menu must therefore replace the
// keys in force, both ways.
TEST_F(MenuOnShell, CtrlNOpensOneMoreLaunchWindowOnlyWithTheMainKeys) {
    pressCtrlN();
    pressCtrlN();
    EXPECT_EQ(launches, 2) << "each Ctrl+N opens one more window";
    shellWindow->setMENU(std::make_unique<app::BROWSERMENU>(shellWindow));
    pressCtrlN();
    EXPECT_EQ(launches, 2) << "the browser keys hold no Ctrl+N";
    shellWindow->setMENU(std::make_unique<app::MAINMENU>(shellWindow));
    pressCtrlN();
    EXPECT_EQ(launches, 3);
}

// Commands whose windows are not part of the program yet find no class and do nothing.
TEST_F(MenuOnShell, CommandsWithoutAHandlerOrClassDoNothing) {
    // Takes away the class that SetUp registered, so that "New probe" has no window class either.
    wcl::WindowClasses::remove(QStringLiteral("DRUMEVIEW"));
    // Counts all widgets, hidden ones too, so a window created but not shown would also be
    // noticed.
    const auto before = QApplication::allWidgets().size();
    for (const Item& item : kMainItems) {
        if (item.id == 0 || item.popup >= 0)
            continue;
        const QString event = u(item.event);
        // A command with a handler or a class would really act, for instance close views, and
        // disturb the comparison, so it is passed over.
        if (shellWindow->hasMethod(event) || wcl::WindowClasses::contains(event))
            continue;
        // The event is tried in two ways: routed by name, which must report that nobody took it,
        // and then run by id through the menu, whose effect is judged by the widget count after
        // the loop.
        EXPECT_FALSE(shellWindow->ROUTE(event)) << item.event;
        shellWindow->menu()->COMMAND(item.id);
    }
    EXPECT_EQ(QApplication::allWidgets().size(), before);
    EXPECT_TRUE(shellWindow && !shellWindow->isClosed());
}

// Enabled states belong to one menu object. Everything is enabled before each of the first two
// changes of menu, so a state carried over would show in items that should start disabled, such as
// 21711.
TEST_F(MenuOnShell, EveryNewMenuStartsFromTheInitialStates) {
    for (const Item& item : kMainItems)
        if (item.id != 0 && item.popup < 0)
            shellWindow->menu()->ENABLEITEM(static_cast<std::uint16_t>(item.id));
    shellWindow->setMENU(std::make_unique<app::BROWSERMENU>(shellWindow));
    expectItems(*shellWindow->menu(), kMainItems);
    expectItems(*shellWindow->menu(), kBrowserCommands);
    for (const Item& item : kBrowserCommands)
        shellWindow->menu()->ENABLEITEM(static_cast<std::uint16_t>(item.id));
    // The same class again on purpose: a state kept per class instead of per object would survive
    // this change.
    shellWindow->setMENU(std::make_unique<app::BROWSERMENU>(shellWindow));
    expectItems(*shellWindow->menu(), kBrowserCommands);
    shellWindow->setMENU(std::make_unique<app::MAINMENU>(shellWindow));
    expectItems(*shellWindow->menu(), kMainItems);
}

// Start-up's rule for the two history commands, by which history tables hold rows.
TEST(Menus, HistoryCommandsFollowTheHistoryTables) {
    // The expected result is a plain "or": rows in either history table are enough to enable both
    // commands.
    struct Case {
        bool probeRows, webRows, enabled;
    } cases[] = {
        {false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const Case& c : cases) {
        // A new fixture for each case, filled before it is opened, so rows of one case do not
        // reach the next.
        support::FixtureKb kb;
        if (c.probeRows)
            kb.probeHistory("word | 1/2/2026");
        if (c.webRows)
            kb.webHistory("Page | http://127.0.0.1/p", "1/2/2026");
        kb.open();
        // Starting from both states shows that the rule sets the items in both directions. With no
        // rows and a start of true, 21711 and 21716 must be turned off; with rows and a start of
        // false, turned on.
        for (bool startEnabled : {false, true}) {
            app::MAINMENU menu;
            if (startEnabled) {
                menu.ENABLEITEM(21711);
                menu.ENABLEITEM(21716);
            }
            app::applyHistoryRule(menu);
            EXPECT_EQ(menu.ITEMENABLED(21711), c.enabled) << c.probeRows << c.webRows;
            EXPECT_EQ(menu.ITEMENABLED(21716), c.enabled) << c.probeRows << c.webRows;
        }
    }
}

} // namespace
} // namespace corvanth::apptest
