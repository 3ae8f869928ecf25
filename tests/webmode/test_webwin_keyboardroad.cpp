// Keyboard alone, on the real program's start-up and shell over a copy of the sample knowledge
// base: every key goes to the widget that has the focus, as a person gives it. New probe with
// its key, the term found by typing its first letters, Launch Probe by its mnemonic; in the
// workspace, Tab round the page's buttons, So What! and back with Esc, Transfer Out of the
// citation to the clipboard with Tab, the arrows and Next, and "&www" to the member's page in a
// browser window, whose address box Tab reaches and where a typed address and Enter open a second
// page, and the key of Return goes back to probe mode. Every page is a local file.
#include "WebWindowSupport.h"

#include "AppTestSupport.h"
#include "RoadSupport.h"

#include "support/AccessibleTree.h"
#include "support/KeyboardChecks.h"

#include "app/CommandIds.h"
#include "app/ProgramState.h"
#include "app/Shell.h"
#include "browsercontrol/WebBrowser.h"
#include "views/ProbeLaunchWindow.h"
#include "views/ViewPageWindow.h"
#include "views/WorkspaceWindow.h"
#include "wcl/ListControls.h"
#include "wcl/Menu.h"
#include "wcl/OtherControls.h"
#include "webmode/BrowserWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace corvanth;
using namespace corvanth::webtest;
using support::focusedControl;
using support::keyWithFocus;
using webmode::BROWSER;

// The window of `className` opened last, once the focus is in it.
wcl::Window* focusedWindow(const QString& className) {
    wcl::Window* w = nullptr;
    const bool focused = QTest::qWaitFor(
        [&] {
            w = newestOpen<wcl::Window>(className);
            QWidget* focus = QApplication::focusWidget();
            return w && focus && w->isAncestorOf(focus);
        },
        2000);
    return focused ? w : nullptr;
}

// Whether the focus comes to `w` (a window activated again takes a moment).
bool focusComesTo(const QWidget* w) {
    return QTest::qWaitFor(
        [&] {
            QWidget* focus = QApplication::focusWidget();
            return focus && w->isAncestorOf(focus);
        },
        2000);
}

// The accessible name of the widget or of the control around it (a combo box's edit field).
QString addressName(QWidget* w) {
    for (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w); a; a = a->parent()) {
        QString name = a->text(QAccessible::Name);
        if (!name.isEmpty())
            return name;
    }
    return {};
}

// Types text into the focused widget, a key a letter.
void typeKeys(const QString& text) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClicks(target, text);
    settle();
}

// Gives Tab until the focus is on the control of that label; false after a round without it.
bool tabTo(wcl::Window& window, const QString& label) {
    for (int i = 0; i < 40 && focusedControl(window) != label; ++i)
        keyWithFocus(Qt::Key_Tab);
    return focusedControl(window) == label;
}

TEST(KeyboardRoad, AProbeItsCompanionsTransferOutAndABrowserWindowWithTheKeysAlone) {
    SampleRoad road;
    bool walked = false;
    const int rc = road.run([&](app::VELK_SHELLWINDOW& shell) {
        // New probe (Ctrl+N): the focus is in the list of terms; typing finds one.
        keyWithFocus(Qt::Key_N, Qt::ControlModifier);
        wcl::Window* launch = focusedWindow(QStringLiteral("DRUMEVIEW"));
        ASSERT_NE(launch, nullptr) << "the launch window has the focus";
        EXPECT_EQ(focusedControl(*launch), QStringLiteral("LISTBOX1"));
        typeKeys(QStringLiteral("Betrayal (of"));
        EXPECT_EQ(
            launch->control<wcl::LISTBOX>(QStringLiteral("LISTBOX1"))->CURRENTTEXT().trimmed(),
            QStringLiteral("Betrayal (of a friend)"));
        EXPECT_TRUE(support::enabled(*launch, QStringLiteral("PUSHBUTTON1")));
        keyWithFocus(Qt::Key_L, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return dynamic_cast<views::PROBEYIELDALT*>(shell.FRONTCHILD()) != nullptr; },
            2000));
        auto* ws = dynamic_cast<views::PROBEYIELDALT*>(shell.FRONTCHILD());
        settle();
        views::ViewPageWindow* page = ws->focusedPage();
        ASSERT_TRUE(focusComesTo(ws)) << "the workspace has the focus";
        EXPECT_EQ(support::focusReporters().size(), 1)
            << support::focusReporters().join(", ").toStdString();

        // Tab goes round the page's enabled buttons, staying in the workspace.
        QStringList round = support::tabCycle(*page);
        for (const char* button : {"SOWHATBUTTON", "CLIPBOARDBUTTON", "TRANSFERBUTTON",
                                   "RELATABUTTON", "WHATELSEBUTTON", "BROWSERBUTTON"})
            EXPECT_TRUE(round.contains(QString::fromLatin1(button)))
                << button << " in " << round.join(", ").toStdString();

        // So What! by its mnemonic, and back with Esc.
        keyWithFocus(Qt::Key_S, Qt::AltModifier);
        wcl::Window* soWhat = focusedWindow(QStringLiteral("SOWHATFOCUSED"));
        ASSERT_NE(soWhat, nullptr) << "the So What window has the focus";
        keyWithFocus(Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return openWindows("SOWHATFOCUSED").isEmpty(); }, 2000));
        EXPECT_TRUE(focusComesTo(ws)) << "the focus is back in the workspace";

        // Transfer Out: the citation to the clipboard, chosen with Tab and the arrows.
        QApplication::clipboard()->clear();
        keyWithFocus(Qt::Key_O, Qt::AltModifier);
        wcl::Window* transfer = focusedWindow(QStringLiteral("TRANSFERFOCUSED"));
        ASSERT_NE(transfer, nullptr) << "the Transfer Out window has the focus";
        ASSERT_TRUE(tabTo(*transfer, QStringLiteral("JUSTELEMENT")));
        keyWithFocus(Qt::Key_Space);
        ASSERT_TRUE(tabTo(*transfer, QStringLiteral("TOFILE")));
        keyWithFocus(Qt::Key_Up);
        EXPECT_EQ(focusedControl(*transfer), QStringLiteral("TOCLIPBOARD"));
        keyWithFocus(Qt::Key_N, Qt::AltModifier);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return openWindows("TRANSFERFOCUSED").isEmpty(); }, 3000));
        EXPECT_FALSE(QApplication::clipboard()->text().isEmpty());

        // "&www": the member's link is fetched from the list with the arrow and Alt+F.
        ASSERT_TRUE(focusComesTo(ws)) << "the focus is back in the workspace";
        keyWithFocus(Qt::Key_W, Qt::AltModifier);
        wcl::Window* context = focusedWindow(QStringLiteral("CONTEXTSMT"));
        ASSERT_NE(context, nullptr) << "the context window has the focus";
        EXPECT_EQ(focusedControl(*context), QStringLiteral("LISTBOX1"));
        keyWithFocus(Qt::Key_Down);
        EXPECT_TRUE(support::enabled(*context, QStringLiteral("FETCHBUTTON")));
        keyWithFocus(Qt::Key_F, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return dynamic_cast<BROWSER*>(shell.FRONTCHILD()) != nullptr; }, 3000));
        auto* b = dynamic_cast<BROWSER*>(shell.FRONTCHILD());
        const QString glossary = pageOf(road.kb, "glossary.htm");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return b->html()->LOCATIONURL() == glossary && !b->animation()->PLAYING(); },
            kLoadTimeoutMs))
            << b->html()->LOCATIONURL().toStdString();
        settle();

        // The page keeps Tab to itself; F6 goes to the address box, named "Address", and back.
        ASSERT_TRUE(focusComesTo(b->html()->widget()));
        keyWithFocus(Qt::Key_F6);
        QWidget* address = QApplication::focusWidget();
        ASSERT_NE(address, nullptr);
        EXPECT_EQ(addressName(address), QStringLiteral("Address"));
        EXPECT_FALSE(b->html()->widget()->isAncestorOf(address));
        keyWithFocus(Qt::Key_F6);
        EXPECT_TRUE(focusComesTo(b->html()->widget())) << "F6 again: back in the page";
        keyWithFocus(Qt::Key_F6);
        ASSERT_EQ(QApplication::focusWidget(), address);
        // A typed address and Enter open it.
        keyWithFocus(Qt::Key_A, Qt::ControlModifier);
        keyWithFocus(Qt::Key_Delete);
        const QString start = pageOf(road.kb, "start.htm");
        typeKeys(start);
        keyWithFocus(Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return b->html()->LOCATIONURL() == start && !b->animation()->PLAYING(); },
            kLoadTimeoutMs));

        // Return to probe mode with its key.
        keyWithFocus(Qt::Key_R, Qt::ControlModifier);
        settle();
        EXPECT_FALSE(shell.menu()->hasItem(app::cmd::Back)) << "probe mode again";
        walked = true;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(walked);
    support::FixtureKb::resetState();
}

} // namespace
