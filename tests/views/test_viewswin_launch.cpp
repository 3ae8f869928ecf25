// The probe-launch window and the probe workspace, driven through the window library: the
// template as built, launching by button and by double click, Cancel as the default button,
// the workspace's caption, history line, menu items and status text, the "&Views" commands,
// and the end of the program at the 25th workspace.
#include "WindowTestSupport.h"

#include "app/CommandIds.h"
#include "views/ProbeLaunchWindow.h"
#include "views/WorkspaceWindow.h"
#include "wcl/ButtonControls.h"
#include "wcl/HelpWindow.h"
#include "wcl/ListControls.h"
#include "wcl/OtherControls.h"
#include "wcl/Services.h"

#include <QApplication>
#include <QDate>
#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace corvanth;
using namespace corvanth::views;
using namespace corvanth::views::test;
using namespace corvanth::views::wintest;
namespace cmd = app::cmd;

// Three terms, opened; the second is stored with trailing blanks and a bracketed qualifier.
struct ThreeTerms : FixtureKb {
    // The two keys after a term's number are those of its Focused and its Fuzzy view, and each key
    // in use has its own record of members. Key 20 gives 4, 5, 6 and key 21 gives 7, so a test can
    // tell from the members which key was read. The 0 of "gamma" has no record.
    ThreeTerms() {
        term("alpha", 1, 10, 11).term("word (qualifier)   ", 2, 20, 21).term("gamma", 3, 30, 0);
        morvel(10, {1, 2}).morvel(11, {3}).morvel(20, {4, 5, 6}).morvel(21, {7}).morvel(30, {8});
        // Elements 1 to 8 are exactly the members listed above, none of them shared between two
        // views.
        addMembers(*this, numbers(1, 8));
        open();
    }
};

// Goes through the shell's command routing, as the menu does, and then looks the window up by
// class name. ASSERT cannot be used in a function that returns a value, so a failed open shows as
// a failed EXPECT and leaves the pointer for the caller to check.
DRUMEVIEW* openLaunchWindow(WindowFixture& ui) {
    EXPECT_TRUE(ui.shell().ROUTE(QStringLiteral("DRUMEVIEW")));
    settle();
    return newestOpen<DRUMEVIEW>(QStringLiteral("DRUMEVIEW"));
}

TEST(LaunchWindow, BuiltAsItsTemplateGivesIt) {
    ThreeTerms kb;
    WindowFixture ui;
    DRUMEVIEW* w = openLaunchWindow(ui);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->OWNER(), &ui.shell());
    EXPECT_EQ(w->CAPTION(), "Probe the Trellide system");
    EXPECT_EQ(w->HYPERLABELOBJ().DESCRIPTION, "Select a term and press Launch Probe");
    EXPECT_EQ(w->HYPERLABELOBJ().HELPCONTEXT, "New_Probe");

    auto* list = w->control<wcl::LISTBOX>(QStringLiteral("LISTBOX1"));
    ASSERT_EQ(list->ITEMCOUNT(), 3);
    // The stored term is 19 characters long, 16 of text and 3 trailing blanks, and the list entry
    // is filled up to 46, which adds 27 more blanks.
    EXPECT_EQ(list->GETITEM(2), "word (qualifier)   " + QString(46 - 19, ' '))
        << "the term as stored, blanks kept";
    EXPECT_EQ(list->label().HELPCONTEXT, "Probe_List");
    EXPECT_EQ(list->label().DESCRIPTION, "Display of available probe terms");
    EXPECT_EQ(list->palette().color(QPalette::Text), wcl::PREDEFINEDCOLOR(1));
    EXPECT_EQ(list->palette().color(QPalette::Base), wcl::PREDEFINEDCOLOR(7));

    // A null text or tip means that the row makes no claim about it, and the loop below then skips
    // that check.
    struct Expected {
        const char* label;
        const char* text;
        const char* tip;
        bool enabled;
    };
    // Launch Probe is the one control expected to be disabled, because no term is selected when
    // the window opens.
    const Expected controls[] = {
        {"LISTBOX1", nullptr, "Available probe terms", true},
        {"PUSHBUTTON1", "&Launch Probe", "Build view(s) of your probe term", false},
        {"FIXEDTEXT2", "Click on any term, then", nullptr, true},
        {"FIXEDTEXT3", "press Launch Probe to", nullptr, true},
        {"FIXEDTEXT4", "begin the search and", nullptr, true},
        {"FIXEDTEXT5", "build the Views.", nullptr, true},
        {"PUSHBUTTON2", "&Cancel", "Return to the main menu of options", true},
    };
    // The trace names the control in a failure message, as the checks in the loop are the same for
    // every row.
    for (const Expected& c : controls) {
        SCOPED_TRACE(c.label);
        wcl::Control* control = w->findControl(QString::fromLatin1(c.label));
        ASSERT_NE(control, nullptr);
        if (c.text) {
            EXPECT_EQ(control->TEXTVALUE(), c.text);
        }
        if (c.tip) {
            EXPECT_EQ(control->asWidget()->toolTip(), c.tip);
        }
        EXPECT_EQ(control->ENABLED(), c.enabled);
    }
    EXPECT_TRUE(w->control<wcl::PUSHBUTTON>(QStringLiteral("PUSHBUTTON2"))->isDefault());
    EXPECT_EQ(w->findControl(QStringLiteral("PUSHBUTTON2"))->label().DESCRIPTION,
              "Abandon the new probe process");

    // The "Faces" picture lies over the hidden frame.
    wcl::Control* frame = w->findControl(QStringLiteral("FRAMEONLY"));
    auto* picture = w->control<wcl::FIXEDBITMAP>(QStringLiteral("FIXEDBITMAP1"));
    EXPECT_FALSE(frame->VISIBLE());
    // Equal geometry proves that the picture was placed from the frame, which is itself hidden and
    // serves only as a position.
    EXPECT_EQ(picture->geometry(), frame->asWidget()->geometry());
    EXPECT_FALSE(picture->pixmap().isNull());
    EXPECT_EQ(ui.shell().POINTERKIND(), wcl::POINTER_DEFAULT) << "the busy pointer is back";

    // F1 shows the help topic of the focused control, else the window's, from "Velk1".
    struct HelpCase {
        QWidget* focus;
        const char* topic;
    };
    // The list box has a help context of its own, "Probe_List". The Cancel button has none, so the
    // lookup falls back to the window's "New_Probe".
    for (const HelpCase& c :
         {HelpCase{list, "Probe_List"},
          HelpCase{w->findControl(QStringLiteral("PUSHBUTTON2"))->asWidget(), "New_Probe"}}) {
        c.focus->setFocus();
        w->showHelp();
        wcl::HelpWindow* help = nullptr;
        // The help window is not handed back by showHelp(), so it is searched for among the
        // application's top-level widgets. Only a visible one counts, since one closed in the
        // round before may still exist.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* h = qobject_cast<wcl::HelpWindow*>(top); h && h->isVisible())
                help = h;
        }
        ASSERT_NE(help, nullptr) << c.topic;
        EXPECT_EQ(help->topic(), c.topic);
        EXPECT_EQ(help->shownText(), wcl::HelpWindow::topicText(QStringLiteral("Velk1"), c.topic));
        // Without this check the comparison above would also pass if the topic were not found and
        // both texts were empty.
        EXPECT_FALSE(help->shownText().isEmpty());
        // Closed here so that the next round cannot find this window in its search and take it for
        // the new one.
        help->close();
    }
}

TEST(LaunchWindow, EnterClosesItWithoutLaunching) {
    ThreeTerms kb;
    WindowFixture ui;
    // A QPointer turns null when its window is deleted. Closing may delete the window or merely
    // mark it closed, so the checks further down accept both.
    QPointer<DRUMEVIEW> w = openLaunchWindow(ui);
    ASSERT_TRUE(w);
    // A selection enables Launch; Enter still gives Cancel.
    pick(*w, QStringLiteral("LISTBOX1"), 1);
    EXPECT_TRUE(enabled(*w, QStringLiteral("PUSHBUTTON1"))) << "a selection enables Launch";
    // AXIT takes the picture down once the window has closed.
    bool pictureLeft = true;
    // The flag starts as true, so the test also fails if windowClosed is never emitted. The
    // picture has to be looked for inside the signal, while the window still exists, because w may
    // be null once settle() returns.
    QObject::connect(w, &wcl::Window::windowClosed, [&] {
        pictureLeft = w->findControl(QStringLiteral("FIXEDBITMAP1")) != nullptr;
    });
    auto* list = w->control<wcl::LISTBOX>(QStringLiteral("LISTBOX1"));
    // The key goes to the list box and not to a button, so that Cancel has to receive it as the
    // window's default button rather than as the focused control.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    settle();
    EXPECT_TRUE(w.isNull() || w->isClosed());
    EXPECT_FALSE(pictureLeft);
    EXPECT_TRUE(openWindows(QStringLiteral("PROBEYIELDALT")).isEmpty());
    // Nothing was launched, so no workspace may have been counted either.
    EXPECT_EQ(app::state().openViewCount, 0);
}

enum class LaunchBy { Button, DoubleClick };

class Launching : public testing::TestWithParam<LaunchBy> {};

// Both ways of launching must leave the same state, so everything after the branch is shared. The
// button needs a selection first, while a double click selects and launches in one step.
TEST_P(Launching, FillsTheSelectionClosesAndOpensAWorkspace) {
    ThreeTerms kb;
    WindowFixture ui;
    QPointer<DRUMEVIEW> w = openLaunchWindow(ui);
    ASSERT_TRUE(w);
    if (GetParam() == LaunchBy::Button) {
        pick(*w, QStringLiteral("LISTBOX1"), 2);
        EXPECT_TRUE(click(*w, QStringLiteral("PUSHBUTTON1")));
    } else {
        doubleClick(*w, QStringLiteral("LISTBOX1"), 2);
    }
    settle();
    EXPECT_TRUE(w.isNull() || w->isClosed());
    const auto& sel = app::state().probeSelection;
    // The list entry and the stored term both end in blanks, but the selection handed to the
    // workspace must not. The bracketed qualifier stays in it.
    EXPECT_EQ(sel.term, "word (qualifier)") << "without the trailing blanks";
    EXPECT_EQ(sel.focusedKey, 20);
    EXPECT_EQ(sel.fuzzyKey, 21);

    const QList<wcl::Window*> workspaces = openWindows(QStringLiteral("PROBEYIELDALT"));
    // This has to be an ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(workspaces.size(), 1);
    auto* ws = dynamic_cast<PROBEYIELDALT*>(workspaces.front());
    EXPECT_EQ(ws->OWNER(), &ui.shell());
    EXPECT_EQ(ui.shell().FRONTCHILD(), ws) << "an MDI child in front";
    // The caption drops the qualifier that the selection keeps: "word (qualifier)" becomes "word".
    EXPECT_EQ(ws->CAPTION(), "word");
    EXPECT_EQ(ui.shell().STATUSBAROBJ()->TEXT(),
              "Citation(s) illustrating your selected probe term");
    EXPECT_EQ(ui.shell().POINTERKIND(), wcl::POINTER_DEFAULT);
    // These are the members of key 20. Had the page been built from the fuzzy key, 21, it would
    // hold the single member 7.
    EXPECT_EQ(ws->focusedPage()->page().pageState().memberElements,
              (std::vector<std::int16_t>{4, 5, 6}));
}

INSTANTIATE_TEST_SUITE_P(ByButtonAndDoubleClick, Launching,
                         testing::Values(LaunchBy::Button, LaunchBy::DoubleClick),
                         [](const auto& info) {
                             // Test names may contain only letters, digits and underscores, so the
                             // values are spelled out as plain words.
                             return info.param == LaunchBy::Button ? "Button" : "DoubleClick";
                         });

// Launches the term at the 1-based item through the launch window.
PROBEYIELDALT* launchThroughWindow(WindowFixture& ui, int item) {
    // A launch closes the window it came from, so every call opens a new one. With a workspace
    // already open, newestOpen picks out the one just launched.
    DRUMEVIEW* w = openLaunchWindow(ui);
    pick(*w, QStringLiteral("LISTBOX1"), item);
    click(*w, QStringLiteral("PUSHBUTTON1"));
    settle();
    return newestOpen<PROBEYIELDALT>(QStringLiteral("PROBEYIELDALT"));
}

TEST(Workspace, HistoryLineTabsAndViewsMenu) {
    ThreeTerms kb;
    WindowFixture ui;
    // These four items switch together, on while at least one workspace is counted as open.
    // CascadeViews is kept out of the list because it needs two.
    const int viewItems[] = {cmd::CloseAllViews, cmd::CloseTopView, cmd::FuzzyView,
                             cmd::FocusedView};
    EXPECT_FALSE(ui.itemEnabled(cmd::OpenHistory));
    EXPECT_FALSE(ui.itemEnabled(cmd::PurgeHistory));

    PROBEYIELDALT* first = launchThroughWindow(ui, 2);
    ASSERT_NE(first, nullptr);
    // A reference to the application's own open table, so the record counts read further down
    // follow each launch.
    table::Table& history = *app::state().morvelDbt;
    ASSERT_EQ(history.recordCount(), 1u);
    // A history line is the term without its qualifier, two blanks, a bar, a blank and the day's
    // date as the window library writes it.
    const QString expected = QStringLiteral("word  | ") + wcl::DATETEXT(QDate::currentDate());
    EXPECT_EQ(QString::fromStdString(history.readText("NUMBLE")).trimmed(), expected);
    EXPECT_TRUE(ui.itemEnabled(cmd::OpenHistory));
    EXPECT_TRUE(ui.itemEnabled(cmd::PurgeHistory));
    for (const int id : viewItems)
        EXPECT_TRUE(ui.itemEnabled(id)) << id;
    EXPECT_FALSE(ui.itemEnabled(cmd::CascadeViews)) << "one workspace";

    // The tabs, Focused first and selected; the commands of the front workspace switch them.
    wcl::TABCONTROL* tabs = first->tabs();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Focused View");
    EXPECT_EQ(tabs->tabText(1), "Fuzzy View");
    EXPECT_EQ(tabs->CURRENTTAB(), "ALTTABCONTROL1_PAGE1");
    // The command is sent to the shell and not to the workspace, so the shell has to find the
    // front workspace and pass it on.
    EXPECT_TRUE(ui.shell().ROUTE(QStringLiteral("GOFUZZY")));
    EXPECT_EQ(tabs->CURRENTTAB(), "ALTTABCONTROL1_PAGE2");
    EXPECT_TRUE(ui.shell().ROUTE(QStringLiteral("GOFOCUSED")));
    EXPECT_EQ(tabs->CURRENTTAB(), "ALTTABCONTROL1_PAGE1");

    // The same term twice: two workspaces, two history lines, cascading possible.
    PROBEYIELDALT* second = launchThroughWindow(ui, 2);
    // Launching the same term again must build a new workspace and not bring the first one
    // forward.
    ASSERT_NE(second, first);
    EXPECT_EQ(openWindows(QStringLiteral("PROBEYIELDALT")).size(), 2);
    EXPECT_EQ(history.recordCount(), 2u);
    EXPECT_TRUE(ui.itemEnabled(cmd::CascadeViews));

    // "&Close top view" closes the front workspace and counts it out.
    EXPECT_TRUE(ui.shell().ROUTE(QStringLiteral("CLOSETOP")));
    settle();
    EXPECT_EQ(app::state().openViewCount, 1);
    // The second workspace was in front, so it is the first that remains.
    EXPECT_EQ(openWindows(QStringLiteral("PROBEYIELDALT")), QList<wcl::Window*>{first});
    EXPECT_FALSE(ui.itemEnabled(cmd::CascadeViews));
    for (const int id : viewItems)
        EXPECT_TRUE(ui.itemEnabled(id)) << id;
    // Closing the last one takes the count from 1 to 0, which is what turns the four view items
    // off.
    EXPECT_TRUE(ui.shell().ROUTE(QStringLiteral("CLOSETOP")));
    settle();
    EXPECT_EQ(app::state().openViewCount, 0);
    EXPECT_TRUE(openWindows(QStringLiteral("PROBEYIELDALT")).isEmpty());
    for (const int id : viewItems)
        EXPECT_FALSE(ui.itemEnabled(id)) << id;
}

// A workspace made as the launchers make it, then closed by its own close box.
void openAndCloseByCloseBox(const char* term, int focusedKey, int fuzzyKey) {
    // The constructor is given just the shell, so the term and its two keys have to be in the
    // application state before the workspace is made.
    selectProbe(term, focusedKey, fuzzyKey);
    auto* ws = new PROBEYIELDALT(app::state().shell);
    ws->SHOW();
    settle();
    // Closing the frame leaves openViewCount as it was, unlike the CLOSETOP command, which lowers
    // it. The tests below rely on this to reach 24 without keeping 24 windows open.
    ws->frame()->close();
    settle();
}

TEST(Workspace, TheTwentyFifthSinceTheNumberingStartedEndsTheProgram) {
    ThreeTerms kb;
    WindowFixture ui;
    for (int k = 0; k < 24; ++k)
        openAndCloseByCloseBox("alpha", 10, 11);
    ASSERT_EQ(app::state().openViewCount, 24) << "a close box counts nothing out";
    ASSERT_EQ(app::state().morvelDbt->recordCount(), 24u);
    ASSERT_TRUE(openWindows(QStringLiteral("PROBEYIELDALT")).isEmpty());
    // Cleared so that the single box expected below can only come from the 25th workspace.
    ui.boxes.clear();

    selectProbe("gamma", 30, 0);
    auto* ws = new PROBEYIELDALT(app::state().shell);
    // The refusal is decided in the constructor, so it can be asked for before SHOW.
    EXPECT_TRUE(ws->refused());
    ws->SHOW();
    settle();
    ASSERT_EQ(ui.boxes.size(), 1);
    EXPECT_EQ(ui.boxes[0].title, "Corvanth\u00AE");
    EXPECT_EQ(ui.boxes[0].text,
              "The view-building process needs a fresh start!     Corvanth will quit now.      "
              "Re-open Corvanth and choose your most promising views from [  File .../ History  "
              "].");
    EXPECT_EQ(ui.boxes[0].type, 16);
    // The fixture counts the end of the program and the process runs on, which lets the checks
    // below look at what was left behind.
    EXPECT_EQ(ui.programEnds, 1);
    auto& s = app::state();
    // The table objects outlive the end of the program and can still be asked whether they are
    // open. All four must have been closed.
    for (const auto* t :
         {s.morvelDbf.get(), s.morvelDbt.get(), s.halvorenDbf.get(), s.teskDbf.get()})
        EXPECT_FALSE(t->isOpen());
    EXPECT_TRUE(openWindows(QStringLiteral("PROBEYIELDALT")).isEmpty()) << "nothing built";
    // The application's own table is closed by now, so the file is opened afresh. It holds the 24
    // earlier lines and none for "gamma".
    EXPECT_EQ(table::Table::open(kb.path("MORVEL.DBT"))->recordCount(), 24u) << "nothing recorded";
}

TEST(Workspace, NumberingRestartsOnceNoWorkspaceIsCounted) {
    ThreeTerms kb;
    WindowFixture ui;
    for (int k = 0; k < 24; ++k)
        openAndCloseByCloseBox("alpha", 10, 11);
    // "alpha" shows elements 1 and 2 in one view and 3 in the other. Each of the 24 workspaces
    // adds these three, repeats included, which makes 72.
    EXPECT_EQ(app::state().shownElements.list().size(), 24u * 3);
    // What "C&lose all views" leaves: no workspace counted as open.
    app::state().openViewCount = 0;
    selectProbe("gamma", 30, 0);
    auto* ws = new PROBEYIELDALT(app::state().shell);
    ws->SHOW();
    settle();
    EXPECT_FALSE(ws->refused());
    EXPECT_EQ(ui.programEnds, 0);
    // With the count at 0 the new workspace gets slot 1 again instead of being refused as the
    // 25th.
    EXPECT_EQ(ws->focusedPage()->page().pageState().pageSlot, 1);
    // The 72 earlier entries are gone, and only the one Focused member of "gamma" is listed. Its
    // fuzzy key 0 adds nothing.
    EXPECT_EQ(app::state().shownElements.list(), (std::vector<std::int16_t>{8}));
}

} // namespace
