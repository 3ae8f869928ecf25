// The Relata and What Else windows on the real widgets, opened from a probe workspace's page
// buttons: what each window shows, the Relata launch closing its window before the new workspace
// shows, the empty Relata case, the What Else question with its three outcomes, Review then
// Cancel, the third window, and which of them outlive the workspace.
#include "WindowTestSupport.h"

#include "companions/Register.h"
#include "companions/RelataWindows.h"
#include "companions/WhatElseWindows.h"
#include "views/WorkspaceWindow.h"
#include "wcl/ButtonControls.h"
#include "wcl/ListControls.h"
#include "wcl/OtherControls.h"

#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace corvanth;
using namespace corvanth::views;
using namespace corvanth::views::test;
using namespace corvanth::views::wintest;
using app::Family;

// The lists hold terms blank-padded to 46 characters, so the expected text is padded instead of
// trimming what the window shows. "onward" has 6 letters and gets 40 blanks; a text longer than 46
// would come back whole, because leftJustified does not cut by default.
QString padded(const char* text) {
    return QString::fromLatin1(text).leftJustified(46, QLatin1Char(' '));
}

// "probe" shows elements 1 and 2 (Focused) and 8 (Fuzzy).
//   1: Relata lists "onward" (through "linked", whose member 5 links to it); What Else builds
//      from "linked" the options "Alpha" and "onward".
//   2: Relata finds nothing ("dead end"'s member 7 has no relata); What Else has no options and
//      the eliciting terms "dead end" twice.
//   8: the Fuzzy member, leading on as 1 does.
struct LeadOnKb : FixtureKb {
    // Two hops decide what a window offers: a member's links name term numbers, and the members of
    // those terms supply the next links. For element 1, relata {2} is term 2, "linked", whose
    // record 20 holds member 5; that member's relata {3} is "onward". Its expanding links {3, 5}
    // give "onward" and "Alpha" the same way.
    LeadOnKb() {
        term("probe", 1, 10, 11).term("linked", 2, 20, 0).term("onward", 3, 30, 0);
        term("dead end", 4, 40, 0).term("Alpha", 5, 50, 0);
        morvel(10, {1, 2}).morvel(11, {8}).morvel(20, {5}).morvel(30, {6}).morvel(40, {7});
        // "Alpha" and "onward" both lead to member 6, so a test that must know which of them was
        // launched has to look at the caption, not at the member.
        morvel(50, {6});
        addMembers(*this, numbers(1, 8));
        element(1).relata({2}).whatElse({2});
        element(2).relata({4}).whatElse({4});
        element(5).relata({3}).whatElse({3, 5});
        element(8).relata({2}).whatElse({2});
        open();
    }
};

// Starts each case with one workspace open on "probe", its focused page on member 1. Tests that
// loop over cases build a new one per pass, because a launch, a closed window or a disabled button
// would change where the next case starts.
struct LeadOn {
    LeadOn() {
        // Runs once per LeadOn, so many times in one test process; registration has to tolerate
        // being repeated.
        companions::registerWindowClasses();
        // The record numbers must agree with those LeadOnKb gives "probe": 10 for the focused
        // members 1 and 2, 11 for the fuzzy member 8.
        selectProbe("probe", 10, 11);
        workspace = new PROBEYIELDALT(&ui.shell());
        workspace->SHOW();
        settle();
    }
    ViewPageWindow& focused() { return *workspace->focusedPage(); }
    ViewPageWindow& fuzzy() { return *workspace->fuzzyPage(); }
    // Tab indexes count from 0, so 1 is the fuzzy page. The click goes to the tab bar itself, in
    // whose coordinates tabRect answers, and so takes the same path as a person's click.
    void showFuzzyTab() {
        QTabBar* bar = workspace->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        settle();
    }
    QString status() { return ui.shell().STATUSBAROBJ()->TEXT(); }
    int workspaces() {
        return static_cast<int>(openWindows(QStringLiteral("PROBEYIELDALT")).size());
    }
    // Opens the page's window with its button; the newest open window of `className` after.
    template <class W> W* press(ViewPageWindow& page, const char* button, const char* className) {
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one. A null result is a normal outcome here: it means that no
        // window of that class is open once events have settled, as when a window closes itself at
        // once.
        EXPECT_TRUE(click(page, QString::fromLatin1(button)));
        settle();
        return newestOpen<W>(QString::fromLatin1(className));
    }
    // The number of workspaces open at the moment `window` closes.
    std::shared_ptr<int> workspacesAtClose(wcl::Window& window) {
        // Starts at -1 so that a window that never closed cannot be mistaken for one that closed
        // with no workspaces open. The count is shared between the caller and the slot, so the
        // caller can still read it after the window and its connection are gone.
        auto count = std::make_shared<int>(-1);
        // Connect before the action that closes the window, or the count stays -1. A result of 1
        // means the window closed before the launched workspace existed, 2 that the workspace came
        // first. The slot uses this object, so the LeadOn must outlive the window's closing.
        QObject::connect(&window, &wcl::Window::windowClosed, &window,
                         [this, count](int) { *count = workspaces(); });
        return count;
    }

    // Declaration order matters: the knowledge base is built and opened before the shell fixture,
    // and is destroyed after it.
    LeadOnKb kb;
    WindowFixture ui;
    PROBEYIELDALT* workspace = nullptr;
};

// List items are numbered from 1, so the loop runs up to and including ITEMCOUNT. Entries keep
// their padding, and their order is part of what callers compare.
QStringList entries(wcl::Window& window, const QString& list) {
    auto* box = window.control<wcl::LISTBOX>(list);
    QStringList out;
    for (int i = 1; i <= box->ITEMCOUNT(); ++i)
        out.append(box->GETITEM(i));
    return out;
}

// One name serves the first and the third What Else window in both families, unlike the Relata
// lists, whose names differ between focused and fuzzy.
const QString kOptions = QStringLiteral("CURRENTVIEWPOINTERS");
const QString kEliciting = QStringLiteral("ELICITINGFOCUSEDPOINTERS");

// A person's click on the close box in the title bar of a window's frame in the shell.
void clickCloseBox(wcl::Window& window) {
    // A failed ASSERT in here leaves only this helper, not the calling test, so callers must check
    // afterwards that the window did close.
    auto* frame = qobject_cast<QMdiSubWindow*>(window.frame());
    ASSERT_NE(frame, nullptr) << "not a window in the shell";
    QStyleOptionTitleBar bar;
    // initFrom also fills in the whole frame's rectangle, which has to be replaced below by the
    // title bar's alone. The window flags matter too, because the style uses them to decide which
    // title bar buttons exist.
    bar.initFrom(frame);
    bar.subControls = QStyle::SC_All;
    bar.titleBarFlags = frame->windowFlags();
    bar.titleBarState = static_cast<int>(frame->windowState().toInt());
    bar.text = frame->windowTitle();
    // The frame's border and its title bar's height, as the frame lays them out.
    const int border = 4;
    const int height = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, frame);
    // With a frame 400 wide, the bar starts at (4, 4) and is 392 wide.
    bar.rect = QRect(border, border, frame->width() - 2 * border, height);
    const QRect box = frame->style()->subControlRect(QStyle::CC_TitleBar, &bar,
                                                     QStyle::SC_TitleBarCloseButton, frame);
    // An empty rectangle means the style lays out no close button for these flags; its centre
    // would be a meaningless place to click.
    ASSERT_FALSE(box.isEmpty());
    mouseClickAt(*frame, box.center());
}

// Both ways of launching must behave alike, including the order of closing and opening. The list
// shows "onward" and not "linked": the linked term is only the step through which the offer is
// found.
TEST(RelataWindows, ShowTheListAndLaunchAfterClosing) {
    struct Case {
        const char* what;
        bool doubleClick;
    };
    for (const Case& c : {Case{"Launch Probe", false}, Case{"double click", true}}) {
        SCOPED_TRACE(c.what);
        LeadOn t;
        auto* w = t.press<companions::RelataWindow>(t.focused(), "RELATABUTTON", "RELATAFOCUSED");
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->OWNER(), t.workspace);
        EXPECT_EQ(w->CAPTION(), "Relata ( from focused view )");
        EXPECT_EQ(entries(*w, QStringLiteral("COREFOCUSEDPOINTERS")),
                  QStringList{padded("onward")});
        EXPECT_EQ(text(*w, QStringLiteral("SLERELATAFOCUSED")), "Citation 1 . . .");
        EXPECT_EQ(t.status(), "Options closely alligned with your current probe term");
        EXPECT_EQ(t.ui.shell().POINTERKIND(), wcl::POINTER_DEFAULT);
        EXPECT_FALSE(enabled(*w, QStringLiteral("LAUNCHRELATEDPROBE"))) << "until a selection";
        EXPECT_EQ(w->findControl(QStringLiteral("FIXEDTEXT2"))->TEXTVALUE(),
                  "information related to the ");
        EXPECT_TRUE(w->control<wcl::PUSHBUTTON>(QStringLiteral("CANCELBUTTON"))->isDefault());

        // Has to be connected now, since the launch below closes the window.
        const auto atClose = t.workspacesAtClose(*w);
        if (c.doubleClick) {
            doubleClick(*w, QStringLiteral("COREFOCUSEDPOINTERS"), 1);
        } else {
            pick(*w, QStringLiteral("COREFOCUSEDPOINTERS"), 1);
            EXPECT_TRUE(enabled(*w, QStringLiteral("LAUNCHRELATEDPROBE")));
            // Picking the selected entry again must not act as a toggle that disables the button.
            pick(*w, QStringLiteral("COREFOCUSEDPOINTERS"), 1);
            EXPECT_TRUE(enabled(*w, QStringLiteral("LAUNCHRELATEDPROBE"))) << "stays enabled";
            ASSERT_TRUE(click(*w, QStringLiteral("LAUNCHRELATEDPROBE")));
        }
        settle();
        EXPECT_EQ(*atClose, 1) << "the window closed before the new workspace was built";
        EXPECT_TRUE(openWindows(QStringLiteral("RELATAFOCUSED")).isEmpty());
        ASSERT_EQ(t.workspaces(), 2);
        auto* next = newestOpen<PROBEYIELDALT>(QStringLiteral("PROBEYIELDALT"));
        EXPECT_EQ(next->CAPTION(), "onward");
        EXPECT_EQ(next->OWNER(), &t.ui.shell());
        // The selection keeps the padded form of the term, while the caption above shows it
        // trimmed.
        EXPECT_EQ(state().probeSelection.term, padded("onward").toStdString());
        // Term "onward" points to record 30, which holds member 6 alone, so this shows that the
        // launch followed the term's own record.
        EXPECT_EQ(next->focusedPage()->page().pageState().memberElements,
                  (std::vector<std::int16_t>{6}));
    }
}

// Member 2 links to "dead end", whose member 7 has no relata, so the second hop yields nothing.
TEST(RelataWindows, NothingToOfferClosesAtOnceAndDisablesTheButton) {
    LeadOn t;
    ASSERT_TRUE(click(t.focused(), QStringLiteral("BUTTON_NEXT")));
    // Checked first, so that the disabled state found later can only come from the attempt.
    ASSERT_TRUE(enabled(t.focused(), QStringLiteral("RELATABUTTON")));
    EXPECT_EQ(t.press<companions::RelataWindow>(t.focused(), "RELATABUTTON", "RELATAFOCUSED"),
              nullptr);
    EXPECT_EQ(t.ui.shell().POINTERKIND(), wcl::POINTER_DEFAULT);
    // The window reports its empty result through a flag in the shared state, and the page must
    // clear it when it takes it. Left set, it could be applied to another member.
    EXPECT_FALSE(state().relataEmpty) << "the page under the window took it on its repaint";
    EXPECT_FALSE(enabled(t.focused(), QStringLiteral("RELATABUTTON")));
    EXPECT_TRUE(t.ui.boxes.isEmpty()) << "no message";
    // The member keeps its mark; member 1 keeps its own flag.
    click(t.focused(), QStringLiteral("BUTTON_PREVIOUS"));
    // The mark belongs to the member, not to the page: stepping back to member 1 enables the
    // button, and returning to member 2 disables it again.
    EXPECT_TRUE(enabled(t.focused(), QStringLiteral("RELATABUTTON")));
    click(t.focused(), QStringLiteral("BUTTON_NEXT"));
    EXPECT_FALSE(enabled(t.focused(), QStringLiteral("RELATABUTTON")));
}

// The list alone would not prove which family was read, since member 8 leads to "onward" just as
// member 1 does. The citation number 8 does.
TEST(RelataWindows, TheFuzzyTwinReadsTheFuzzyFamily) {
    LeadOn t;
    t.showFuzzyTab();
    auto* w = t.press<companions::RelataWindow>(t.fuzzy(), "RELATABUTTON", "RELATAFUZZY");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CAPTION(), "Relata ( from fuzzy view )");
    EXPECT_EQ(text(*w, QStringLiteral("SLERELATAFUZZY")), "Citation 8 . . .");
    EXPECT_EQ(entries(*w, QStringLiteral("COREFUZZYPOINTERS")), QStringList{padded("onward")});
    EXPECT_TRUE(openWindows(QStringLiteral("RELATAFOCUSED")).isEmpty());
    ASSERT_TRUE(click(*w, QStringLiteral("CANCELBUTTON")));
    settle();
    EXPECT_TRUE(openWindows(QStringLiteral("RELATAFUZZY")).isEmpty());
    EXPECT_EQ(t.workspaces(), 1);
}

TEST(WhatElseWindows, NoClosesWithoutShowingOrChangingAnything) {
    LeadOn t;
    // A marker value no build would produce from this fixture: if answering No still rebuilt the
    // options, "kept" would be gone. The status text set next serves the same purpose.
    state().whatElseOptions[app::index(Family::Focused)] = {"kept"};
    t.ui.shell().STATUSBAROBJ()->SETTEXT(QStringLiteral("before"));
    // The answer must be set before the button is pressed, because the question comes up while the
    // click is being handled.
    t.ui.boxAnswer = wcl::BoxNo;
    EXPECT_EQ(t.press<wcl::Window>(t.focused(), "WHATELSEBUTTON", "WHATELSEFOCUSED1"), nullptr);
    ASSERT_EQ(t.ui.boxes.size(), 1);
    EXPECT_EQ(t.ui.boxes[0].title, "Build What Else contents?");
    EXPECT_EQ(t.ui.boxes[0].text, "It is necessary to meta-model the systematicity of the "
                                  "Trellides. This may take some time.   Proceed ?");
    EXPECT_EQ(t.ui.boxes[0].type, 36);
    EXPECT_EQ(state().whatElseOptions[app::index(Family::Focused)],
              std::vector<std::string>{"kept"});
    EXPECT_EQ(t.status(), "before");
    EXPECT_EQ(t.ui.shell().POINTERKIND(), wcl::POINTER_DEFAULT);
}

TEST(WhatElseWindows, YesWithOptionsOffersThemAndLaunchesBeforeClosing) {
    LeadOn t;
    t.ui.boxAnswer = wcl::BoxYes;
    auto* w = t.press<wcl::Window>(t.focused(), "WHATELSEBUTTON", "WHATELSEFOCUSED1");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->OWNER(), t.workspace);
    EXPECT_EQ(w->CAPTION(), "What Else ?");
    // Member 5's links run 3 then 5, "onward" then "Alpha", yet the list has "Alpha" first; the
    // entries do not follow link order. Entry 2, picked below, is therefore "onward".
    EXPECT_EQ(entries(*w, kOptions), (QStringList{padded("Alpha"), padded("onward")}));
    EXPECT_EQ(t.status(), "Options that expand out from your original probe term");
    EXPECT_EQ(t.ui.shell().POINTERKIND(), wcl::POINTER_DEFAULT);
    EXPECT_FALSE(enabled(*w, QStringLiteral("LAUNCHEXPANDEDPROBEBUTTON")));

    const auto atClose = t.workspacesAtClose(*w);
    pick(*w, kOptions, 2);
    ASSERT_TRUE(click(*w, QStringLiteral("LAUNCHEXPANDEDPROBEBUTTON")));
    settle();
    // The opposite order to Relata, where the count at closing is 1.
    EXPECT_EQ(*atClose, 2) << "the workspace opened before the window closed";
    EXPECT_TRUE(openWindows(QStringLiteral("WHATELSEFOCUSED1")).isEmpty());
    ASSERT_EQ(t.workspaces(), 2);
    EXPECT_EQ(newestOpen<PROBEYIELDALT>(QStringLiteral("PROBEYIELDALT"))->CAPTION(), "onward");
}

TEST(WhatElseWindows, YesWithoutOptionsOpensTheElicitingPointersInstead) {
    LeadOn t;
    // Moves to member 2, whose only link term, "dead end", has a member with no further links, so
    // no options can be built.
    click(t.focused(), QStringLiteral("BUTTON_NEXT"));
    t.ui.boxAnswer = wcl::BoxYes;
    EXPECT_EQ(t.press<wcl::Window>(t.focused(), "WHATELSEBUTTON", "WHATELSEFOCUSED1"), nullptr)
        << "the first window is never shown";
    auto* e = newestOpen<wcl::Window>(QStringLiteral("WHATELSEFOCUSED2"));
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->OWNER(), t.workspace);
    EXPECT_EQ(e->CAPTION(), "Eliciting Pointers");
    // Member 2 names term 4 once in its relata and once in its expanding links, and duplicates are
    // kept.
    EXPECT_EQ(entries(*e, kEliciting), (QStringList{padded("dead end"), padded("dead end")}))
        << "a term named by two links is listed twice";
    EXPECT_EQ(text(*e, QStringLiteral("SINGLELINEEDIT1")), "Citation 2 . . .");
    EXPECT_EQ(t.status(), "Other avenues to the Trellide you are currently examining");
    EXPECT_EQ(t.ui.shell().POINTERKIND(), wcl::POINTER_DEFAULT);

    ASSERT_TRUE(click(*e, QStringLiteral("CANCELBUTTON")));
    settle();
    EXPECT_TRUE(openWindows(QStringLiteral("WHATELSEFOCUSED2")).isEmpty());
    // Cancel leads on to the third window only when there are options to show again, as in the
    // Review test below.
    EXPECT_TRUE(openWindows(QStringLiteral("WHATELSEFOCUSED3")).isEmpty()) << "nothing further";
}

// Member 8 carries the same links as member 1, so both families expect the same lists and differ
// only in class names, the Review button and the citation.
TEST(WhatElseWindows, ReviewThenCancelShowsTheSameOptionsAgain) {
    for (const Family family : {Family::Focused, Family::Fuzzy}) {
        const bool focusedFamily = family == Family::Focused;
        SCOPED_TRACE(focusedFamily ? "Focused" : "Fuzzy");
        LeadOn t;
        t.ui.boxAnswer = wcl::BoxYes;
        if (!focusedFamily)
            t.showFuzzyTab();
        ViewPageWindow& page = focusedFamily ? t.focused() : t.fuzzy();
        const char* first = focusedFamily ? "WHATELSEFOCUSED1" : "WHATELSEFUZZY1";
        auto* w = t.press<wcl::Window>(page, "WHATELSEBUTTON", first);
        ASSERT_NE(w, nullptr);
        // Kept as a copy because the first window is gone by the time the third is compared with
        // it.
        const QStringList shownFirst = entries(*w, kOptions);
        EXPECT_EQ(shownFirst, (QStringList{padded("Alpha"), padded("onward")}));
        const QString review = focusedFamily ? QStringLiteral("ELICITINGPOINTERSFOCBUTTON")
                                             : QStringLiteral("ELICITINGPOINTERSFUZBUTTON");
        ASSERT_TRUE(click(*w, review));
        settle();
        EXPECT_TRUE(openWindows(QString::fromLatin1(first)).isEmpty());
        auto* e = newestOpen<wcl::Window>(focusedFamily ? QStringLiteral("WHATELSEFOCUSED2")
                                                        : QStringLiteral("WHATELSEFUZZY2"));
        ASSERT_NE(e, nullptr) << "the eliciting-pointers window outlives the first";
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(e->OWNER(), t.workspace) << "handed to the first window's owner";
        EXPECT_EQ(text(*e, QStringLiteral("FIXEDTEXT10")),
                  "Any of these pointers would have yielded this Trellide.");
        EXPECT_EQ(entries(*e, kEliciting), (QStringList{padded("linked"), padded("linked")}))
            << "one relata and one expanding link to the same term";
        EXPECT_EQ(text(*e, QStringLiteral("SINGLELINEEDIT1")),
                  focusedFamily ? "Citation 1 . . ." : "Citation 8 . . .");

        // Here Cancel does not end the road: options exist, so it brings up the third window.
        ASSERT_TRUE(click(*e, QStringLiteral("CANCELBUTTON")));
        settle();
        auto* third = newestOpen<wcl::Window>(focusedFamily ? QStringLiteral("WHATELSEFOCUSED3")
                                                            : QStringLiteral("WHATELSEFUZZY3"));
        ASSERT_NE(third, nullptr);
        EXPECT_TRUE(third->isVisible());
        EXPECT_EQ(third->CAPTION(), "What Else ?");
        EXPECT_EQ(entries(*third, kOptions), shownFirst);
        EXPECT_FALSE(enabled(*third, QStringLiteral("LAUNCHEXPANDEDPROBEBUTTON")));
        EXPECT_EQ(third->OWNER(), t.workspace);
        EXPECT_EQ(third->findControl(review), nullptr) << "the third window has no Review";

        // A double click closes first, giving 1, whereas the launch button of the first window
        // opens the workspace first, giving 2.
        const auto atClose = t.workspacesAtClose(*third);
        doubleClick(*third, kOptions, 1);
        settle();
        EXPECT_EQ(*atClose, 1) << "a double click closes the window first";
        ASSERT_EQ(t.workspaces(), 2);
        EXPECT_EQ(newestOpen<PROBEYIELDALT>(QStringLiteral("PROBEYIELDALT"))->CAPTION(), "Alpha");
    }
}

// The windows a What Else window opens with itself as owner outlive it and then the workspace
// too; those the workspace owns itself close with it. The survivors go on working.
TEST(WhatElseWindows, SuccessorsOfAClosedWindowOutliveTheWorkspace) {
    // ReviewedPointers and PointersWithoutOptions end in the same window class but differ in who
    // opened it: the first What Else window or the workspace. OWNER() reads as the workspace in
    // both cases, so it does not tell which of them will survive.
    enum class Open { First, ReviewedPointers, ThirdWindow, PointersWithoutOptions };
    struct Case {
        const char* what;
        Open open;
        const char* className;
        bool survives;
    };
    const Case cases[] = {
        {"first window", Open::First, "WHATELSEFOCUSED1", false},
        {"eliciting pointers by Review", Open::ReviewedPointers, "WHATELSEFOCUSED2", true},
        {"third window", Open::ThirdWindow, "WHATELSEFOCUSED3", true},
        {"eliciting pointers without options", Open::PointersWithoutOptions, "WHATELSEFOCUSED2",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LeadOn t;
        t.ui.boxAnswer = wcl::BoxYes;
        if (c.open == Open::PointersWithoutOptions) {
            ASSERT_TRUE(click(t.focused(), QStringLiteral("BUTTON_NEXT")));
        }
        // Null is expected for PointersWithoutOptions, where the first window never shows, so the
        // pointer is checked only in the branch that uses it.
        auto* first = t.press<wcl::Window>(t.focused(), "WHATELSEBUTTON", "WHATELSEFOCUSED1");
        if (c.open == Open::ReviewedPointers || c.open == Open::ThirdWindow) {
            ASSERT_NE(first, nullptr);
            ASSERT_TRUE(click(*first, QStringLiteral("ELICITINGPOINTERSFOCBUTTON")));
            settle();
        }
        if (c.open == Open::ThirdWindow) {
            auto* pointers = newestOpen<wcl::Window>(QStringLiteral("WHATELSEFOCUSED2"));
            ASSERT_NE(pointers, nullptr);
            ASSERT_TRUE(click(*pointers, QStringLiteral("CANCELBUTTON")));
            settle();
        }
        // A QPointer turns null when its window is destroyed, which lets the test look at it after
        // the workspace has closed. A raw pointer would dangle in the cases that do not survive.
        QPointer<wcl::Window> w = newestOpen<wcl::Window>(QString::fromLatin1(c.className));
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->isVisible());

        clickCloseBox(*t.workspace);
        settle();
        ASSERT_EQ(t.workspaces(), 0) << "the close box closed the workspace";
        if (!c.survives) {
            // Requires the window to be destroyed, not merely closed or hidden.
            EXPECT_FALSE(w) << "a window the workspace owns closes with it";
            continue;
        }
        ASSERT_TRUE(w) << "closed with the workspace";
        EXPECT_FALSE(w->isClosed());
        EXPECT_TRUE(w->isVisible());
        // With the workspace gone, the survivor belongs to the shell, which is what keeps it open
        // and able to launch.
        EXPECT_EQ(w->OWNER(), &t.ui.shell());

        // The eliciting-pointers window still leads to the third, and that still launches.
        wcl::Window* third = w;
        // The third window can launch directly, but the eliciting pointers have no launch list, so
        // Cancel must first bring up their successor.
        if (c.open == Open::ReviewedPointers) {
            ASSERT_TRUE(click(*w, QStringLiteral("CANCELBUTTON")));
            settle();
            third = newestOpen<wcl::Window>(QStringLiteral("WHATELSEFOCUSED3"));
            ASSERT_NE(third, nullptr);
            EXPECT_TRUE(third->isVisible());
        }
        pick(*third, kOptions, 1);
        ASSERT_TRUE(click(*third, QStringLiteral("LAUNCHEXPANDEDPROBEBUTTON")));
        settle();
        // The old workspace is closed, so the launched one is the only one: 0 + 1.
        ASSERT_EQ(t.workspaces(), 1);
        EXPECT_EQ(newestOpen<PROBEYIELDALT>(QStringLiteral("PROBEYIELDALT"))->CAPTION(), "Alpha");
    }
}

// The two first windows swap control ids: 101 is Review in the focused one and Launch in the fuzzy
// one. Code that addresses these buttons by number must know the family. The tips differ only in a
// double blank before "the current", which is compared exactly.
TEST(WhatElseWindows, TheTwinsDifferInTheirReviewButtonAndItsTip) {
    struct Case {
        const char* className;
        const char* review;
        int reviewId, launchId;
        const char* tip;
    };
    const Case cases[] = {
        {"WHATELSEFOCUSED1", "ELICITINGPOINTERSFOCBUTTON", 101, 102,
         "Examine pointers that could have elicited  the current view(s)"},
        {"WHATELSEFUZZY1", "ELICITINGPOINTERSFUZBUTTON", 102, 101,
         "Examine pointers that could have elicited the current view(s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        LeadOn t;
        t.ui.boxAnswer = wcl::BoxYes;
        // Wrapped in QLatin1String so that the text is compared; == on two const char pointers
        // would compare addresses.
        if (QLatin1String(c.className) == QLatin1String("WHATELSEFUZZY1"))
            t.showFuzzyTab();
        ViewPageWindow& page = QLatin1String(c.className) == QLatin1String("WHATELSEFOCUSED1")
                                   ? t.focused()
                                   : t.fuzzy();
        auto* w = t.press<wcl::Window>(page, "WHATELSEBUTTON", c.className);
        ASSERT_NE(w, nullptr);
        wcl::Control* review = w->findControl(c.reviewId);
        ASSERT_NE(review, nullptr);
        EXPECT_EQ(review->label().NAME, c.review);
        EXPECT_EQ(review->TEXTVALUE(), "&Review eliciting pointers");
        EXPECT_EQ(review->asWidget()->toolTip(), c.tip);
        EXPECT_EQ(w->findControl(c.launchId)->label().NAME, "LAUNCHEXPANDEDPROBEBUTTON");
        EXPECT_EQ(w->findControl(kOptions)->asWidget()->toolTip(), "Other available pointers");
        EXPECT_TRUE(w->control<wcl::PUSHBUTTON>(QStringLiteral("CANCELBUTTON"))->isDefault());
        ASSERT_TRUE(click(*w, QStringLiteral("CANCELBUTTON")));
        settle();
        EXPECT_TRUE(openWindows(QString::fromLatin1(c.className)).isEmpty());
        EXPECT_EQ(t.workspaces(), 1) << "Cancel opens nothing";
    }
}

} // namespace
