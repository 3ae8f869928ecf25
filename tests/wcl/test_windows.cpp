// Tests of the window class library: window kinds, showing, closing, owners, the repaint
// hand-over, message boxes and Save As through the hook, Enter and the default button.
#include "TestSupport.h"
#include "TestWindows.h"

#include "wcl/ButtonControls.h"
#include "wcl/ListControls.h"
#include "wcl/OtherControls.h"
#include "wcl/Services.h"

#include "wcl/ControlRegistry.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <iterator>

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

// A form owned by `formOwner`, a dialog it owns with the successor that the dialog opened with
// itself as owner, and a second dialog the form owns; all shown.
struct OwnedDialogs {
    explicit OwnedDialogs(Window* formOwner) {
        form = new wcltest::TESTFORM(formOwner);
        companion = new wcltest::TESTMODELESS(form);
        successor = new wcltest::TESTMODELESS(companion);
        formOwned = new wcltest::TESTMODELESS(form);
        for (Window* w : {static_cast<Window*>(form.data()), companion.data(), successor.data(),
                          formOwned.data()})
            w->SHOW();
    }
    QPointer<wcltest::TESTFORM> form;
    QPointer<Window> companion, successor, formOwned;
};

TEST(Windows, DialogOwnedWindowsOutliveTheirOwnerFormOwnedOnesDoNot) {
    OwnedDialogs w(nullptr);
    EXPECT_EQ(w.successor->OWNER(), w.companion.data());
    w.companion->ENDWINDOW();
    settle();
    EXPECT_TRUE(w.companion.isNull());
    ASSERT_FALSE(w.successor.isNull());
    EXPECT_TRUE(w.successor->isVisible());
    EXPECT_EQ(w.successor->OWNER(), w.form.data());
    w.form->ENDWINDOW();
    settle();
    EXPECT_TRUE(w.form.isNull());
    EXPECT_TRUE(w.formOwned.isNull());
    EXPECT_TRUE(w.successor.isNull());
}

TEST(Windows, AWindowADialogHandedOnOutlivesEachLaterOwnerButTheTopOne) {
    QPointer<wcltest::TESTFORM> top = new wcltest::TESTFORM(nullptr);
    top->SHOW();
    OwnedDialogs w(top);
    w.companion->ENDWINDOW();
    settle();
    ASSERT_FALSE(w.successor.isNull());
    EXPECT_EQ(w.successor->OWNER(), w.form.data());
    w.form->ENDWINDOW();
    settle();
    EXPECT_TRUE(w.form.isNull());
    EXPECT_TRUE(w.formOwned.isNull()) << "a window the form owns closes with it";
    ASSERT_FALSE(w.successor.isNull()) << "the dialog's successor closed with the form";
    EXPECT_TRUE(w.successor->isVisible());
    EXPECT_EQ(w.successor->OWNER(), top.data());
    top->ENDWINDOW();
    settle();
    EXPECT_TRUE(w.successor.isNull()) << "the window without an owner closes every window";
}

TEST(Windows, ADialogsOwnTabPagesCloseWithItItsCompanionsPassToItsOwner) {
    QPointer<wcltest::TESTFORM> form = new wcltest::TESTFORM(nullptr);
    form->SHOW();
    QPointer<Window> dialog = new wcltest::TESTMODELESS(form, "Workspace");
    auto* tabs = dialog->control<TABCONTROL>("TABCONTROL1");
    QPointer<Window> shownPage = new wcltest::TESTPAGE(dialog);
    QPointer<Window> hiddenPage = new wcltest::TESTPAGE(dialog);
    tabs->APPENDTAB("PAGE1", "&One", shownPage);
    tabs->APPENDTAB("PAGE2", "&Two", hiddenPage);
    QPointer<Window> companion = new wcltest::TESTMODELESS(dialog);
    dialog->SHOW();
    companion->SHOW();
    ASSERT_TRUE(shownPage->isVisible());
    dialog->ENDWINDOW();
    settle();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(shownPage.isNull()) << "a tab page outlived its dialog";
    EXPECT_TRUE(hiddenPage.isNull()) << "a tab page outlived its dialog";
    ASSERT_FALSE(companion.isNull());
    EXPECT_TRUE(companion->isVisible());
    EXPECT_EQ(companion->OWNER(), form.data());
    for (QWidget* child : form->findChildren<QWidget*>())
        EXPECT_FALSE(qobject_cast<wcltest::TESTPAGE*>(child)) << "a page stayed inside the owner";
    form->ENDWINDOW();
    settle();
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
    EXPECT_EQ(tabs->PAGE("PAGE1"), first);
    workspace->SHOW();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(workspace));
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(first->isVisible());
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

TEST(Services, DatesHaveFourDigitYearsInTheLocaleOrderAndTheDayAsWideAsTheMonth) {
    const QLocale saved;
    constexpr std::size_t dayCount = 3;
    const QDate days[dayCount] = {QDate(2026, 3, 7), QDate(2027, 1, 3), QDate(2026, 12, 25)};
    struct Case {
        QLocale::Language language;
        QLocale::Territory territory;
        const char* expected[dayCount];
    };
    const Case cases[] = {
        // Month and day in one digit each where the locale gives one.
        {QLocale::English, QLocale::UnitedStates, {"3/7/2026", "1/3/2027", "12/25/2026"}},
        {QLocale::Finnish, QLocale::Finland, {"7.3.2026", "3.1.2027", "25.12.2026"}},
        {QLocale::Chinese, QLocale::China, {"2026/3/7", "2027/1/3", "2026/12/25"}},
        {QLocale::Korean, QLocale::SouthKorea, {"2026. 3. 7.", "2027. 1. 3.", "2026. 12. 25."}},
        // Two digits each.
        {QLocale::German, QLocale::Germany, {"07.03.2026", "03.01.2027", "25.12.2026"}},
        {QLocale::English, QLocale::UnitedKingdom, {"07/03/2026", "03/01/2027", "25/12/2026"}},
        {QLocale::Hungarian, QLocale::Hungary, {"2026. 03. 07.", "2027. 01. 03.", "2026. 12. 25."}},
        // A two-digit month beside a one-digit day: the day takes two as well.
        {QLocale::Polish, QLocale::Poland, {"07.03.2026", "03.01.2027", "25.12.2026"}},
        // The C locale's short form names the month: its number is taken, in two digits.
        {QLocale::C, QLocale::AnyTerritory, {"07 03 2026", "03 01 2027", "25 12 2026"}},
    };
    for (const Case& c : cases) {
        const QLocale locale(c.language, c.territory);
        QLocale::setDefault(locale);
        takeDateFormat();
        for (std::size_t i = 0; i < std::size(days); ++i)
            EXPECT_EQ(DATETEXT(days[i]), QString::fromUtf8(c.expected[i]))
                << locale.name().toStdString() << " "
                << days[i].toString(Qt::ISODate).toStdString();
    }
    QLocale::setDefault(saved);
    takeDateFormat();
}

namespace {
class FOCUSFORM : public wcltest::TESTFORM {
    WCL_METHODS(FOCUSFORM)
public:
    using TESTFORM::TESTFORM;
    QVariantList changes;
    void FOCUSCHANGE(const Event& e) { changes.append(e.arg(0)); }
};
WCL_METHOD_TABLE(FOCUSFORM, TESTFORM, WCL_METHOD(FOCUSCHANGE))

// The test form's controls in a modeless dialog.
class TESTMODELESSFORM : public DATADIALOG {
    WCL_METHODS(TESTMODELESSFORM)
public:
    explicit TESTMODELESSFORM(Window* owner) : DATADIALOG(owner) {
        INIT(wcltest::dataPath(QStringLiteral("TestForm.dlg")));
    }
    void OKBUTTON() {}
    void NEXTBUTTON() {}
};
WCL_METHOD_TABLE(TESTMODELESSFORM, DATADIALOG, WCL_METHOD(OKBUTTON), WCL_METHOD(NEXTBUTTON))
} // namespace

TEST(Windows, FocusChangeAndTheHintAreaFollowTheFocusedControl) {
    auto* shell = new wcltest::TESTSHELL;
    shell->setSTATUSBARON(true);
    shell->SHOW();
    auto* form = new FOCUSFORM(shell);
    form->SHOW();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell));
    form->findControl("LISTBOX1")->SETFOCUS();
    QTest::qWait(20);
    EXPECT_EQ(shell->STATUSBAROBJ()->HINT(), "Pick a term");
    EXPECT_EQ(form->changes, QVariantList{true});
    // Moving the focus within the window is no focus change of the window.
    form->findControl("OKBUTTON")->SETFOCUS();
    shell->mdiArea()->setFocus();
    QTest::qWait(20);
    EXPECT_EQ(form->changes, (QVariantList{true, false}));
    delete shell;
}

// A child window's frame menu shows the style's own icons, made once for every child.
TEST(Windows, ChildFramesShowTheStylesIconsMadeOnce) {
    auto* shell = new wcltest::TESTSHELL;
    shell->SHOW();
    const QStyle* style = QApplication::style();
    if (const auto* proxy = qobject_cast<const QProxyStyle*>(style))
        style = proxy->baseStyle();
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(style->name()));
    ASSERT_NE(plain, nullptr);
    auto frameIcons = [&] {
        auto* form = new FOCUSFORM(shell);
        form->SHOW();
        auto* frame = qobject_cast<QMdiSubWindow*>(form->frame());
        EXPECT_NE(frame, nullptr);
        QList<QIcon> icons;
        for (QAction* action : frame ? frame->systemMenu()->actions() : QList<QAction*>())
            if (!action->icon().isNull())
                icons << action->icon();
        return icons;
    };
    const QList<QIcon> first = frameIcons(), second = frameIcons();
    const QStyle::StandardPixmap expected[] = {
        QStyle::SP_TitleBarNormalButton, QStyle::SP_TitleBarMinButton, QStyle::SP_TitleBarMaxButton,
        QStyle::SP_TitleBarCloseButton};
    ASSERT_EQ(first.size(), std::size(expected));
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(first[i].pixmap(16).toImage(),
                  plain->standardIcon(expected[i]).pixmap(16).toImage())
            << i;
        EXPECT_EQ(second[i].cacheKey(), first[i].cacheKey()) << i;
    }
    delete shell;
}

TEST(Windows, AControlsHintGoesWhenItsWindowCloses) {
    auto* shell = new wcltest::TESTSHELL;
    shell->setSTATUSBARON(true);
    shell->SHOW();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell));
    STATUSBAR& status = *shell->STATUSBAROBJ();
    const QString hint = QStringLiteral("Pick a term");
    // Given by the focus, in a form window and in a dialog of the shell.
    for (const bool dialog : {false, true}) {
        QPointer<Window> w = dialog ? static_cast<Window*>(new TESTMODELESSFORM(shell))
                                    : static_cast<Window*>(new wcltest::TESTFORM(shell));
        w->SHOW();
        w->findControl("LISTBOX1")->SETFOCUS();
        QTest::qWait(20);
        ASSERT_EQ(status.HINT(), hint) << dialog;
        w->ENDWINDOW();
        settle();
        EXPECT_TRUE(status.HINT().isEmpty()) << dialog;
    }
    // Given by the mouse.
    {
        auto* form = new wcltest::TESTFORM(shell);
        form->SHOW();
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(form->findControl("LISTBOX1")->asWidget(), &enter);
        ASSERT_EQ(status.HINT(), hint);
        form->ENDWINDOW();
        settle();
        EXPECT_TRUE(status.HINT().isEmpty());
    }
    // Another window closing leaves the hint of a control that stays, and a menu item's.
    {
        auto* staying = new wcltest::TESTFORM(shell);
        auto* closing = new wcltest::TESTFORM(shell);
        closing->SHOW();
        staying->SHOW();
        // The closed dialog was the active window; nothing activates the shell again offscreen.
        shell->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shell));
        staying->findControl("LISTBOX1")->SETFOCUS();
        QTest::qWait(20);
        ASSERT_EQ(status.HINT(), hint);
        closing->ENDWINDOW();
        settle();
        EXPECT_EQ(status.HINT(), hint);
        status.SETHINT(QStringLiteral("Open a test window"));
        staying->ENDWINDOW();
        settle();
        EXPECT_EQ(status.HINT(), QStringLiteral("Open a test window"));
    }
    delete shell;
}

TEST(Windows, DialogsStayOverTheirOwnerAndFormCopyTakesTheSelection) {
    auto* form = new wcltest::TESTFORM(nullptr);
    form->SHOW();
    auto* dialog = new wcltest::TESTMODELESS(form);
    dialog->SHOW();
    EXPECT_TRUE(dialog->isWindow());
    EXPECT_EQ(dialog->parentWidget(), form); // the platform keeps it above its owner
    EXPECT_TRUE(dialog->windowFlags() & Qt::Dialog);
    dialog->setTOPMOST(true);
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(dialog->isVisible());
    dialog->ENABLESYSTEMMENU(false);
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowSystemMenuHint);
    auto* edit = static_cast<QLineEdit*>(form->findControl("SINGLELINEEDIT1")->asWidget());
    edit->setText("copy this part only");
    edit->setSelection(5, 4);
    form->activateWindow();
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->SEND("COPY");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "this");
    delete form;
}

// What a window asks the platform for: a title bar, with or without a caption, unless its
// template has no caption bar (then no frame at all); with the system menu a dialog's one box,
// its close box, and all three for any other window; without the system menu none of them.
// Each window names every part it wants (the customize hint), so that the platform adds none.
TEST(Windows, EveryWindowHasATitleBarUnlessItsTemplateHasNone) {
    enum Kind { Form, Modeless, Modal };
    enum Expect { TitleAndClose, TitleAndThree, BareTitle, NoFrame };
    struct Case {
        Kind kind;
        const char* caption;
        bool systemMenu;
        bool captionBar; // false: the template says "titlebar none"
        Expect expect;
    };
    const Case cases[] = {
        {Modal, "Small dialog", true, true, TitleAndClose},
        {Modal, "", true, true, TitleAndClose},
        {Modal, "Small dialog", false, true, BareTitle},
        {Modal, "", false, false, NoFrame},
        {Modeless, "Small dialog", true, true, TitleAndClose},
        {Modeless, "", false, true, BareTitle},
        {Modeless, "", false, false, NoFrame},
        {Form, "Small form", true, true, TitleAndThree},
        {Form, "", true, true, TitleAndThree},
        {Form, "", false, true, BareTitle},
        {Form, "Small form", true, false, NoFrame},
    };
    const char* kindNames[] = {"form", "modeless dialog", "modal dialog"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kindNames[c.kind]) + " \"" + c.caption + "\" " +
                     (c.systemMenu ? "with" : "without") + " system menu" +
                     (c.captionBar ? "" : ", template without caption bar"));
        Window* w = nullptr;
        if (c.kind == Form)
            w = new DATAWINDOW(nullptr);
        else if (c.kind == Modeless)
            w = new DATADIALOG(nullptr);
        else
            w = new DIALOGWINDOW(nullptr, true);
        DialogTemplate t = parseDialogTemplate(
            QStringLiteral("dialog Bare 80 40\n%1\n%2")
                .arg(*c.caption ? QStringLiteral("caption \"%1\"").arg(c.caption) : QString(),
                     c.captionBar ? QString() : QStringLiteral("titlebar none")),
            QStringLiteral("Bare"));
        w->INIT(t);
        if (!c.systemMenu)
            w->ENABLESYSTEMMENU(false);
        // The flags as the shown window hands them to the platform.
        Qt::WindowFlags flags;
        bool visible = false;
        wcltest::ScriptedUi ui;
        ui.modal = [&](Window& shown) {
            flags = shown.windowHandle()->flags();
            visible = shown.isVisible();
            shown.ENDDIALOG(0);
        };
        w->SHOW();
        if (c.kind != Modal) {
            ASSERT_NE(w->windowHandle(), nullptr);
            flags = w->windowHandle()->flags();
            visible = w->isVisible();
        }
        EXPECT_TRUE(visible);
        const bool titled = c.expect != NoFrame;
        const bool close = c.expect == TitleAndClose || c.expect == TitleAndThree;
        const bool three = c.expect == TitleAndThree;
        EXPECT_EQ(flags.testFlag(Qt::WindowTitleHint), titled);
        EXPECT_EQ(flags.testFlag(Qt::FramelessWindowHint), !titled);
        EXPECT_EQ(flags.testFlag(Qt::WindowSystemMenuHint), close);
        EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), close);
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), three);
        EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), three);
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
        EXPECT_EQ(w->CAPTION(), QString::fromLatin1(c.caption));
        if (!*c.caption && titled) {
            // An empty title would make the platform put the program's name on the title bar.
            const QString shown = w->frame()->windowTitle();
            EXPECT_FALSE(shown.isEmpty());
            EXPECT_TRUE(shown.trimmed().isEmpty()) << shown.toStdString();
        }
        if (c.kind != Modal)
            w->DESTROY();
        settle();
    }

    // A caption given to a shown window, or taken away, leaves its title bar and boxes.
    auto* w = new DATADIALOG(nullptr);
    w->INIT(DialogTemplate{.name = QStringLiteral("Bare"), .size = QSize(80, 40)});
    w->SHOW();
    w->setCAPTION(QStringLiteral("Later"));
    EXPECT_EQ(w->windowTitle(), "Later");
    w->setCAPTION(QString());
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(w->isVisible());
    w->DESTROY();

    // An MDI child keeps its frame's title bar; the system menu takes its boxes.
    auto* shell = new wcltest::TESTSHELL();
    shell->SHOW();
    auto* child = new DATAWINDOW(shell);
    child->INIT(DialogTemplate{.name = QStringLiteral("Bare"), .size = QSize(80, 40)});
    child->SHOW();
    ASSERT_NE(child->frame(), child);
    child->ENABLESYSTEMMENU(false);
    EXPECT_TRUE(child->frame()->windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(child->frame()->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    child->ENABLESYSTEMMENU(true);
    EXPECT_TRUE(child->frame()->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    shell->DESTROY();
    settle();
}

// A notice shown for real is at least as wide as its title, with room beside the title for the
// title bar's icon and boxes; a click on OK ends it.
TEST(Windows, ANoticeIsAtLeastAsWideAsItsTitle) {
    const UiHook previous = setUiHook({});
    const QString title = QStringLiteral("Contents copied to the Clipboard.");
    int width = 0;
    QTimer::singleShot(0, [&width] {
        QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        // Whatever happens below, the box does not stay open.
        QTimer::singleShot(5000, box, [box] { box->done(0); });
        width = box->width();
        QAbstractButton* ok = box->buttons().value(0);
        ASSERT_TRUE(ok);
        const QPoint at = ok->mapTo(box, ok->rect().center());
        QTest::mousePress(box->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(box->windowHandle(), Qt::LeftButton, {}, at);
    });
    EXPECT_EQ(TEXTBOX(nullptr, title, QStringLiteral(" "), 0).SHOW(), BoxOk);
    QFont bold = QApplication::font();
    bold.setBold(true);
    EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(title) + 60) << width;
    setUiHook(previous);
}

// A message box is a dialog like the others: it asks the platform for a title bar and a close
// box, and for no minimise or maximise box, whatever its buttons.
TEST(Windows, AMessageBoxAsksForATitleAndACloseBoxOnly) {
    const UiHook previous = setUiHook({});
    struct Case {
        int type;
        int lastButton;
    };
    for (const Case c : {Case{0, BoxOk}, Case{16, BoxOk}, Case{36, BoxNo}}) {
        SCOPED_TRACE(c.type);
        Qt::WindowFlags flags;
        QTimer::singleShot(0, [&flags] {
            QPointer<QMessageBox> box =
                qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            QTimer::singleShot(5000, box, [box] { box->done(0); });
            flags = box->windowHandle()->flags();
            QAbstractButton* last = box->buttons().value(box->buttons().size() - 1);
            ASSERT_TRUE(last);
            const QPoint at = last->mapTo(box, last->rect().center());
            QTest::mousePress(box->windowHandle(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(box->windowHandle(), Qt::LeftButton, {}, at);
        });
        EXPECT_EQ(TEXTBOX(nullptr, QStringLiteral("Notice"), QStringLiteral("Text"), c.type).SHOW(),
                  c.lastButton);
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)) << "nothing left to the platform";
    }
    setUiHook(previous);
}

TEST(Services, RegistryCheckOpensOnlyRegisteredControlClasses) {
    ControlRegistry::instance().add(
        "Test.Registered", [](const ControlContext&) { return std::unique_ptr<HostedControl>(); });
    struct Case {
        const char* key;
        bool opens;
    };
    const Case cases[] = {{"Software\\Classes\\Test.Registered", true},
                          {"Software\\Classes\\Shell.Explorer.Missing", false},
                          {"Software\\Classes\\", false},
                          {"Test.Registered", false},
                          {"Software\\Classes\\test.registered", false}};
    for (const Case& c : cases)
        EXPECT_EQ(ControlRegistry::instance().canOpenClassKey(c.key), c.opens) << c.key;
    ControlRegistry::instance().remove("Test.Registered");
    EXPECT_FALSE(ControlRegistry::instance().canOpenClassKey("Software\\Classes\\Test.Registered"));
}

TEST(Services, PauseWaitsOneSecondAndApplicationExecRunsPendingEvents) {
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    APPLICATIONEXEC(1);
    EXPECT_TRUE(ran);
    QElapsedTimer clock;
    clock.start();
    PAUSE(1);
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_LT(clock.elapsed(), 1500);
}

TEST(Windows, BottomUpPlacesBecomeTopDownRectangles) {
    QWidget canvas;
    canvas.resize(640, 600);
    struct Case {
        QPoint origin;
        QSize size;
        QRect expected;
    };
    // A window a third up a 600-pixel canvas, two thirds high: its top is 40 below the top.
    const Case cases[] = {{{40, 160}, {625, 400}, {40, 40, 625, 400}},
                          {{232, -122}, {280, 150}, {232, 572, 280, 150}}, // 28 above the bottom
                          {{602, 10}, {32, 32}, {602, 558, 32, 32}}};
    for (const Case& c : cases)
        EXPECT_EQ(bottomUpRect(&canvas, c.origin, c.size), c.expected);
}

namespace {
// The same window, built from Enter.dlg, in each window kind.
template <class Kind> class EnterWindow : public Kind {
public:
    template <class... Args> explicit EnterWindow(Args... args) : Kind(args...) {
        this->INIT(wcltest::dataPath(QStringLiteral("Enter.dlg")));
    }
    static const MethodTable& classMethods() {
        using WclSelf = EnterWindow;
        static const MethodTable table(
            "ENTERWINDOW", &Kind::classMethods(),
            {WCL_METHOD(OKBUTTON), WCL_METHOD(NEXTBUTTON), WCL_METHOD(DISPATCH)});
        return table;
    }
    const MethodTable& methodTable() const override { return classMethods(); }

    QStringList calls;
    void OKBUTTON() { calls.append(QStringLiteral("OKBUTTON")); }
    void NEXTBUTTON() { calls.append(QStringLiteral("NEXTBUTTON")); }
    long DISPATCH(const Event& e) {
        calls.append(QStringLiteral("DISPATCH %1").arg(e.message));
        return 0;
    }
};

struct EnterKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
};
const EnterKey kEnterKeys[] = {{Qt::Key_Return, Qt::NoModifier, "Return"},
                               {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"}};

// Presses both Enter keys on each control of the window and checks who got them.
template <class W> void checkEnterKeys(W& w) {
    const QString kind = QString::fromLatin1(w.Window::metaObject()->className());
    for (const EnterKey& k : kEnterKeys) {
        const QString where = kind + QStringLiteral(", ") + QLatin1String(k.name) + ", ";
        // Controls that leave Enter alone: the default button answers, wherever it lies.
        for (const char* label : {"SINGLELINEEDIT1", "LISTBOX1", "NEXTBUTTON", "OKBUTTON"}) {
            QWidget* target = w.findControl(QString::fromLatin1(label))->asWidget();
            target->setFocus();
            w.calls.clear();
            QTest::keyClick(target, k.key, k.modifiers);
            EXPECT_EQ(w.calls, QStringList{"OKBUTTON"}) << (where + label).toStdString();
        }
        // A multi-line edit keeps its Enter: a new line, no button.
        auto* edit = w.template control<QPlainTextEdit>(QStringLiteral("MULTILINEEDIT1"));
        edit->clear();
        edit->setFocus();
        w.calls.clear();
        QTest::keyClick(edit, k.key, k.modifiers);
        EXPECT_TRUE(w.calls.isEmpty()) << (where + "MULTILINEEDIT1").toStdString();
        EXPECT_EQ(edit->toPlainText(), QStringLiteral("\n")) << where.toStdString();
        // A combo box's Enter is its DISPATCH message only, list or edit field alike, and an
        // editable box that has the focus itself (reached with Tab) as much as its edit field.
        for (const char* label : {"COMBOBOX1", "COMBOBOX2"}) {
            auto* box = w.template control<COMBOBOX>(QString::fromLatin1(label));
            QWidget* edit = box->lineEdit() ? static_cast<QWidget*>(box->lineEdit()) : box;
            for (QWidget* target : {edit, static_cast<QWidget*>(box)}) {
                const std::string which =
                    (where + label + (target == box ? " itself" : "")).toStdString();
                target->setFocus(Qt::TabFocusReason);
                w.calls.clear();
                QTest::keyClick(target, k.key, k.modifiers);
                EXPECT_EQ(w.calls.count(QStringLiteral("DISPATCH %1").arg(COMBOBOX::WM_KEYDOWN)), 1)
                    << which;
                EXPECT_FALSE(w.calls.contains(QStringLiteral("OKBUTTON"))) << which;
            }
        }
    }
    // Enter with Ctrl is no dialog key; a disabled default button is clicked by nothing, and
    // Enter goes to no other button either.
    QWidget* line = w.findControl(QStringLiteral("SINGLELINEEDIT1"))->asWidget();
    line->setFocus();
    w.calls.clear();
    QTest::keyClick(line, Qt::Key_Return, Qt::ControlModifier);
    w.findControl(QStringLiteral("OKBUTTON"))->DISABLE();
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_TRUE(w.calls.isEmpty()) << kind.toStdString();
    w.findControl(QStringLiteral("OKBUTTON"))->ENABLE();
}
} // namespace

TEST(Windows, EnterClicksTheDefaultButtonUnlessTheFocusedControlTakesIt) {
    {
        auto* form = new EnterWindow<DATAWINDOW>(nullptr);
        form->SHOW();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        checkEnterKeys(*form);
        form->DESTROY();
    }
    {
        auto* dialog = new EnterWindow<DATADIALOG>(nullptr);
        dialog->SHOW();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        checkEnterKeys(*dialog);
        dialog->DESTROY();
    }
    {
        // A modal dialog: the keys are pressed while SHOW waits.
        wcltest::ScriptedUi ui;
        bool checked = false;
        auto* dialog = new EnterWindow<DIALOGWINDOW>(nullptr, true);
        ui.modal = [&](Window&) {
            checkEnterKeys(*dialog);
            checked = true;
            dialog->ENDDIALOG(0);
        };
        dialog->SHOW();
        EXPECT_TRUE(checked);
    }
    settle();
}

namespace {
// A window of each kind on the Escape or Lone template, counting its button clicks.
template <class Kind> class EscapeWindow : public Kind {
public:
    template <class... Args>
    explicit EscapeWindow(const char* templ, Args... args) : Kind(args...) {
        this->INIT(wcltest::dataPath(QString::fromLatin1(templ) + QStringLiteral(".dlg")));
    }
    static const MethodTable& classMethods() {
        using WclSelf = EscapeWindow;
        static const MethodTable table(
            "ESCAPEWINDOW", &Kind::classMethods(),
            {WCL_METHOD(OKBUTTON), WCL_METHOD(CANCELBUTTON), WCL_METHOD(ONLYBUTTON)});
        return table;
    }
    const MethodTable& methodTable() const override { return classMethods(); }

    QStringList calls;
    void OKBUTTON() { calls.append(QStringLiteral("OKBUTTON")); }
    void CANCELBUTTON() { calls.append(QStringLiteral("CANCELBUTTON")); }
    void ONLYBUTTON() { calls.append(QStringLiteral("ONLYBUTTON")); }
};

struct EscapeResult {
    QStringList calls;
    bool closed;
};

// Shows the window, presses Esc in its line edit and tells what came of it.
template <class W> EscapeResult pressEscape(W* w, bool systemMenu = true) {
    w->ENABLESYSTEMMENU(systemMenu);
    w->SHOW();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    QPointer<Window> alive(w);
    QWidget* line = w->findControl(QStringLiteral("SINGLELINEEDIT1"))->asWidget();
    line->setFocus();
    QTest::keyClick(line, Qt::Key_Escape);
    EscapeResult result{w->calls, w->isClosed()};
    settle();
    if (alive)
        alive->DESTROY();
    settle();
    return result;
}
} // namespace

TEST(Windows, EscInADialogIsItsCancelButtonElseItClosesIt) {
    // A dialog's Esc clicks its Cancel button and nothing else.
    EscapeResult r = pressEscape(new EscapeWindow<DATADIALOG>("Escape", nullptr));
    EXPECT_EQ(r.calls, QStringList{"CANCELBUTTON"});
    EXPECT_FALSE(r.closed) << "the Cancel method decides whether the window closes";
    // Without a Cancel button the dialog closes.
    r = pressEscape(new EscapeWindow<DATADIALOG>("Lone", nullptr));
    EXPECT_TRUE(r.calls.isEmpty());
    EXPECT_TRUE(r.closed);
    // Without a close box its one button is the way out.
    r = pressEscape(new EscapeWindow<DATADIALOG>("Lone", nullptr), false);
    EXPECT_EQ(r.calls, QStringList{"ONLYBUTTON"});
    EXPECT_FALSE(r.closed);
    // A form window is no dialog: Esc does nothing there.
    r = pressEscape(new EscapeWindow<DATAWINDOW>("Lone", nullptr));
    EXPECT_TRUE(r.calls.isEmpty());
    EXPECT_FALSE(r.closed);
    // A modal dialog ends, its SHOW returning, when Esc finds no Cancel button.
    {
        wcltest::ScriptedUi ui;
        bool pressed = false;
        ui.modal = [&](Window& w) {
            QWidget* line = w.findControl(QStringLiteral("SINGLELINEEDIT1"))->asWidget();
            line->setFocus();
            QTest::keyClick(line, Qt::Key_Escape);
            pressed = w.isClosed();
        };
        auto* dialog = new EscapeWindow<DIALOGWINDOW>("Lone", nullptr, true);
        dialog->SHOW();
        EXPECT_TRUE(pressed);
    }
    // Its Cancel button is clicked.
    {
        wcltest::ScriptedUi ui;
        QStringList calls;
        ui.modal = [&](Window& w) {
            auto& dialog = dynamic_cast<EscapeWindow<DIALOGWINDOW>&>(w);
            QWidget* line = w.findControl(QStringLiteral("SINGLELINEEDIT1"))->asWidget();
            line->setFocus();
            QTest::keyClick(line, Qt::Key_Escape);
            calls = dialog.calls;
        };
        auto* dialog = new EscapeWindow<DIALOGWINDOW>("Escape", nullptr, true);
        dialog->SHOW();
        EXPECT_EQ(calls, QStringList{"CANCELBUTTON"});
    }
    settle();
}
