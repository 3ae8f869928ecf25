// Tests of the window class library: what a screen reader is told, read from Qt's accessibility
// tree in this process: the names the templates give, the roles of windows and controls, and
// the one object that reports the focus; and a window used with the keyboard alone.
#include "TestSupport.h"
#include "TestWindows.h"

#include "support/AccessibleTree.h"
#include "support/KeyboardChecks.h"
#include "wcl/ButtonControls.h"
#include "wcl/ListControls.h"
#include "wcl/Menu.h"
#include "wcl/OtherControls.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace corvanth::wcl;
using wcltest::settle;

namespace {

QAccessibleInterface* accessible(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    EXPECT_TRUE(iface) << object->objectName().toStdString();
    return iface;
}

QString nameOf(Window& w, const char* label) {
    QAccessibleInterface* iface = accessible(w.findControl(QString::fromLatin1(label))->asWidget());
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<none>");
}

// Closes the windows a test made, whatever it asserted.
struct Closing {
    QList<QPointer<Window>> windows;
    ~Closing() {
        for (const auto& w : windows) {
            if (w)
                w->DESTROY();
        }
        settle();
    }
};

} // namespace

TEST(Accessibility, ControlsAreNamedByTheirCaptionElseByWhatLabelsThemInTheTemplate) {
    Closing closing;
    auto* w = new wcltest::TESTMODELESS(nullptr, QStringLiteral("Names"));
    closing.windows.append(w);
    w->SHOW();
    settle();
    struct Case {
        const char* label;
        const char* name;
    };
    const Case cases[] = {
        {"OWN", "Own caption"},            // its own caption, without the mnemonic mark
        {"BEFORE", "Name:"},               // the fixed text just before it, to its left
        {"LEFTOF", "Left text"},           // the nearest fixed text to its left
        {"ABOVE", "Above text"},           // the fixed text above it
        {"FRAMED", "In a frame"},          // the group box around it
        {"DESCRIBED", "What it holds"},    // its description, before its tip
        {"TIPPED", "Only a tip"},          // its tool tip
        {"CLOSEBUTTON", "Press to close"}, // a button without a caption: the text to its right
        {"BELOW", "Below it"},             // nothing left or above: the text just below it
        {"NOTHING", "Names"},              // nothing labels it: the window's name
    };
    for (const Case& c : cases)
        EXPECT_EQ(nameOf(*w, c.label), QString::fromUtf8(c.name)) << c.label;
    // The description is the accessible description; the tool tip stands in for a missing one.
    EXPECT_EQ(accessible(w->findControl(QStringLiteral("DESCRIBED"))->asWidget())
                  ->text(QAccessible::Description),
              QStringLiteral("What it holds"));
    EXPECT_EQ(accessible(w->findControl(QStringLiteral("TIPPED"))->asWidget())
                  ->text(QAccessible::Description),
              QStringLiteral("Only a tip"));
    // A field that bears the window's name follows a new caption.
    w->setCAPTION(QStringLiteral("Renamed"));
    EXPECT_EQ(nameOf(*w, "NOTHING"), QStringLiteral("Renamed"));
    EXPECT_EQ(corvanth::support::checkAccessibleTree(*w), QStringList());
}

TEST(Accessibility, RadioButtonsSlidersAndReadOnlyTextsReportTheirKind) {
    Closing closing;
    auto* radios = new wcltest::TESTMODELESS(nullptr, QStringLiteral("RadioLines"));
    auto* names = new wcltest::TESTMODELESS(nullptr, QStringLiteral("Names"));
    closing.windows = {radios, names};
    radios->SHOW();
    names->SHOW();
    settle();
    auto* multi = radios->control<RADIOBUTTON>(QStringLiteral("RADIOBUTTON1"));
    auto* single = radios->control<RADIOBUTTON>(QStringLiteral("RADIOBUTTON2"));
    auto* group = radios->control<RADIOBUTTONGROUP>(QStringLiteral("RADIOBUTTONGROUP1"));
    group->ADDBUTTON(multi, 1);
    group->ADDBUTTON(single, 2);
    group->setVALUE(2);
    struct Case {
        QWidget* widget;
        QAccessible::Role role;
        const char* name;
        bool checked;
    };
    const Case cases[] = {
        {multi, QAccessible::RadioButton, "The citation referred to above", false},
        {single, QAccessible::RadioButton, "Two", true},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* iface = accessible(c.widget);
        ASSERT_TRUE(iface);
        EXPECT_EQ(iface->role(), c.role) << c.name;
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_TRUE(iface->state().checkable) << c.name;
        EXPECT_EQ(bool(iface->state().checked), c.checked) << c.name;
        // The multi-line caption is the button's name, not an object of its own.
        EXPECT_EQ(iface->childCount(), 0) << c.name;
    }
    // Pressing through the screen reader presses the button.
    QAccessibleInterface* multiIface = accessible(multi);
    ASSERT_TRUE(multiIface->actionInterface());
    multiIface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(multi->isChecked());
    EXPECT_FALSE(single->isChecked());

    EXPECT_EQ(accessible(names->findControl(QStringLiteral("FRAMED"))->asWidget())->role(),
              QAccessible::Slider);
    QAccessibleInterface* readOnly =
        accessible(names->findControl(QStringLiteral("DESCRIBED"))->asWidget());
    EXPECT_EQ(readOnly->role(), QAccessible::EditableText);
    EXPECT_TRUE(readOnly->state().readOnly);
    // Lists and combo boxes report their entries.
    auto* list = names->control<LISTBOX>(QStringLiteral("LEFTOF"));
    list->FILLUSING(QStringList{QStringLiteral("alpha"), QStringLiteral("beta")});
    auto* combo = names->control<COMBOBOX>(QStringLiteral("ABOVE"));
    combo->FILLUSING(
        QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    QStringList listed;
    QAccessibleInterface* listIface = accessible(list);
    for (int i = 0; i < listIface->childCount(); ++i)
        listed.append(listIface->child(i)->text(QAccessible::Name));
    EXPECT_EQ(listed, QStringList({QStringLiteral("alpha"), QStringLiteral("beta")}));
    QAccessibleInterface* comboIface = accessible(combo);
    ASSERT_GT(comboIface->childCount(), 0);
    QAccessibleInterface* dropped = comboIface->child(0);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->childCount(), 3);
    EXPECT_EQ(corvanth::support::checkAccessibleTree(*radios), QStringList());
}

TEST(Accessibility, WindowsAreFramesOrDialogsNamedByTheirCaptionPagesByTheirTab) {
    Closing closing;
    wcltest::TESTSHELL shell;
    shell.SHOW();
    auto* own = new wcltest::TESTFORM(nullptr);
    auto* child = new wcltest::TESTFORM(&shell);
    auto* modeless = new wcltest::TESTMODELESS(own);
    auto* dialog = new wcltest::TESTDIALOG(own, false);
    auto* workspace = new wcltest::TESTFORM(nullptr, QStringLiteral("Workspace"));
    auto* page = new wcltest::TESTPAGE(workspace);
    workspace->control<TABCONTROL>(QStringLiteral("TABCONTROL1"))
        ->APPENDTAB(QStringLiteral("PAGE1"), QStringLiteral("F&ocused"), page);
    auto* captionless = new wcltest::TESTMODELESS(own, QStringLiteral("RadioLines"));
    closing.windows = {own, child, modeless, dialog, workspace, captionless};
    for (Window* w : closing.windows)
        w->SHOW();
    child->setCAPTION(QStringLiteral("An MDI child"));
    settle();
    struct Case {
        Window* window;
        QAccessible::Role role;
        const char* name;
    };
    const Case cases[] = {
        {own, QAccessible::Window, "Test form"},
        {child, QAccessible::Window, "An MDI child"},
        {modeless, QAccessible::Dialog, "Small dialog"},
        {dialog, QAccessible::Dialog, "Small dialog"},
        {page, QAccessible::Pane, "Focused"},
        {captionless, QAccessible::Dialog, "Radio Lines"},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* iface = accessible(c.window);
        ASSERT_TRUE(iface);
        EXPECT_EQ(iface->role(), c.role) << c.name;
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(c.name));
    }
    // The MDI frame around the child is named like it.
    QAccessibleInterface* frame = accessible(child->frame());
    EXPECT_EQ(frame->text(QAccessible::Name), QStringLiteral("An MDI child"));
}

TEST(Accessibility, OnlyTheFocusedTabBarsCurrentTabReportsTheFocus) {
    // Two workspaces with two pages each; the focus is on the front one's tab bar.
    Closing closing;
    QList<QTabBar*> bars;
    for (int i = 0; i < 2; ++i) {
        auto* workspace = new wcltest::TESTFORM(nullptr, QStringLiteral("Workspace"));
        auto* tabs = workspace->control<TABCONTROL>(QStringLiteral("TABCONTROL1"));
        tabs->APPENDTAB(QStringLiteral("PAGE1"), QStringLiteral("F&ocused"),
                        new wcltest::TESTPAGE(workspace));
        tabs->APPENDTAB(QStringLiteral("PAGE2"), QStringLiteral("F&uzzy"),
                        new wcltest::TESTPAGE(workspace));
        closing.windows.append(workspace);
        workspace->SHOW();
        bars.append(tabs->tabBar());
    }
    settle();
    closing.windows.last()->activateWindow();
    bars.last()->setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), bars.last());
    EXPECT_EQ(corvanth::support::focusReporters(),
              QStringList({QStringLiteral("page tab \"Focused\"")}));
    // Moving on with the arrow key moves the one report to the next tab.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    settle();
    EXPECT_EQ(corvanth::support::focusReporters(),
              QStringList({QStringLiteral("page tab \"Fuzzy\"")}));
    QAccessibleInterface* bar = accessible(bars.last());
    ASSERT_TRUE(bar->focusChild());
    EXPECT_EQ(bar->focusChild()->text(QAccessible::Name), QStringLiteral("Fuzzy"));
    EXPECT_EQ(bar->childCount(), 2);
}

TEST(Keyboard, EveryRadioButtonOfAGroupIsATabStopAndTheArrowsMoveThePress) {
    Closing closing;
    auto* w = new wcltest::TESTMODELESS(nullptr, QStringLiteral("Keys"));
    closing.windows.append(w);
    auto* group = w->control<RADIOBUTTONGROUP>(QStringLiteral("GROUP1"));
    int value = 0;
    for (const char* label : {"FIRST", "SECOND", "THIRD"})
        group->ADDBUTTON(w->control<RADIOBUTTON>(QString::fromLatin1(label)), ++value);
    group->setVALUE(2);
    w->SHOW();
    w->activateWindow();
    settle();
    w->findControl(QStringLiteral("FIRST"))->SETFOCUS();
    settle();
    // Tab goes round the tab stops in the template's order, each radio button included.
    EXPECT_EQ(corvanth::support::tabCycle(*w),
              QStringList({"SECOND", "THIRD", "EDIT", "CLOSEBUTTON", "FIRST"}));
    EXPECT_EQ(corvanth::support::checkTabOrder(*w), QStringList());
    // The arrows move to the next or previous button of the group and press it, round the end.
    struct Step {
        int key;
        const char* focused;
        int value;
    };
    w->findControl(QStringLiteral("SECOND"))->SETFOCUS();
    settle();
    const Step steps[] = {
        {Qt::Key_Down, "THIRD", 3},
        {Qt::Key_Down, "FIRST", 1},
        {Qt::Key_Up, "THIRD", 3},
        {Qt::Key_Space, "THIRD", 3}, // the pressed button stays pressed
    };
    for (const Step& s : steps) {
        corvanth::support::keyWithFocus(s.key);
        EXPECT_EQ(corvanth::support::focusedControl(*w), QString::fromLatin1(s.focused));
        EXPECT_EQ(group->VALUE(), s.value) << s.focused;
        int pressed = 0;
        for (RADIOBUTTON* b : group->BUTTONS())
            pressed += b->isChecked();
        EXPECT_EQ(pressed, 1);
    }
    // The mnemonic of a button's caption reaches it from anywhere in the window.
    w->findControl(QStringLiteral("EDIT"))->SETFOCUS();
    settle();
    corvanth::support::keyWithFocus(Qt::Key_F, Qt::AltModifier);
    // The button shows itself pressed a moment before it is.
    for (int waited = 0; group->VALUE() != 1 && waited < 1000; waited += 20)
        QTest::qWait(20);
    EXPECT_EQ(group->VALUE(), 1);
    EXPECT_EQ(corvanth::support::focusedControl(*w), QStringLiteral("FIRST"));
    // Enter in the edit is the default button's: the window closes.
    w->findControl(QStringLiteral("EDIT"))->SETFOCUS();
    settle();
    const QPointer<Window> window(w); // a closed modeless window may be gone at once
    corvanth::support::keyWithFocus(Qt::Key_Return);
    EXPECT_TRUE(!window || window->isClosed());
}

TEST(Keyboard, AClosingWindowHandsTheKeyboardBackToItsOwner) {
    Closing closing;
    auto* form = new wcltest::TESTFORM(nullptr);
    closing.windows.append(form);
    form->SHOW();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form; }, 1000));
    form->findControl(QStringLiteral("LISTBOX1"))->SETFOCUS();
    // Closed by Esc, by its button and by the program, a dialog gives the keyboard back.
    const std::function<void(Window&)> closings[] = {
        [](Window&) { corvanth::support::keyWithFocus(Qt::Key_Escape); },
        [](Window&) { corvanth::support::keyWithFocus(Qt::Key_C, Qt::AltModifier); },
        [](Window& w) { w.ENDWINDOW(); },
    };
    int n = 0;
    for (const auto& close : closings) {
        SCOPED_TRACE(++n);
        QPointer<Window> dialog = new wcltest::TESTMODELESS(form);
        dialog->SHOW();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }, 1000));
        close(*dialog);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog || dialog->isClosed(); }, 1000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form; }, 1000));
        EXPECT_EQ(corvanth::support::focusedControl(*form), QStringLiteral("LISTBOX1"));
    }
}

TEST(Keyboard, F6MovesTheFocusBetweenTheToolAreaAndTheForm) {
    Closing closing;
    auto* form = new wcltest::TESTFORM(nullptr);
    closing.windows.append(form);
    auto menu = std::make_unique<MENU>();
    auto tools = std::make_unique<TOOLBAR>(1);
    tools->APPENDITEM(1, 100, QStringLiteral("A tool"));
    auto* field = new QLineEdit;
    tools->widget()->addWidget(field);
    menu->setTOOLBAR(std::move(tools));
    form->setMENU(std::move(menu));
    form->SHOW();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->findControl(QStringLiteral("OKBUTTON"))->SETFOCUS();
    settle();
    corvanth::support::keyWithFocus(Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), field);
    corvanth::support::keyWithFocus(Qt::Key_F6);
    // Back in the form, on its first control that takes the focus.
    EXPECT_EQ(corvanth::support::focusedControl(*form), QStringLiteral("LISTBOX1"));
    corvanth::support::keyWithFocus(Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), field);
}
