// The view pages and the skip-to windows, driven through the window library: the twin
// templates, the member shown as rich text, navigation on the real buttons for the view sizes
// that matter, the skip-to choice and RelataEmpty applied on the next repaint, the sorted
// metaphor box, the clipboard, and the page buttons opening their windows by class name.
#include "ViewSizeCases.h"
#include "WindowTestSupport.h"

#include "app/WindowSupport.h"
#include "views/SkipToWindow.h"
#include "views/WorkspaceWindow.h"
#include "wcl/ButtonControls.h"
#include "wcl/ListControls.h"
#include "wcl/OtherControls.h"
#include "wcl/TextControls.h"
#include "wcl/WindowClasses.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace {

using namespace corvanth;
using namespace corvanth::views;
using namespace corvanth::views::test;
using namespace corvanth::views::wintest;

// The Focused page is the first tab and the Fuzzy page the second. The tests also use these names
// as trace texts.
const char* pageName(Family f) {
    return f == Family::Focused ? "ALTTABCONTROL1_PAGE1" : "ALTTABCONTROL1_PAGE2";
}

// A probe whose view of `family` has n members (elements 101 on) and whose other view is
// empty, opened as a workspace in front with that family's tab selected.
struct OneView {
    // The order matters: the records are complete before the tables are opened, the window fixture
    // comes next, and the probe is selected before the workspace that reads it is built. With n =
    // 0 both views are empty.
    OneView(Family family, int n, const std::function<void(FixtureKb&)>& more = {}) {
        const std::vector<int> members = numbers(101, n);
        kb.term("word (qualifier)", 1, 10, 20);
        kb.morvel(family == Family::Focused ? 10 : 20, members);
        // The other family's key gets a record without members, so whatever the page under test
        // shows can come only from its own key.
        kb.morvel(family == Family::Focused ? 20 : 10, {});
        addMembers(kb, members);
        // The hook runs after the default elements are added and before the tables open, so a test
        // can replace the texts of a member or add further records.
        if (more)
            more(kb);
        kb.open();
        ui.emplace();
        selectProbe("word (qualifier)", 10, 20);
        workspace = new PROBEYIELDALT(app::state().shell);
        workspace->SHOW();
        // Selecting the tab puts the wanted page in front, as a user would have it before pressing
        // its buttons.
        workspace->tabs()->SELECTTAB(QString::fromLatin1(pageName(family)));
        settle();
        page = family == Family::Focused ? workspace->focusedPage() : workspace->fuzzyPage();
    }
    // Declared before the window fixture and so destroyed after it: the windows go first, while
    // the tables they read still exist.
    FixtureKb kb;
    // Optional because it can only be built in the constructor's body, once the knowledge base is
    // open.
    std::optional<WindowFixture> ui;
    PROBEYIELDALT* workspace = nullptr;
    // Points to one of the two pages of the workspace and is not owned here, so it is valid only
    // as long as the workspace is open.
    ViewPageWindow* page = nullptr;
};

// First, Previous, Next, Last, Skip-to as the real buttons show them: "FPNLS", '-' disabled.
std::string navigation(wcl::Window& page) {
    // The letters keep their places, so a string reads as a picture of the button row: "--NLS" on
    // the first of several members, "FPNLS" in the middle and "FP--S" on the last.
    std::string s;
    const std::pair<const char*, char> buttons[] = {{"BUTTON_FIRST", 'F'},
                                                    {"BUTTON_PREVIOUS", 'P'},
                                                    {"BUTTON_NEXT", 'N'},
                                                    {"BUTTON_LAST", 'L'},
                                                    {"SKIPTOBUTTON", 'S'}};
    for (const auto& [label, letter] : buttons)
        s += enabled(page, QString::fromLatin1(label)) ? letter : '-';
    return s;
}

// The position field has the same label on both pages though its number differs, 102 and 115, so
// looking it up by label works for either family.
QString position(wcl::Window& page) {
    return text(page, QStringLiteral("SINGLELINEEDIT2"));
}

// Turns the word of a step into a button label: "next" gives "BUTTON_NEXT".
QString buttonOf(const std::string& press) {
    return QStringLiteral("BUTTON_") + QString::fromStdString(press).toUpper();
}

class PageSizes : public testing::TestWithParam<std::tuple<Family, SizeCase>> {};

// Every step is checked against the real controls and against the published state, so a page that
// moved without updating either would fail. The steps build on one another, each starting from the
// member the last one reached.
TEST_P(PageSizes, TheRealButtonsFollowThePositionRule) {
    const auto& [family, c] = GetParam();
    OneView v(family, c.n);
    ViewPageWindow& page = *v.page;
    EXPECT_EQ(navigation(page), c.atSetup);
    EXPECT_EQ(position(page), c.n > 0 ? QStringLiteral("Member 1 of %1").arg(c.n) : " ");
    for (const Step& s : c.steps) {
        SCOPED_TRACE(std::string(s.press) + " to " + std::to_string(s.member));
        // The result is kept because the expected member and buttons hold whether or not the press
        // took place, while the move of the focus is checked only after a real press.
        const bool pressed = click(page, buttonOf(s.press));
        EXPECT_EQ(navigation(page), s.buttons);
        EXPECT_EQ(position(page), QStringLiteral("Member %1 of %2").arg(s.member).arg(c.n));
        // Members count from 1 and their elements from 101, so member 3 must show "Citation 103".
        EXPECT_EQ(page.citationField()->toPlainText(),
                  QStringLiteral("Citation %1").arg(100 + s.member));
        EXPECT_EQ(page.sourceField()->toPlainText(),
                  QStringLiteral("Source %1").arg(100 + s.member));
        // No metaphor has been picked from the box, so the button has nothing to open.
        EXPECT_FALSE(enabled(page, QStringLiteral("METAPHORBUTTON")));
        if (pressed) {
            EXPECT_TRUE(page.metaphorBox()->hasFocus()) << "the focus goes to the metaphor box";
        }
        const auto f = app::index(family);
        // The first index is the family and the second the view slot, here the first one. The
        // member is stored counting from 1, as in the position text.
        EXPECT_EQ(app::state().viewSlots[f][0].currentMember, s.member) << "published";
    }
}

// Runs every size case once for each family, so both pages must follow the same rule.
INSTANTIATE_TEST_SUITE_P(Views, PageSizes,
                         testing::Combine(testing::Values(Family::Focused, Family::Fuzzy),
                                          testing::ValuesIn(viewSizeCases())),
                         [](const auto& info) {
                             // The family comes first in the name, which keeps the same size case
                             // apart in the two families.
                             return std::string(std::get<0>(info.param) == Family::Focused
                                                    ? "Focused"
                                                    : "Fuzzy") +
                                    sizeCaseName(std::get<1>(info.param));
                         });

TEST(Pages, AnEmptyViewShowsItsTextAndOffersNothing) {
    const std::pair<Family, const char*> cases[] = {
        {Family::Focused, "No citations available for the Focused View.  Select the Fuzzy View."},
        {Family::Fuzzy, "No citations available for the Fuzzy View."}};
    for (const auto& [family, emptyText] : cases) {
        SCOPED_TRACE(pageName(family));
        // Built anew in each round, so the second family does not see windows or state left by the
        // first.
        OneView v(family, 0);
        ViewPageWindow& page = *v.page;
        EXPECT_EQ(page.citationField()->toPlainText(), emptyText);
        EXPECT_EQ(page.sourceField()->toPlainText(), " ");
        EXPECT_EQ(position(page), " ");
        for (const char* label :
             {"CLIPBOARDBUTTON", "SOWHATBUTTON", "TRANSFERBUTTON", "RELATABUTTON", "WHATELSEBUTTON",
              "BROWSERBUTTON", "METAPHORBUTTON", "BUTTON_FIRST", "BUTTON_PREVIOUS", "BUTTON_NEXT",
              "BUTTON_LAST", "SKIPTOBUTTON"})
            EXPECT_FALSE(enabled(page, QString::fromLatin1(label))) << label;
        // The metaphor box is the exception: with no member to show it stays enabled and is merely
        // empty, while all twelve buttons are disabled.
        EXPECT_TRUE(page.metaphorBox()->isEnabled());
        EXPECT_EQ(page.metaphorBox()->count(), 0);
    }
}

TEST(Pages, TheTwinTemplatesCarryTheirOwnNumbersAndTexts) {
    // One control as the two pages know it. Label, number or both may differ between them.
    struct Twin {
        const char* focusedLabel;
        int focusedId;
        const char* fuzzyLabel;
        int fuzzyId;
    };
    // A number means something only together with its page: 111 is the metaphor box on the Focused
    // page and the clipboard button on the Fuzzy one.
    const Twin controls[] = {
        {"RTFSOURCE", 100, "RTF_FUZZYSOURCE", 100},
        {"RTFCITATION", 101, "RTF_FUZZYCITATION", 101},
        {"SINGLELINEEDIT2", 102, "SINGLELINEEDIT2", 115},
        {"SINGLELINEEDIT1", 103, "SINGLELINEEDIT1", 102},
        {"COMBOBOXFOCUSED", 111, "COMBOBOXFUZZY", 103},
        {"METAPHORBUTTON", 108, "METAPHORBUTTON", 114},
        {"SOWHATBUTTON", 105, "SOWHATBUTTON", 112},
        {"CLIPBOARDBUTTON", 104, "CLIPBOARDBUTTON", 111},
        {"TRANSFERBUTTON", 106, "TRANSFERBUTTON", 110},
        {"RELATABUTTON", 107, "RELATABUTTON", 109},
        {"WHATELSEBUTTON", 109, "WHATELSEBUTTON", 108},
        {"BROWSERBUTTON", 117, "BROWSERBUTTON", 117},
        {"BUTTON_FIRST", 112, "BUTTON_FIRST", 104},
        {"BUTTON_PREVIOUS", 113, "BUTTON_PREVIOUS", 105},
        {"BUTTON_NEXT", 114, "BUTTON_NEXT", 106},
        {"BUTTON_LAST", 115, "BUTTON_LAST", 107},
        {"SKIPTOBUTTON", 116, "SKIPTOBUTTON", 116},
    };
    // One workspace holds both pages, so a single probe is enough. The Fuzzy view is empty here,
    // which does not matter for labels, numbers and tool tips.
    OneView v(Family::Focused, 2);
    ViewPageWindow& focused = *v.workspace->focusedPage();
    ViewPageWindow& fuzzy = *v.workspace->fuzzyPage();
    for (const Twin& c : controls) {
        SCOPED_TRACE(c.focusedLabel);
        // Looked up by number and then checked by name, which ties the two together on each page.
        wcl::Control* f = focused.findControl(c.focusedId);
        wcl::Control* z = fuzzy.findControl(c.fuzzyId);
        ASSERT_TRUE(f && z);
        EXPECT_EQ(f->NAME(), c.focusedLabel);
        EXPECT_EQ(z->NAME(), c.fuzzyLabel);
        EXPECT_EQ(f->asWidget()->toolTip().isEmpty(), false);
        // The title field is left out because its tool tips differ between the twins. They are
        // compared with their own texts below.
        if (QString::fromLatin1(c.focusedLabel) != "SINGLELINEEDIT1") {
            EXPECT_EQ(f->asWidget()->toolTip(), z->asWidget()->toolTip());
        }
    }
    // The differences the twins have.
    EXPECT_EQ(text(focused, QStringLiteral("SKIPTOBUTTON")), "S&kip to . . .");
    // Only the Focused page marks a letter of this button as its keyboard shortcut.
    EXPECT_EQ(text(fuzzy, QStringLiteral("SKIPTOBUTTON")), "Skip to . . .");
    EXPECT_EQ(focused.findControl(QStringLiteral("SINGLELINEEDIT1"))->asWidget()->toolTip(),
              "View of Trellides selected by your probe term");
    EXPECT_EQ(fuzzy.findControl(QStringLiteral("SINGLELINEEDIT1"))->asWidget()->toolTip(),
              "Trellides meeting the fuzzy criteria");
    // The title line keeps the qualifier of the term, with the name of the view in front.
    EXPECT_EQ(text(focused, QStringLiteral("SINGLELINEEDIT1")), "Focused view of word (qualifier)");
    EXPECT_EQ(text(fuzzy, QStringLiteral("SINGLELINEEDIT1")), "Fuzzy view of word (qualifier)");
    EXPECT_EQ(focused.metaphorBox()->palette().color(QPalette::Text), wcl::PREDEFINEDCOLOR(1));
    EXPECT_EQ(fuzzy.metaphorBox()->palette().color(QPalette::Base), wcl::PREDEFINEDCOLOR(7));
    EXPECT_TRUE(focused.CAPTION().isEmpty());
}

TEST(Pages, TheMemberIsShownAsFormattedRichText) {
    OneView v(Family::Focused, 1, [](FixtureKb& kb) {
        // Replaces the plain default citation of element 101, the only member, with one that
        // carries formatting.
        kb.element(101).citation("{\\rtf1\\ansi plain {\\b bold} {\\i slanted}}");
    });
    QTextCursor cursor(v.page->citationField()->document());
    EXPECT_EQ(v.page->citationField()->toPlainText(), "plain bold slanted");
    // The format read at a cursor is that of the character before it. In "plain bold slanted" the
    // bold word takes places 6 to 9, so position 8 reads the "o" at 7.
    cursor.setPosition(8); // inside "bold"
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    cursor.setPosition(3);
    EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold);
    // The last word starts at 11, so position 14 reads the "a" at 13.
    cursor.setPosition(14); // inside "slanted"
    EXPECT_TRUE(cursor.charFormat().fontItalic());
    EXPECT_TRUE(v.page->citationField()->isReadOnly());
}

// ---- Skip-to

SkipToWindow* openSkipTo(ViewPageWindow& page) {
    // The window is found by class name, which depends on the page's family. As the newest one is
    // returned, a second call with the first window still open gives the second window.
    EXPECT_TRUE(click(page, QStringLiteral("SKIPTOBUTTON")));
    settle();
    const QString name = page.page().family() == Family::Focused ? QStringLiteral("SKIPTOFOC")
                                                                 : QStringLiteral("SKIPTOFUZZ");
    return newestOpen<SkipToWindow>(name);
}

TEST(SkipTo, EntriesCarryTheirPadsAndNumbers) {
    // Seventeen members give entries with one digit and with two, which are padded differently.
    OneView v(Family::Focused, 17);
    SkipToWindow* w = openSkipTo(*v.page);
    ASSERT_NE(w, nullptr);
    // The owner is the workspace, not the page whose button was pressed.
    EXPECT_EQ(w->OWNER(), v.workspace);
    auto* list = w->control<wcl::LISTBOX>(QStringLiteral("LISTBOX1"));
    ASSERT_EQ(list->ITEMCOUNT(), 17);
    // The titles count from 0 and the list entries from 1, so entry 9 goes with title 8.
    const auto& titles = v.page->page().pageState().memberTitles;
    EXPECT_EQ(list->GETITEM(1), "   1  | " + QString::fromStdString(titles[0]));
    EXPECT_EQ(list->GETITEM(9), "   9  | " + QString::fromStdString(titles[8]));
    // A number below 10 has three blanks before it and a larger one has one. The part before the
    // title is thus 8 characters for entry 9 and 7 for entry 10.
    EXPECT_EQ(list->GETITEM(10), " 10  | " + QString::fromStdString(titles[9]));
    EXPECT_EQ(list->CURRENTITEMNO(), 0) << "nothing selected";
    EXPECT_TRUE(w->CAPTION().isEmpty());
    EXPECT_FALSE(w->frame()->windowFlags().testFlag(Qt::WindowSystemMenuHint));
    // The workspace's frame still has its system menu, which shows that the flag is taken away for
    // the skip-to window alone and not for both.
    EXPECT_TRUE(v.workspace->frame()->windowFlags().testFlag(Qt::WindowSystemMenuHint));
    EXPECT_EQ(list->palette().color(QPalette::Text), wcl::PREDEFINEDCOLOR(1));
}

// Its caption is empty, not its title bar: the window keeps a title bar with no text, by which
// it can be moved off the page, and without its system menu none of the three boxes.
TEST(SkipTo, TheWindowHasABareTitleBarWithoutText) {
    for (const Family family : {Family::Focused, Family::Fuzzy}) {
        SCOPED_TRACE(pageName(family));
        OneView v(family, 5);
        SkipToWindow* w = openSkipTo(*v.page);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        // The native window exists only once the frame has been created, and the flags below are
        // read from it, so a null handle has to end the test here.
        ASSERT_NE(w->frame()->windowHandle(), nullptr);
        const Qt::WindowFlags flags = w->frame()->windowHandle()->flags();
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint)) << "a title bar";
        EXPECT_FALSE(flags.testFlag(Qt::FramelessWindowHint));
        // Tested one by one so that a failure message names the box that was left on.
        for (const Qt::WindowType box :
             {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
              Qt::WindowMaximizeButtonHint})
            EXPECT_FALSE(flags.testFlag(box)) << box;
        EXPECT_TRUE(w->CAPTION().isEmpty());
        // Blanks are trimmed first, so a title made of blanks also passes as no text.
        EXPECT_TRUE(w->frame()->windowTitle().trimmed().isEmpty()) << "no text on the title bar";
        // Cancel still closes it.
        EXPECT_TRUE(click(*w, QStringLiteral("PUSHBUTTON1")));
        settle();
        // Both class names are asked for, which lets the check serve either family.
        EXPECT_TRUE(openWindows(QStringLiteral("SKIPTOFOC")).isEmpty() &&
                    openWindows(QStringLiteral("SKIPTOFUZZ")).isEmpty());
    }
}

TEST(SkipTo, AChoiceIsAppliedOnTheNextRepaintAndOnlyOnce) {
    for (const Family family : {Family::Focused, Family::Fuzzy}) {
        SCOPED_TRACE(pageName(family));
        OneView v(family, 17);
        ViewPageWindow& page = *v.page;
        const auto f = app::index(family);
        QPointer<SkipToWindow> w = openSkipTo(page);
        ASSERT_TRUE(w);
        // Picking an entry is enough: it records the choice and closes the window without any
        // further button.
        pick(*w, QStringLiteral("LISTBOX1"), 10);
        EXPECT_TRUE(w.isNull() || w->isClosed()) << "a choice closes the window";
        settle();
        // The pick itself does not move the page. The repaint that settle() lets through reads the
        // choice and shows member 10, which is element 110.
        EXPECT_EQ(position(page), "Member 10 of 17");
        EXPECT_EQ(page.citationField()->toPlainText(), "Citation 110");
        EXPECT_EQ(navigation(page), "FPNLS");
        // Zero stands for no choice, and the page puts it back after applying one.
        EXPECT_EQ(app::state().skipToChoice[f], 0);
        // Moving on and repainting again does not bring the choice back.
        click(page, buttonOf("next"));
        // If the choice had been kept, this repaint would take the page from member 11 back to 10.
        page.REPAINT();
        settle();
        EXPECT_EQ(position(page), "Member 11 of 17");

        // The ends of the view: choice 1 and choice n.
        pick(*openSkipTo(page), QStringLiteral("LISTBOX1"), 1);
        settle();
        // A choice has to set the buttons as a move by button does, so member 1 turns First and
        // Previous off.
        EXPECT_EQ(navigation(page), "--NLS");
        pick(*openSkipTo(page), QStringLiteral("LISTBOX1"), 17);
        settle();
        EXPECT_EQ(navigation(page), "FP--S");
    }
}

TEST(SkipTo, CancelKeepsTheMemberAndTwoWindowsEachMoveThePage) {
    OneView v(Family::Focused, 17);
    ViewPageWindow& page = *v.page;
    // Moves to member 2 first, so that a Cancel that wrongly returned to the start would be
    // noticed.
    click(page, QStringLiteral("BUTTON_NEXT"));
    QPointer<SkipToWindow> cancelled = openSkipTo(page);
    click(*cancelled, QStringLiteral("PUSHBUTTON1"));
    settle();
    EXPECT_TRUE(cancelled.isNull() || cancelled->isClosed());
    EXPECT_EQ(position(page), "Member 2 of 17");
    // Index 0 is the Focused family, and Cancel must leave no choice there for a later repaint.
    EXPECT_EQ(app::state().skipToChoice[0], 0);

    // Both windows are open at once, and neither is closed by a choice made in the other.
    QPointer<SkipToWindow> first = openSkipTo(page);
    QPointer<SkipToWindow> second = openSkipTo(page);
    ASSERT_NE(first, second);
    pick(*second, QStringLiteral("LISTBOX1"), 12);
    settle();
    EXPECT_EQ(position(page), "Member 12 of 17");
    // The older window still works after the newer one has moved the page: the choice 12 was used
    // up, so 5 is taken as a new one.
    pick(*first, QStringLiteral("LISTBOX1"), 5);
    settle();
    EXPECT_EQ(position(page), "Member 5 of 17");
}

TEST(SkipTo, AChoiceThePageCannotShowIsDropped) {
    OneView v(Family::Focused, 4);
    app::state().skipToChoice[0] = 9; // left by the skip-to window of a longer view
    // The choice 9 is beyond the 4 members, so the repaint must leave the page on member 1.
    v.page->REPAINT();
    settle();
    EXPECT_EQ(position(*v.page), "Member 1 of 4");
    // The choice is cleared although it was not applied. Otherwise it would be met again on every
    // later repaint.
    EXPECT_EQ(app::state().skipToChoice[0], 0);
}

// Gives the elements a related term whose Focused view would show something new.
void withRelata(FixtureKb& kb, const std::vector<int>& elements) {
    // Term 2 leads through key 30 to element 900, which is in none of the views under test, so
    // following the relation has something to show.
    kb.term("other", 2, 30, 0).morvel(30, {900});
    addMembers(kb, {900});
    for (const int e : elements)
        kb.element(e).relata({2});
}

// ---- Companion windows: stand-ins registered under the class names the pages open.

TEST(PageButtons, EachOpensItsFamilysWindowWithTheWorkspaceAsOwner) {
    // The class names are written out for each family because they follow no single pattern, as
    // "CONTEXTSMT" and "CONTEXTSMTFUZ" show.
    struct Case {
        const char* button;
        const char* focused;
        const char* fuzzy;
    };
    const Case cases[] = {
        {"SOWHATBUTTON", "SOWHATFOCUSED", "SOWHATFUZZY"},
        {"TRANSFERBUTTON", "TRANSFERFOCUSED", "TRANSFERFUZZY"},
        {"WHATELSEBUTTON", "WHATELSEFOCUSED1", "WHATELSEFUZZY1"},
        {"RELATABUTTON", "RELATAFOCUSED", "RELATAFUZZY"},
        {"BROWSERBUTTON", "CONTEXTSMT", "CONTEXTSMTFUZ"},
    };
    for (const Family family : {Family::Focused, Family::Fuzzy}) {
        // All five members get a related term, since the Relata button has to be enabled for its
        // turn in the loop.
        OneView v(family, 5, [](FixtureKb& kb) { withRelata(kb, numbers(101, 5)); });
        ViewPageWindow& page = *v.page;
        // Moves off the first member, so that the element handed over, 102, can be told from a
        // default or from the first one.
        click(page, QStringLiteral("BUTTON_NEXT"));
        const auto f = app::index(family);
        for (const Case& c : cases) {
            const QString name =
                QString::fromLatin1(family == Family::Focused ? c.focused : c.fuzzy);
            SCOPED_TRACE(name.toStdString());
            // Without the class the button opens nothing.
            const int ownedBefore = static_cast<int>(v.workspace->ownedWindows().size());
            EXPECT_TRUE(click(page, QString::fromLatin1(c.button)));
            settle();
            EXPECT_EQ(v.workspace->ownedWindows().size(), ownedBefore);
            // The pointer must be back to the default even for Relata, which makes it busy before
            // it opens its window.
            EXPECT_EQ(v.ui->shell().POINTERKIND(), wcl::POINTER_DEFAULT);

            // The Relata window puts the default pointer back once it is built.
            StandIns standIns({name}, [](STANDIN&) { app::shellPointer(wcl::POINTER_DEFAULT); });
            app::state().currentViewSlot[f] = 0;
            EXPECT_TRUE(click(page, QString::fromLatin1(c.button)));
            settle();
            ASSERT_EQ(standIns.opened.size(), 1u);
            EXPECT_EQ(standIns.opened[0].owner, v.workspace);
            EXPECT_EQ(standIns.opened[0].pointer, QString::fromLatin1(c.button) == "RELATABUTTON"
                                                      ? wcl::POINTER_BUSY
                                                      : wcl::POINTER_DEFAULT);
        }
        // What the buttons handed over.
        EXPECT_EQ(app::state().whatElseElement[f], 102);
        // What is handed over is the element number, 102, while the slot checked next holds the
        // position in the view, 2.
        EXPECT_EQ(app::state().relataElement[f], 102);
        EXPECT_EQ(app::state().viewSlots[f][0].currentMember, 2);
    }
}

// The six buttons in the page's group box, met as a person meets them: the mouse pressed and
// released on the window at each button's centre does the button's work, on both pages, and
// the mouse resting on a button shows its tool tip.
TEST(PageButtons, TheMouseReachesEveryButtonOfTheGroupBox) {
    struct Case {
        const char* button;
        const char* focused; // the window it opens; none: the clipboard's notice
        const char* fuzzy;
    };
    const Case cases[] = {
        {"SOWHATBUTTON", "SOWHATFOCUSED", "SOWHATFUZZY"},
        {"CLIPBOARDBUTTON", nullptr, nullptr},
        {"TRANSFERBUTTON", "TRANSFERFOCUSED", "TRANSFERFUZZY"},
        {"RELATABUTTON", "RELATAFOCUSED", "RELATAFUZZY"},
        {"WHATELSEBUTTON", "WHATELSEFOCUSED1", "WHATELSEFUZZY1"},
        {"BROWSERBUTTON", "CONTEXTSMT", "CONTEXTSMTFUZ"},
    };
    for (const Family family : {Family::Focused, Family::Fuzzy}) {
        SCOPED_TRACE(pageName(family));
        OneView v(family, 3, [](FixtureKb& kb) { withRelata(kb, numbers(101, 3)); });
        ViewPageWindow& page = *v.page;

        // The tool tip, while the shell is the active window.
        QWidget& soWhat = *page.findControl(QStringLiteral("SOWHATBUTTON"))->asWidget();
        v.ui->shell().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v.ui->shell()));
        mouseRestOn(soWhat);
        // A tool tip comes up only after a delay, so the test waits for it, for at most 5 seconds.
        EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 5000));
        EXPECT_EQ(QToolTip::text(), "Contextual observations on this citation");
        // Taken down so that it does not lie over the buttons that are clicked next.
        QToolTip::hideText();

        QStringList names;
        for (const Case& c : cases) {
            // The clipboard button opens no window, so there is no class name to register for it.
            if (c.focused)
                names.append(QString::fromLatin1(family == Family::Focused ? c.focused : c.fuzzy));
        }
        StandIns standIns(names, [](STANDIN&) { app::shellPointer(wcl::POINTER_DEFAULT); });
        for (const Case& c : cases) {
            SCOPED_TRACE(c.button);
            QWidget& button = *page.findControl(QString::fromLatin1(c.button))->asWidget();
            // A click on a disabled button would do nothing, and the failure would then look like
            // a mouse click that missed.
            ASSERT_TRUE(button.isEnabled());
            v.ui->boxes.clear();
            const std::size_t openedBefore = standIns.opened.size();
            // The click is aimed at a place in the window and not sent to the button directly, so
            // it fails if the group box or another control lies on top.
            mouseClickAt(button);
            settle();
            if (!c.focused) {
                ASSERT_EQ(v.ui->boxes.size(), 1);
                EXPECT_EQ(v.ui->boxes[0].title, "Contents copied to the Clipboard.");
                continue;
            }
            ASSERT_EQ(standIns.opened.size(), openedBefore + 1);
            EXPECT_EQ(standIns.opened.back().name,
                      QString::fromLatin1(family == Family::Focused ? c.focused : c.fuzzy));
        }
    }
}

TEST(PageButtons, ARelataWindowThatFindsNothingDisablesRelataForThatMember) {
    // All three members start with a related term, so a disabled button later on can only come
    // from the empty result.
    OneView v(Family::Focused, 3, [](FixtureKb& kb) { withRelata(kb, numbers(101, 3)); });
    ViewPageWindow& page = *v.page;
    // As the Relata window does when it finds nothing: raise RelataEmpty, put the default
    // pointer back and close at once.
    StandIns relata({QStringLiteral("RELATAFOCUSED")}, [](STANDIN& w) {
        app::state().relataEmpty = true;
        app::shellPointer(wcl::POINTER_DEFAULT);
        // The close waits for the event loop, so the window is fully opened before it ends. With
        // the window as context, the timer is dropped if the window is destroyed first.
        QTimer::singleShot(0, &w, [&w] { w.ENDWINDOW(); });
    });
    click(page, QStringLiteral("BUTTON_NEXT"));
    ASSERT_TRUE(enabled(page, QStringLiteral("RELATABUTTON")));
    click(page, QStringLiteral("RELATABUTTON"));
    settle();
    // The page has taken the flag and reset it on its repaint, so it cannot count against another
    // member.
    EXPECT_FALSE(app::state().relataEmpty);
    EXPECT_FALSE(enabled(page, QStringLiteral("RELATABUTTON")));
    // One flag for each member, counted from 0: the entry at 1 belongs to member 2, the one on
    // show when Relata was pressed.
    EXPECT_EQ(page.page().pageState().relataFlags, (std::vector<bool>{true, false, true}));
    click(page, QStringLiteral("BUTTON_NEXT"));
    EXPECT_TRUE(enabled(page, QStringLiteral("RELATABUTTON")));
    click(page, QStringLiteral("BUTTON_PREVIOUS"));
    EXPECT_FALSE(enabled(page, QStringLiteral("RELATABUTTON"))) << "remembered for the member";
    click(page, QStringLiteral("BUTTON_FIRST"));
    EXPECT_TRUE(enabled(page, QStringLiteral("RELATABUTTON")));
}

TEST(PageButtons, TheMetaphorBoxIsSortedAndAPickNamesItsOwnNumber) {
    OneView v(Family::Focused, 2, [](FixtureKb& kb) {
        // 9 "Anchor" sorts before 3 "Zephyr".
        kb.metaphor("Zephyr", 3).metaphor("Anchor", 9).metaphor("beacon", 5);
        // Elements 1 to 9 serve as the metaphor records: the number given with a metaphor's name
        // is the element whose citation and So What are read.
        for (const int m : numbers(1, 9))
            kb.element(m)
                .citation("Metaphor " + std::to_string(m))
                .soWhat("Why " + std::to_string(m));
        kb.element(9).source(900);
        kb.source(900, "Metaphor source");
        kb.element(3).source(333); // no such source
        // The numbers are neither in their own order nor in that of the names, so the box has to
        // sort for itself.
        kb.element(101).metaphors({3, 9, 5});
        kb.element(102).metaphors({3});
    });
    ViewPageWindow& page = *v.page;
    const QString box = QStringLiteral("COMBOBOXFOCUSED");
    // Sorted without regard to case. By character codes "beacon" would come last, after "Zephyr".
    EXPECT_EQ(comboEntries(page, box), (QStringList{"Anchor", "beacon", "Zephyr"}));
    EXPECT_EQ(page.metaphorBox()->CURRENTITEMNO(), 0) << "no entry selected";
    StandIns windows({QStringLiteral("METAPHORSFOCUSED")});

    pickInCombo(page, box, QStringLiteral("Anchor"));
    EXPECT_TRUE(enabled(page, QStringLiteral("METAPHORBUTTON")));
    // "Anchor" is the first entry of the sorted box but the second number in the member's list.
    // The number has to follow the name and not the place, or this would give 3.
    EXPECT_EQ(page.page().pageState().chosenMetaphor, 9);
    EXPECT_EQ(app::state().selectedMetaphor, 9);
    EXPECT_TRUE(windows.opened.empty()) << "a pick opens nothing";
    click(page, QStringLiteral("METAPHORBUTTON"));
    settle();
    ASSERT_EQ(windows.opened.size(), 1u);
    EXPECT_EQ(windows.opened[0].owner, v.workspace);
    using Texts = std::pair<std::string, std::string>;
    // Citation and source are handed over as a pair, index 0 being the Focused family.
    EXPECT_EQ(app::state().metaphorText[0],
              (std::vector<Texts>{{"Metaphor 9", "Metaphor source"}}));

    // Record 3's source is missing: nothing opens, but the So What is read.
    pickInCombo(page, box, QStringLiteral("Zephyr"));
    click(page, QStringLiteral("METAPHORBUTTON"));
    settle();
    // Still the one window from the pick before.
    EXPECT_EQ(windows.opened.size(), 1u);
    // The texts of "Anchor" must be gone, so that a failed lookup does not leave the previous
    // metaphor in place.
    EXPECT_TRUE(app::state().metaphorText[0].empty());
    EXPECT_EQ(app::state().metaphorSoWhat[0], "Why 3");

    // Member 2 has only metaphor 3, so the box is filled again on a move and the earlier pick is
    // forgotten.
    click(page, QStringLiteral("BUTTON_NEXT"));
    EXPECT_EQ(comboEntries(page, box), QStringList{"Zephyr"});
    EXPECT_FALSE(enabled(page, QStringLiteral("METAPHORBUTTON"))) << "disabled after a move";
}

TEST(PageButtons, TheClipboardGetsThePlainMemberAndTheNoticeFollows) {
    OneView v(Family::Fuzzy, 2, [](FixtureKb& kb) {
        // Neither text is a complete rich text document: the citation has no header, and the
        // source below ends in a brace that was never opened. Both must still come out as plain
        // text.
        kb.element(102).citation("{\\b Bold} start\\par next line");
        kb.source(1102, " \\plain\\f0\\fs16\\i Title}");
    });
    ViewPageWindow& page = *v.page;
    click(page, QStringLiteral("BUTTON_NEXT"));
    v.ui->boxes.clear();
    // Known old contents, so the check below cannot pass on text left over from an earlier copy.
    QApplication::clipboard()->setText(QStringLiteral("old"));
    click(page, QStringLiteral("CLIPBOARDBUTTON"));
    // The paragraph mark becomes a line break and the blank after it is kept. Another line break
    // parts the citation from the source.
    EXPECT_EQ(QApplication::clipboard()->text(), "Bold start\r\n next line\r\nTitle");
    ASSERT_EQ(v.ui->boxes.size(), 1);
    EXPECT_EQ(v.ui->boxes[0].title, "Contents copied to the Clipboard.");
    EXPECT_EQ(v.ui->boxes[0].text, " ");
    EXPECT_EQ(v.ui->boxes[0].type, 0);
    // The notice belongs to the page, whereas the windows opened by the other buttons belong to
    // the workspace.
    EXPECT_EQ(v.ui->boxes[0].owner, &page);
}

} // namespace
