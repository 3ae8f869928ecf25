// Tests of the window class library: the shell, menus, tool bars, keys and command routing.
#include "TestSupport.h"
#include "TestWindows.h"

#include "wcl/ListControls.h"
#include "wcl/Menu.h"
#include "wcl/WindowClasses.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryFile>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace corvanth::wcl;
using wcltest::dataPath;
using wcltest::settle;

namespace {

// Drives a real shell window and checks where a command ends up, whether it comes from a menu
// item, a tool button, a key or a direct ROUTE call. The item id ties the parts together: a key or
// button gives an id, the menu gives its event name, and routing looks for that name in the front
// child, the shell and the registered window classes. Forms and shell log the methods they run,
// and the tests compare those logs. The fixture makes a new shell for each test, and each call of
// this function builds a complete menu whose ownership passes to the window that installs it.
std::unique_ptr<MENU> testMenu(const QString& keys) {
    auto menu = std::make_unique<MENU>();
    menu->LOAD(dataPath("Test.menu"));
    auto tools = std::make_unique<TOOLBAR>(1);
    // The second number is the menu item's id. Sharing 101 with the item is what lets
    // DISABLEITEM(101) grey both.
    tools->APPENDITEM(126, 101, "Launch a test");
    tools->APPENDITEM(0, 0);
    tools->APPENDITEM(34, 103, "Front only");
    // The menu owns the tool bar from here on and `tools` is empty, so the buttons have to be
    // added before this line.
    menu->setTOOLBAR(std::move(tools));
    // The two key files differ in what they bind: Ctrl+H gives SHELLONLY under Main.keys and
    // nothing under Browser.keys, where Ctrl+B gives BOTH.
    menu->setACCELERATOR(std::make_unique<ACCELERATOR>(dataPath(keys)));
    return menu;
}

class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        shell = new wcltest::TESTSHELL;
        shell->setSTATUSBARON(true);
        shell->setMENU(testMenu("Main.keys"));
        shell->SHOW();
        // A fatal failure in SetUp makes gtest skip the test body, so no keys are sent to a shell
        // that isn't active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(shell));
        WindowClasses::add("OPENTEST", WindowKind::MdiChild,
                           [](Window* owner) -> Window* { return new wcltest::TESTFORM(owner); });
    }
    void TearDown() override {
        // The registry is reached through static functions and isn't part of the fixture, so the
        // entry has to be taken out before the next test adds it again.
        WindowClasses::remove("OPENTEST");
        delete shell;
        settle();
    }
    // The child is owned by the shell, so callers don't delete it. The latest one opened is the
    // front child.
    wcltest::TESTFORM* openChild() {
        auto* child = new wcltest::TESTFORM(shell);
        child->SHOW();
        return child;
    }
    QPointer<wcltest::TESTSHELL> shell;
};

} // namespace

TEST_F(Shell, RoutingTakesFrontChildThenShellThenWindowClassElseNothing) {
    wcltest::TESTFORM* back = openChild();
    wcltest::TESTFORM* front = openChild();
    ASSERT_EQ(shell->FRONTCHILD(), front);
    struct Case {
        const char* command;
        bool taken;
        QStringList frontCalls;
        QStringList shellCalls;
        int children;
    };
    // The order counts, because the windows add up: OPENTEST raises the number of children from 2
    // to 3, and NOBODY must leave it at 3.
    const Case cases[] = {
        {"FRONTONLY", true, {"FRONTONLY"}, {}, 2}, // 1: the front child's method
        {"BOTH", true, {"BOTH"}, {}, 2},           //    ... before the shell's
        {"SHELLONLY", true, {}, {"SHELLONLY"}, 2}, // 2: the shell's method
        {"OPENTEST", true, {}, {}, 3},             // 3: a new window of the class
        {"NOBODY", false, {}, {}, 3},              // 4: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // A form's log already holds entries from its creation, such as POSTINIT, so it is emptied
        // before the exact comparison.
        front->log.calls.clear();
        shell->log.calls.clear();
        EXPECT_EQ(shell->ROUTE(c.command), c.taken);
        EXPECT_EQ(front->log.calls, c.frontCalls);
        EXPECT_EQ(shell->log.calls, c.shellCalls);
        EXPECT_EQ(shell->CHILDREN().size(), c.children);
        // This log is never cleared, so it is searched instead: "ONLY" matches FRONTONLY and
        // SHELLONLY but not the entries made at creation.
        EXPECT_TRUE(back->log.calls.filter("ONLY").isEmpty());
    }
    // The new window was created with the shell as owner and shown as its child, in front.
    Window* made = shell->FRONTCHILD();
    ASSERT_TRUE(made && made != front && made != back);
    EXPECT_EQ(made->OWNER(), shell.data());
    // With no child at all, the shell takes BOTH itself.
    for (Window* w : shell->CHILDREN())
        w->ENDWINDOW();
    settle();
    EXPECT_EQ(shell->FRONTCHILD(), nullptr);
    shell->log.calls.clear();
    shell->ROUTE("BOTH");
    EXPECT_EQ(shell->log.calls, QStringList{"BOTH"});
}

TEST_F(Shell, EnableAndDisableActOnMenuItemAndToolButtonTogether) {
    MENU* menu = shell->menu();
    QAction* item = menu->barAction(101);
    ASSERT_TRUE(item);
    const QList<QAction*> buttons = menu->TOOLBAROBJ()->actions(101);
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_TRUE(item->isEnabled() && buttons[0]->isEnabled());
    menu->DISABLEITEM(101);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(buttons[0]->isEnabled());
    EXPECT_FALSE(menu->ITEMENABLED(101));
    menu->ENABLEITEM(101);
    EXPECT_TRUE(item->isEnabled() && buttons[0]->isEnabled());
    // The tool bar hides and shows again.
    menu->TOOLBAROBJ()->HIDE();
    // isHidden() tells whether the widget itself was hidden, whatever the state of its parents,
    // which isVisible() would mix in.
    EXPECT_TRUE(menu->TOOLBAROBJ()->widget()->isHidden());
    menu->TOOLBAROBJ()->SHOW();
    EXPECT_FALSE(menu->TOOLBAROBJ()->widget()->isHidden());
    // Item with no tool button, and a tool button's command reached by its button.
    menu->DISABLEITEM(102);
    EXPECT_FALSE(menu->barAction(102)->isEnabled());
    wcltest::TESTFORM* child = openChild();
    // Item 103 is FRONTONLY, so the button's command has to pass through routing to reach the
    // child opened just before.
    menu->TOOLBAROBJ()->actions(103).first()->trigger();
    EXPECT_EQ(child->log.calls.filter("FRONTONLY").size(), 1);
}

TEST_F(Shell, MenuResourceGivesCaptionsEventNamesAndDescriptions) {
    MENU* menu = shell->menu();
    ASSERT_TRUE(menu->popup(0) && menu->popup(1));
    EXPECT_EQ(menu->popup(0)->title(), "&File");
    // Qt shows the text after the tab as the shortcut, but here the working key comes from the
    // accelerator table.
    EXPECT_EQ(menu->barAction(101)->text(), "&New test\tCtrl+N");
    EXPECT_EQ(menu->itemLabel(101).NAME, "OPENTEST");
    EXPECT_EQ(menu->itemLabel(101).DESCRIPTION, "Open a test window");
    // Highlighting an item shows its description in the hint area.
    menu->barAction(101)->showStatusText(shell->mainWindow());
    // showStatusText() sends the main window the same status tip event as hovering would, so no
    // mouse is needed.
    EXPECT_EQ(shell->STATUSBAROBJ()->HINT(), "Open a test window");
    // Bad menu resources are refused with name and line.
    QTemporaryFile bad;
    ASSERT_TRUE(bad.open());
    bad.write("popup 1 _FILE \"&File\"\nitem 2 \"no event name\"\n");
    // Closing writes the text out for LOAD to read; the file itself stays until `bad` is
    // destroyed.
    bad.close();
    MENU other;
    EXPECT_THROW(other.LOAD(bad.fileName()), ResourceError);
}

TEST_F(Shell, KeysOfTheInstalledTableGiveTheirCommandAndReplacedOnesDoNot) {
    QTest::keyClick(shell->mainWindow(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(shell->log.calls, QStringList{"SHELLONLY"});
    QTest::keyClick(shell->mainWindow(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(shell->CHILDREN().size(), 1); // OPENTEST opened a window
    // A disabled command's key gives nothing.
    shell->menu()->DISABLEITEM(102);
    QTest::keyClick(shell->mainWindow(), Qt::Key_H, Qt::ControlModifier);
    // Still the one entry from the first Ctrl+H.
    EXPECT_EQ(shell->log.calls.size(), 1);
    // A new menu replaces bar, tool bar and keys.
    QMenuBar* oldBar = shell->menu()->menuBar();
    shell->setMENU(testMenu("Browser.keys"));
    // The old bar's address is compared but not followed, since the bar need not exist any more.
    EXPECT_NE(shell->mainWindow()->menuBar(), oldBar);
    EXPECT_EQ(shell->mainWindow()->findChildren<QToolBar*>().size(), 1);
    shell->log.calls.clear();
    QTest::keyClick(shell->mainWindow(), Qt::Key_H, Qt::ControlModifier);
    QTest::keyClick(shell->mainWindow(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(shell->log.calls.isEmpty());
    EXPECT_EQ(shell->CHILDREN().size(), 1);
    // The cast holds because the factory registered for OPENTEST makes a TESTFORM.
    auto* child = static_cast<wcltest::TESTFORM*>(shell->FRONTCHILD());
    ASSERT_TRUE(child);
    QTest::keyClick(shell->mainWindow(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(child->log.calls.filter("BOTH").size(), 1);
    EXPECT_TRUE(shell->log.calls.isEmpty());
}

TEST_F(Shell, FrontChildsOwnKeysWinOverTheShellsForTheSameKey) {
    // The child's own table gives Ctrl+B as its FRONTONLY; the shell's gives it as BOTH.
    shell->setMENU(testMenu("Browser.keys"));
    wcltest::TESTFORM* child = openChild();
    auto own = testMenu("Main.keys");
    auto keys = std::make_unique<ACCELERATOR>();
    keys->ADD(QKeySequence("Ctrl+B"), 103);
    // Replaces the table that testMenu installed, leaving the child with Ctrl+B as its single key.
    // Ctrl+H is therefore free to reach the shell further down.
    own->setACCELERATOR(std::move(keys));
    child->setMENU(std::move(own));
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell));
    child->control<LISTBOX>("LISTBOX1")->setFocus();
    QTest::keyClick(child->control<LISTBOX>("LISTBOX1"), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(child->log.calls.filter("FRONTONLY").size(), 1);
    EXPECT_TRUE(child->log.calls.filter("BOTH").isEmpty());
    // A key only the shell has still reaches the shell's table.
    shell->setMENU(testMenu("Main.keys"));
    QTest::keyClick(child->control<LISTBOX>("LISTBOX1"), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(shell->log.calls, QStringList{"SHELLONLY"});
}

TEST_F(Shell, PointerCascadeAndStatusText) {
    shell->POINTER(POINTER_BUSY);
    EXPECT_EQ(shell->cursor().shape(), Qt::WaitCursor);
    shell->POINTER(POINTER_DEFAULT);
    EXPECT_EQ(shell->cursor().shape(), Qt::ArrowCursor);
    // A cascade staggers the children, back one first, and each keeps its size.
    shell->resize(900, 700);
    settle();
    wcltest::TESTFORM* a = openChild();
    wcltest::TESTFORM* b = openChild();
    // The two sizes differ, so a cascade that gave the children a common size would be noticed.
    a->frame()->resize(420, 300);
    b->frame()->resize(380, 260);
    shell->ARRANGE(1);
    const QPoint pa = a->frame()->pos();
    const QPoint pb = b->frame()->pos();
    EXPECT_LT(pa.x(), pb.x());
    EXPECT_LT(pa.y(), pb.y());
    EXPECT_EQ(a->frame()->size(), QSize(420, 300));
    EXPECT_EQ(b->frame()->size(), QSize(380, 260));
    EXPECT_EQ(shell->FRONTCHILD(), b);
    STATUSBAR* status = shell->STATUSBAROBJ();
    status->MESSAGETIMEOUT(100);
    status->SETTEXT("Metaphors and modes of the current member");
    EXPECT_EQ(status->TEXT(), "Metaphors and modes of the current member");
    // Well past the 100 ms timeout, so that a slow timer doesn't fail the test.
    QTest::qWait(250);
    EXPECT_TRUE(status->TEXT().isEmpty());
    status->CLOCK(true);
    EXPECT_FALSE(status->CLOCKTEXT().isEmpty());
}
