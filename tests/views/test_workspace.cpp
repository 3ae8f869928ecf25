// The workspace's counting and slot limit, its history line and caption, its menu decisions,
// and the skip-to entries.
#include "ViewTestKb.h"

#include "app/CommandIds.h"
#include "table/Table.h"
#include "views/SkipTo.h"

#include <gtest/gtest.h>

namespace {

using namespace corvanth;
using namespace corvanth::views;
using namespace corvanth::views::test;

// The trailing blanks of the whole term go first, then the text is cut at its first bracket. The
// caption is trimmed again after the cut but the history line is not, so "word (qualifier)" gives
// the caption "word" and a line with two blanks before the bar.
TEST(Workspace, HistoryLineAndCaption) {
    struct Case {
        const char* term;
        const char* date;
        const char* caption;
        // At most 58 characters, the width of NUMBLE. The last case's term has 61, so its line
        // ends with the blank after "its" and the date drops out entirely, while the caption keeps
        // all 61.
        std::string line;
    };
    const Case cases[] = {
        {"word (qualifier)", "12/31/2026", "word", "word  | 12/31/2026"},
        {"plain term   ", "1.2.2027", "plain term", "plain term | 1.2.2027"},
        {"(bracket first)", "12/31/2026", "", " | 12/31/2026"},
        {"two (brackets (here))", "x", "two", "two  | x"},
        {"a very long probe term that fills the history line to its end", "12/31/2026",
         "a very long probe term that fills the history line to its end",
         std::string("a very long probe term that fills the history line to its end")
             .substr(0, 58)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        FixtureKb kb;
        kb.probeHistory("earlier | 1/1/2026");
        kb.open();
        selectProbe(c.term, 0, 0);
        ASSERT_EQ(workspacePreInit(), PreInit::Build);
        const std::string caption = workspacePostInit(c.date);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(probeHistoryLine(c.term, c.date), c.line);
        table::Table& history = *state().morvelDbt;
        // The record seeded above stays first, and the new workspace adds its own as record 2.
        ASSERT_EQ(history.recordCount(), 2u);
        history.goTo(2);
        // The field reads back blank-filled: "word  | 12/31/2026" has 18 characters, so 40 blanks
        // follow. The subtraction is unsigned, so a case with a line over 58 characters would wrap
        // to a huge count.
        EXPECT_EQ(history.readText("NUMBLE"), c.line + std::string(58 - c.line.size(), ' '));
        // The record is committed: a fresh open of the file sees it.
        history.close();
        auto again = table::Table::open(kb.path("MORVEL.DBT"));
        again->goTo(2);
        EXPECT_EQ(again->readText("NUMBLE").substr(0, c.line.size()), c.line);
    }
}

TEST(Workspace, TheTwentyFifthWorkspaceEndsTheProgram) {
    FixtureKb kb;
    kb.open();
    // 24 workspaces, each closed by its close box: the count never falls, nor does the numbering
    // restart.
    for (int k = 1; k <= 24; ++k) {
        // Each successful call takes the next slot number, so the counter equals k after the k-th
        // call.
        ASSERT_EQ(workspacePreInit(), PreInit::Build) << k;
        EXPECT_EQ(state().viewSlotCounter, k);
    }
    EXPECT_EQ(workspacePreInit(), PreInit::LimitReached);
    closeTablesForFreshStart();
    auto& s = state();
    EXPECT_FALSE(s.morvelDbf->isOpen());
    EXPECT_FALSE(s.morvelDbt->isOpen());
    EXPECT_FALSE(s.halvorenDbf->isOpen());
    EXPECT_FALSE(s.teskDbf->isOpen());
    EXPECT_TRUE(s.quistDbt->isOpen()) << "only the four tables the views use are closed";
}

TEST(Workspace, ClosingAllViewsRestartsTheNumbering) {
    FixtureKb kb;
    kb.term("probe", 1, 10, 0).morvel(10, {5});
    addMembers(kb, {5});
    kb.open();
    selectProbe("probe", 10, 0);
    for (int k = 1; k <= 24; ++k) {
        BuiltWorkspace w;
        buildWorkspace(w);
    }
    // Every build shows the single member 5, and the list keeps repeats: 24 builds leave 24
    // entries.
    EXPECT_EQ(state().shownElements.list().size(), 24u);
    state().openViewCount = 0; // "C&lose all views"
    BuiltWorkspace w;
    buildWorkspace(w);
    // The counter stood at 24, so without the restart this build would have been the refused
    // twenty-fifth.
    EXPECT_EQ(state().viewSlotCounter, 1);
    EXPECT_EQ(w.focused.pageState().pageSlot, 1);
    // The restart also empties the list; otherwise it would now hold 25 entries.
    EXPECT_EQ(state().shownElements.list(), std::vector<std::int16_t>{5});
    EXPECT_EQ(state().openViewCount, 1);
}

TEST(Workspace, ViewsMenuFollowsTheCount) {
    using app::cmd::CascadeViews, app::cmd::CloseAllViews, app::cmd::CloseTopView,
        app::cmd::FocusedView, app::cmd::FuzzyView;
    struct Case {
        std::int16_t count;
        bool views, cascade;
    };
    // The view items need one open workspace, cascading needs two; counts 0, 1 and 2 cover both
    // thresholds.
    for (const Case c :
         {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}, Case{5, true, true}}) {
        SCOPED_TRACE(c.count);
        FixtureKb::resetState();
        state().openViewCount = c.count;
        // The order of the changes is compared too, and the checks by index further down rely on
        // it.
        EXPECT_EQ(buttonSet(), (std::vector<MenuChange>{{CloseAllViews, c.views},
                                                        {CloseTopView, c.views},
                                                        {FuzzyView, c.views},
                                                        {FocusedView, c.views},
                                                        {CascadeViews, c.cascade}}));
    }
    EXPECT_EQ(historyMenuChanges(), (std::vector<MenuChange>{{app::cmd::OpenHistory, true},
                                                             {app::cmd::PurgeHistory, true}}));
    // "&Close top view" on the last open workspace.
    FixtureKb::resetState();
    // Raises the count from 0 to 1, so the close that follows is of the last workspace.
    workspacePreInit();
    const auto changes = workspaceCloseTop();
    EXPECT_EQ(state().openViewCount, 0);
    // Index 0 is CloseAllViews and index 4 is CascadeViews, in the order listed for buttonSet.
    EXPECT_FALSE(changes[0].enable);
    EXPECT_FALSE(changes[4].enable);
    workspaceCloseTop();
    EXPECT_EQ(state().openViewCount, 0) << "never below 0";
}

// Numbers 1 to 9 get three leading blanks, 10 to 99 one, and from 100 none, so one fixed field
// width would not reproduce these entries.
TEST(SkipTo, EntriesArePaddedAndNumberedInMemberOrder) {
    std::vector<std::string> titles;
    // 105 titles cross both changes of padding, 9 to 10 and 99 to 100.
    for (int k = 1; k <= 105; ++k)
        titles.push_back("Title " + std::to_string(k) + " . . .");
    const auto entries = skipToEntries(titles);
    ASSERT_EQ(entries.size(), 105u);
    EXPECT_EQ(entries[0], "   1  | Title 1 . . .");
    EXPECT_EQ(entries[8], "   9  | Title 9 . . .");
    EXPECT_EQ(entries[9], " 10  | Title 10 . . .");
    EXPECT_EQ(entries[98], " 99  | Title 99 . . .");
    EXPECT_EQ(entries[99], "100  | Title 100 . . .");
    EXPECT_EQ(entries[104], "105  | Title 105 . . .");
    EXPECT_TRUE(skipToEntries({}).empty());

    FixtureKb::resetState();
    skipToChoose(app::Family::Fuzzy, 12);
    // Each family has its own slot, Fuzzy at index 1; choosing there leaves index 0 alone.
    EXPECT_EQ(state().skipToChoice[1], 12);
    EXPECT_EQ(state().skipToChoice[0], 0);
    skipToChoose(app::Family::Fuzzy, 0); // a selection event without a selection
    // The zero overwrites the earlier 12 instead of being ignored.
    EXPECT_EQ(state().skipToChoice[1], 0);
}

} // namespace
