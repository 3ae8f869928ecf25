// Tests of the window class library: window kinds, showing, closing, owners, the repaint
// hand-over, message boxes and Save As through the hook.
#include "TestSupport.h"
#include "TestWindows.h"

#include "wcl/ButtonControls.h"
#include "wcl/OtherControls.h"
#include "wcl/Services.h"

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace corvanth::wcl;
using wcltest::settle;

TEST(Windows, ModalShowReturnsOnlyAfterTheDialogEnds) {
    // Through the hook: while the hook acts the dialog is shown and SHOW has not returned.
    {
        wcltest::ScriptedUi ui;
        bool returned = false;
        bool openWhileWaiting = false;
        ui.modal = [&](Window& w) {
            openWhileWaiting = w.isVisible() && !returned && !w.isClosed();
            QTest::mouseClick(w.control<PUSHBUTTON>("CLOSEBUTTON"), Qt::LeftButton);
        };
        QPointer<Window> dialog = new wcltest::TESTDIALOG(nullptr, true);
        const int result = dialog->SHOW();
        returned = true;
        EXPECT_TRUE(openWhileWaiting);
        EXPECT_EQ(result, 7);
        settle();
        EXPECT_TRUE(dialog.isNull());
    }
    // Without the hook: the real modal loop runs until a queued click ends it.
    QPointer<Window> dialog = new wcltest::TESTDIALOG(nullptr, true);
    bool clicked = false;
    QTimer::singleShot(100, [&] {
        clicked = true;
        dialog->control<PUSHBUTTON>("CLOSEBUTTON")->click();
    });
    EXPECT_EQ(dialog->SHOW(), 7);
    EXPECT_TRUE(clicked);
}

TEST(Windows, ModelessShowReturnsAtOnce) {
    QPointer<Window> modeless = new wcltest::TESTMODELESS(nullptr);
    QPointer<Window> notModal = new wcltest::TESTDIALOG(nullptr, false);
    for (Window* w : {modeless.data(), notModal.data()}) {
        EXPECT_EQ(w->SHOW(), 0);
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->isClosed());
        w->ENDWINDOW();
    }
    settle();
    EXPECT_TRUE(modeless.isNull() && notModal.isNull());
}

TEST(Windows, QueryCloseFalseKeepsTheWindowOpenAndAxitRunsOnClose) {
    QPointer<wcltest::TESTFORM> form = new wcltest::TESTFORM(nullptr);
    form->SHOW();
    form->allowClose = false;
    form->ENDWINDOW();
    settle();
    ASSERT_FALSE(form.isNull());
    EXPECT_FALSE(form->isClosed());
    EXPECT_FALSE(form->log.calls.contains("AXIT"));
    form->allowClose = true;
    QStringList seen;
    QObject::connect(form, &Window::windowClosed, [&] { seen = form->log.calls; });
    form->CANCEL();
    EXPECT_TRUE(seen.contains("AXIT"));
    settle();
    EXPECT_TRUE(form.isNull());
}

TEST(Windows, DialogOwnedWindowsOutliveTheirOwnerFormOwnedOnesDoNot) {
    QPointer<wcltest::TESTFORM> form = new wcltest::TESTFORM(nullptr);
    form->SHOW();
    QPointer<Window> companion = new wcltest::TESTMODELESS(form);
    companion->SHOW();
    QPointer<Window> successor = new wcltest::TESTMODELESS(companion);
    successor->SHOW();
    QPointer<Window> formOwned = new wcltest::TESTMODELESS(form);
    formOwned->SHOW();
    EXPECT_EQ(successor->OWNER(), companion.data());
    companion->ENDWINDOW();
    settle();
    EXPECT_TRUE(companion.isNull());
    ASSERT_FALSE(successor.isNull());
    EXPECT_TRUE(successor->isVisible());
    EXPECT_EQ(successor->OWNER(), form.data());
    form->ENDWINDOW();
    settle();
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(formOwned.isNull());
    EXPECT_TRUE(successor.isNull());
}

TEST(Windows, ClosingADialogOverAPageExposesThePageExactlyOnce) {
    auto* workspace = new wcltest::TESTFORM(nullptr, "Workspace");
    auto* tabs = workspace->control<TABCONTROL>("TABCONTROL1");
    ASSERT_TRUE(tabs);
    auto* first = new wcltest::TESTPAGE(workspace);
    auto* second = new wcltest::TESTPAGE(workspace);
    tabs->APPENDTAB("PAGE1", "F&ocused", first);
    tabs->APPENDTAB("PAGE2", "F&uzzy", second);
    tabs->SELECTTAB("PAGE2");
    EXPECT_EQ(tabs->CURRENTTAB(), "PAGE2");
    workspace->SHOW();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(workspace));
    QTest::qWait(50);
    settle();
    EXPECT_GE(second->exposes, 1) << "the shown page was not exposed after its first paint";
    EXPECT_EQ(first->exposes, 0) << "a hidden page was exposed";
    second->exposes = 0;
    auto* dialog = new wcltest::TESTMODELESS(workspace);
    dialog->SHOW();
    QTest::qWait(50);
    EXPECT_EQ(second->exposes, 0);
    dialog->ENDWINDOW();
    EXPECT_EQ(second->exposes, 0) << "EXPOSE ran inside the close";
    QTest::qWait(200);
    settle();
    EXPECT_EQ(second->exposes, 1);
    EXPECT_EQ(first->exposes, 0);
    EXPECT_EQ(workspace->log.calls.count("EXPOSE") >= 1, true);
    delete workspace;
}

TEST(Windows, HookAnswersMessageBoxesWithOwnerTitleTextAndType) {
    wcltest::ScriptedUi ui;
    auto* owner = new wcltest::TESTFORM(nullptr);
    struct Case {
        int type;
        int answer;
        QVector<int> buttons;
    };
    const Case cases[] = {{0, BoxOk, {BoxOk}},
                          {16, BoxOk, {BoxOk}},
                          {36, BoxYes, {BoxYes, BoxNo}},
                          {36, BoxNo, {BoxYes, BoxNo}}};
    for (const Case& c : cases) {
        ui.boxAnswer = c.answer;
        TEXTBOX box(owner, "Contents copied to the Clipboard.", " ", c.type);
        EXPECT_EQ(box.SHOW(), c.answer);
        ASSERT_FALSE(ui.boxes.isEmpty());
        EXPECT_EQ(ui.boxes.last().owner, owner);
        EXPECT_EQ(ui.boxes.last().title, "Contents copied to the Clipboard.");
        EXPECT_EQ(ui.boxes.last().text, " ");
        EXPECT_EQ(ui.boxes.last().type, c.type);
        EXPECT_EQ(ui.boxes.last().buttons, c.buttons);
    }
    delete owner;
}

TEST(Windows, SaveAsGivesThePathOrEmptyWhenCancelled) {
    wcltest::ScriptedUi ui;
    for (const QString& answer : {QString("/tmp/out.txt"), QString()}) {
        ui.saveAsAnswer = answer;
        SAVEASDIALOG dialog(nullptr, "*.TXT");
        dialog.setCAPTION("Transfer out to a file");
        dialog.SHOW();
        EXPECT_EQ(dialog.FILENAME(), answer);
        EXPECT_EQ(ui.saveAs.last().initialName, "*.TXT");
        EXPECT_EQ(ui.saveAs.last().caption, "Transfer out to a file");
    }
}

TEST(Services, ClipboardTakesPlainTextWithCrLfLineEnds) {
    CLIPBOARD clipboard;
    clipboard.CLEAR();
    clipboard.INSERT("one\ntwo\r\nthree\rfour");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "one\r\ntwo\r\nthree\r\nfour");
}

TEST(Services, DatesHaveFourDigitYearsInTheLocaleOrder) {
    const QLocale saved;
    struct Case {
        QLocale::Language language;
        QLocale::Territory territory;
        const char* expected;
    };
    const Case cases[] = {{QLocale::English, QLocale::UnitedStates, "3/7/2026"},
                          {QLocale::German, QLocale::Germany, "07.03.2026"},
                          {QLocale::English, QLocale::UnitedKingdom, "07/03/2026"}};
    for (const Case& c : cases) {
        QLocale::setDefault(QLocale(c.language, c.territory));
        takeDateFormat();
        EXPECT_EQ(DATETEXT(QDate(2026, 3, 7)), c.expected);
    }
    QLocale::setDefault(saved);
    takeDateFormat();
}
