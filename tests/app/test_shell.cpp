// Tests of the shell window: its caption, the quit question and the closing of the tables, and
// the view commands it takes when no front child does.
#include "AppTestSupport.h"

#include "app/App.h"
#include "app/CommandIds.h"
#include "app/Menus.h"
#include "app/ProgramState.h"
#include "app/Shell.h"
#include "support/FixtureKb.h"
#include "table/Table.h"

#include "wcl/WindowClasses.h"
#include "wcl/WindowKinds.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>

#include <gtest/gtest.h>

namespace corvanth::apptest {
namespace {

using app::state;
namespace cmd = app::cmd;
using support::FixtureKb;

// A child window of the shell that takes none of the shell's commands.
class PLAINCHILD : public wcl::DATAWINDOW {
    WCL_METHODS(PLAINCHILD)
public:
    explicit PLAINCHILD(wcl::Window* owner) : DATAWINDOW(owner) {
        INIT(emptyTemplate("PlainChild", 100, 60));
    }
};
WCL_METHOD_TABLE(PLAINCHILD, DATAWINDOW)

// A shell with its main menu over an open fixture, as start-up leaves it.
class ShellTest : public testing::Test {
protected:
    // A separate call instead of SetUp, so that a test can pass its own file layer before the
    // tables are opened, or build its shell itself. The main menu is set before the window is
    // shown.
    void openShell(std::shared_ptr<table::FileIO> io = table::defaultFileIO()) {
        kb.open(std::move(io));
        shellWindow = new app::VELK_SHELLWINDOW(nullptr);
        state().shell = shellWindow;
        shellWindow->setMENU(std::make_unique<app::MAINMENU>(shellWindow));
        shellWindow->SHOW();
    }
    // The pointer is null when a test built no shell here or its shell is already deleted, so it
    // is checked first. The deferred deletions then run before the next test.
    void TearDown() override {
        if (shellWindow)
            shellWindow->DESTROY();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state().shell = nullptr;
    }
    // Needs openShell first, since it dereferences both the shell and its menu.
    wcl::MENU& menu() { return *shellWindow->menu(); }
    // The view items start disabled in a new menu. A test enables them first so that a command
    // which disables them has a visible effect.
    void enable(std::initializer_list<std::uint16_t> ids) {
        for (auto id : ids)
            menu().ENABLEITEM(id);
    }
    // The child belongs to the shell and can go away with it or with a closing command, so tests
    // that look at it afterwards keep it in a QPointer.
    PLAINCHILD* addChild() {
        auto* child = new PLAINCHILD(shellWindow);
        child->SHOW();
        return child;
    }

    FixtureKb kb;
    QPointer<app::VELK_SHELLWINDOW> shellWindow;
};

// Blanks at the end of the item are cut, those at the front are kept: "  indented" still has its
// two blanks after the fixed gap, and an empty item leaves the gap alone.
TEST_F(ShellTest, CaptionEndsWithItemSixTrimmed) {
    struct Case {
        std::string item6;
        QString caption;
    } cases[] = {{"", QStringLiteral("Corvanth\u00ae 1.0      ")},
                 {"Sample edition   ", QStringLiteral("Corvanth\u00ae 1.0      Sample edition")},
                 {"  indented", QStringLiteral("Corvanth\u00ae 1.0        indented")}};
    for (const Case& c : cases) {
        // The settings are filled anew for each case; index 5 is item six, counted from zero.
        state().settings.assign(20, std::string(160, ' '));
        state().settings[5] = c.item6;
        // This local shell hides the fixture's pointer of the same name, which stays null, so
        // TearDown finds nothing to destroy.
        app::VELK_SHELLWINDOW shellWindow(nullptr);
        EXPECT_EQ(shellWindow.CAPTION(), c.caption);
        EXPECT_FALSE(shellWindow.STATUSBAROBJ()->widget()->isHidden()) << "status bar on";
        shellWindow.DESTROY();
    }
}

// The order is part of the expectation: the quit test compares this list with the closing log as a
// sequence.
const std::vector<std::string> kExitTables{"QUIST.DBF",  "QUIST.DBT",    "QUIST.NTX", "MORVEL.DBT",
                                           "MORVEL.DBF", "HALVOREN.DBF", "TESK.DBF"};

// Keeps the log's order and its repeats, so a table closed twice or out of turn fails the
// comparison, while other files closed in between do not matter.
std::vector<std::string> tablesIn(const std::vector<std::string>& closed) {
    std::vector<std::string> tables;
    for (const auto& name : closed)
        if (std::find(kExitTables.begin(), kExitTables.end(), name) != kExitTables.end())
            tables.push_back(name);
    return tables;
}

TEST_F(ShellTest, QuitQuestionNoKeepsEverythingYesClosesTheTablesInOrder) {
    auto log = std::make_shared<ClosingLog>();
    // The log serves as the file layer of the tables, so it sees each file the shell closes.
    openShell(log);
    {
        // Answers the question with 7, No. The inner scope ends this recorder before the second
        // one is made.
        BoxRecorder no(7);
        shellWindow->FILEEXIT();
        // Exactly one question, checked before the first box is read.
        ASSERT_EQ(no.boxes().size(), 1u);
        const Box& box = no.boxes()[0];
        EXPECT_EQ(box.title, shellWindow->CAPTION());
        EXPECT_EQ(box.type, 36);
        EXPECT_TRUE(box.owned);
        EXPECT_EQ(box.text,
                  "Quit Now?         At any later time you may select [  File .../ History  ]  "
                  "to restore to view any previous probes or web sites that you have not "
                  "deliberately removed.");
    }
    ASSERT_TRUE(shellWindow && !shellWindow->isClosed());
    EXPECT_TRUE(tablesIn(log->closed).empty());
    // Still working: the probe history takes a line.
    state().morvelDbt->append();
    // Writing a row and committing it shows that the table is still usable after the No, not
    // merely absent from the log.
    state().morvelDbt->write("NUMBLE", std::string("word | 1/2/2026"));
    state().morvelDbt->commit();
    EXPECT_EQ(state().morvelDbt->recordCount(), 1u);

    BoxRecorder yes(6);
    // This time the window is closed directly instead of through FILEEXIT, so both ways out must
    // ask, and ask just once.
    shellWindow->close();
    EXPECT_EQ(yes.boxes().size(), 1u);
    // After closing, the window may be deleted already or still exist as closed; both are
    // accepted.
    EXPECT_TRUE(!shellWindow || shellWindow->isClosed());
    EXPECT_EQ(tablesIn(log->closed), kExitTables);
    EXPECT_TRUE(state().drumeDbt && state().drumeDbt->isOpen()) << "settings stay open to the end";
}

TEST_F(ShellTest, ConfirmCloseStoresOnlyLogicalValues) {
    openShell();
    // The number 0 and the text "no" are not logical values, so the setting must stay true,
    // although 0 would convert to false. The false below is then accepted.
    shellWindow->setCONFIRMCLOSE(QVariant(0));
    shellWindow->setCONFIRMCLOSE(QVariant(QStringLiteral("no")));
    EXPECT_TRUE(shellWindow->CONFIRMCLOSE());
    shellWindow->setCONFIRMCLOSE(QVariant(false));
    EXPECT_FALSE(shellWindow->CONFIRMCLOSE());
    // The recorder would answer No and so keep the shell open. No box together with a closed shell
    // shows that the question was left out, not answered.
    BoxRecorder boxes(7);
    shellWindow->FILEEXIT();
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_TRUE(!shellWindow || shellWindow->isClosed());
    // The tables are let go on this way out too, without the question.
    EXPECT_FALSE(state().quistDbf);
}

// "Close all views" is not in this list because CLOSETOP leaves it enabled; the tests check it
// separately.
const std::initializer_list<std::uint16_t> kViewItems{cmd::CascadeViews, cmd::CloseTopView,
                                                      cmd::FuzzyView, cmd::FocusedView};

// Each count goes down by one but not below zero. In these cases the items are disabled when
// either count was already zero before the command: 2 views and 0 browsers disable them though a
// view remains, while 1 and 1 leave them enabled though none does.
TEST_F(ShellTest, CloseTopWithoutAFrontWindowCountsDown) {
    openShell();
    struct Case {
        int views, browsers, viewsAfter, browsersAfter;
        bool disables;
    } cases[] = {{2, 0, 1, 0, true},
                 {1, 1, 0, 0, false},
                 {0, 1, 0, 0, true},
                 {0, 0, 0, 0, true},
                 {3, 2, 2, 1, false}};
    for (const Case& c : cases) {
        // Enabled again for each case, since the case before may have disabled them.
        enable({cmd::CascadeViews, cmd::CloseTopView, cmd::FuzzyView, cmd::FocusedView,
                cmd::CloseAllViews});
        state().openViewCount = static_cast<std::int16_t>(c.views);
        state().openBrowserCount = c.browsers;
        // With no child window the shell takes the command itself, so routing must report it as
        // handled.
        EXPECT_TRUE(shellWindow->ROUTE(QStringLiteral("CLOSETOP")));
        EXPECT_EQ(state().openViewCount, c.viewsAfter);
        EXPECT_EQ(state().openBrowserCount, c.browsersAfter);
        for (auto id : kViewItems)
            EXPECT_EQ(menu().ITEMENABLED(id), !c.disables) << id << " from " << c.views;
        EXPECT_TRUE(menu().ITEMENABLED(cmd::CloseAllViews));
    }
}

TEST_F(ShellTest, ShellCommandsReachTheShellPastAFrontChildWithoutThem) {
    openShell();
    QPointer<PLAINCHILD> child = addChild();
    // The child has to be in front, or the commands would reach the shell without passing it.
    ASSERT_EQ(shellWindow->FRONTCHILD(), child.data());
    enable(kViewItems);
    // A count of 1 that drops to 0 shows that the shell's own handler ran.
    state().openViewCount = 1;
    shellWindow->ROUTE(QStringLiteral("CLOSETOP"));
    EXPECT_EQ(state().openViewCount, 0);
    EXPECT_TRUE(child && !child->isClosed()) << "the shell's CLOSETOP closes no window";

    for (const char* command : {"GOFOCUSED", "GOFUZZY"}) {
        // The pass for the command before ends with the items disabled, so they are enabled again.
        // With 2 views counted the command must leave them alone; with 0 it must disable them.
        enable(kViewItems);
        state().openViewCount = 2;
        shellWindow->ROUTE(QString::fromLatin1(command));
        for (auto id : kViewItems)
            EXPECT_TRUE(menu().ITEMENABLED(id)) << command << " with views counted";
        state().openViewCount = 0;
        shellWindow->ROUTE(QString::fromLatin1(command));
        for (auto id : kViewItems)
            EXPECT_FALSE(menu().ITEMENABLED(id)) << command << " with no views";
    }
}

TEST_F(ShellTest, CloseAllViewsClosesEveryChildAndDisablesTheFiveItems) {
    openShell();
    // Closing may delete the children, so they are held by pointers that turn null instead of
    // dangling.
    QList<QPointer<PLAINCHILD>> children{addChild(), addChild(), addChild()};
    enable({cmd::CascadeViews, cmd::CloseTopView, cmd::FuzzyView, cmd::FocusedView,
            cmd::CloseAllViews});
    state().openViewCount = 3;
    // Given a value other than zero to show that this command leaves the browser count as it is,
    // while the view count goes to 0.
    state().openBrowserCount = 2;
    shellWindow->ROUTE(QStringLiteral("CLOSEALLVIEWS"));
    for (const auto& child : children)
        EXPECT_TRUE(!child || child->isClosed());
    EXPECT_TRUE(shellWindow->CHILDREN().isEmpty());
    EXPECT_EQ(state().openViewCount, 0);
    EXPECT_EQ(state().openBrowserCount, 2);
    for (auto id : {cmd::CascadeViews, cmd::CloseTopView, cmd::FuzzyView, cmd::FocusedView,
                    cmd::CloseAllViews})
        EXPECT_FALSE(menu().ITEMENABLED(id)) << id;
    // Shows that the five view items are disabled one by one, not the whole menu.
    EXPECT_TRUE(menu().ITEMENABLED(cmd::NewProbe));
}

TEST_F(ShellTest, CascadeArrangesTheChildren) {
    openShell();
    addChild();
    addChild();
    QCoreApplication::processEvents();
    const auto subs = shellWindow->mdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), 2);
    // Both windows are put on the same point first, so different positions afterwards come from
    // the command and not from where they were first placed.
    for (auto* sub : subs)
        sub->move(0, 0);
    shellWindow->ROUTE(QStringLiteral("CASCADE_VIEWS"));
    EXPECT_NE(subs[0]->pos(), subs[1]->pos());
}

// Counts the windows of a class that routing or the shell creates, with their owners.
struct Opened {
    int count = 0;
    wcl::Window* owner = nullptr;
};
// Shared by the windows created in the test, which resets it before use.
Opened opened;

class COUNTEDWINDOW : public wcl::DATADIALOG {
    WCL_METHODS(COUNTEDWINDOW)
public:
    explicit COUNTEDWINDOW(wcl::Window* owner) : DATADIALOG(owner) {
        ++opened.count;
        // Keeps the owner of the latest window alone, so a test must read it before the next one
        // opens.
        opened.owner = owner;
        INIT(emptyTemplate("Counted", 50, 30));
    }
};
WCL_METHOD_TABLE(COUNTEDWINDOW, DATADIALOG)

TEST_F(ShellTest, BrowserAndPurgeWindowsOpenByClassWhenTheClassExists) {
    openShell();
    // Removed first so that the check for no window does not depend on which classes are
    // registered already.
    for (const char* cls : {"BROWSER", "ZAPHISTORY"})
        wcl::WindowClasses::remove(QString::fromLatin1(cls));
    opened = {};
    shellWindow->CALLBROWSER();
    shellWindow->ROUTE(QStringLiteral("CLEARHISTORY"));
    EXPECT_EQ(opened.count, 0) << "without the classes nothing opens";

    wcl::WindowClasses::add<COUNTEDWINDOW>(QStringLiteral("BROWSER"), wcl::WindowKind::Modeless);
    shellWindow->CALLBROWSER();
    EXPECT_EQ(opened.count, 1);
    EXPECT_EQ(opened.owner, shellWindow.data());
    // Taken out before the next step, so the rise to 2 can come from the purge window alone, and
    // so that the name does not stay registered for later tests.
    wcl::WindowClasses::remove(QStringLiteral("BROWSER"));

    wcl::WindowClasses::add<COUNTEDWINDOW>(QStringLiteral("ZAPHISTORY"), wcl::WindowKind::Modeless);
    shellWindow->ROUTE(QStringLiteral("CLEARHISTORY"));
    EXPECT_EQ(opened.count, 2);
    // The step before left the shell as the recorded owner, so a null here was really written by
    // the new window. It is null because this shell was built without an owner.
    EXPECT_EQ(opened.owner, nullptr) << "the purge window belongs to the shell's owner";
    wcl::WindowClasses::remove(QStringLiteral("ZAPHISTORY"));
}

} // namespace
} // namespace corvanth::apptest
