// Leading on from a member, end to end on the real program's start-up and shell over a copy of
// the sample knowledge base: launch "Lantern", find its second member without relata, open
// Relata on its first member and launch the related term, then What Else on the new
// workspace's member, answer Yes and launch an option.
#include "RoadSupport.h"

#include "app/CommandIds.h"
#include "companions/Register.h"
#include "rtf/Cp1252.h"
#include "views/ProbeLaunchWindow.h"
#include "views/Workspace.h"
#include "views/WorkspaceWindow.h"

#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace corvanth;
using namespace corvanth::views;
using namespace corvanth::views::wintest;

PROBEYIELDALT* frontWorkspace() {
    return newestOpen<PROBEYIELDALT>(QStringLiteral("PROBEYIELDALT"));
}

QString firstEntry(wcl::Window& window, const QString& list) {
    return window.control<wcl::LISTBOX>(list)->GETITEM(1);
}

TEST(LeadOnRoad, FromAProbeThroughRelataAndWhatElseToNewWorkspaces) {
    SampleCopy kb;
    Program program(kb.folder);
    companions::registerWindowClasses();
    bool walked = false;
    program.run([&](app::VELK_SHELLWINDOW& shell) {
        DRUMEVIEW* launch = pressNewProbe(shell);
        ASSERT_NE(launch, nullptr);
        const int lantern = itemOfTerm(*launch, QStringLiteral("Lantern"));
        ASSERT_GT(lantern, 0);
        doubleClick(*launch, QStringLiteral("LISTBOX1"), lantern);
        settle();
        PROBEYIELDALT* first = frontWorkspace();
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(first->CAPTION(), "Lantern");
        ViewPageWindow& page = *first->focusedPage();

        // Member 2: its related term leads to nothing new, so Relata closes at once and the
        // page disables its button; What Else has no options and shows the eliciting pointers.
        ASSERT_TRUE(click(page, QStringLiteral("BUTTON_NEXT")));
        ASSERT_TRUE(click(page, QStringLiteral("RELATABUTTON")));
        settle();
        EXPECT_TRUE(openWindows(QStringLiteral("RELATAFOCUSED")).isEmpty());
        EXPECT_FALSE(enabled(page, QStringLiteral("RELATABUTTON")));
        EXPECT_EQ(shell.POINTERKIND(), wcl::POINTER_DEFAULT);
        program.boxes.setAnswer(wcl::BoxYes);
        ASSERT_TRUE(click(page, QStringLiteral("WHATELSEBUTTON")));
        settle();
        EXPECT_TRUE(openWindows(QStringLiteral("WHATELSEFOCUSED1")).isEmpty());
        auto* eliciting = newestOpen<wcl::Window>(QStringLiteral("WHATELSEFOCUSED2"));
        ASSERT_NE(eliciting, nullptr);
        auto* pointers =
            eliciting->control<wcl::LISTBOX>(QStringLiteral("ELICITINGFOCUSEDPOINTERS"));
        ASSERT_EQ(pointers->ITEMCOUNT(), 2);
        EXPECT_EQ(pointers->GETITEM(1).trimmed(), "Echo");
        EXPECT_EQ(pointers->GETITEM(2).trimmed(), "Lantern");
        ASSERT_TRUE(click(*eliciting, QStringLiteral("CANCELBUTTON")));
        settle();
        EXPECT_TRUE(openWindows(QStringLiteral("WHATELSEFOCUSED3")).isEmpty());

        // Member 1: Relata lists Echo; launching it opens a workspace on Echo.
        ASSERT_TRUE(click(page, QStringLiteral("BUTTON_PREVIOUS")));
        ASSERT_TRUE(click(page, QStringLiteral("RELATABUTTON")));
        settle();
        auto* relata = newestOpen<wcl::Window>(QStringLiteral("RELATAFOCUSED"));
        ASSERT_NE(relata, nullptr);
        EXPECT_EQ(firstEntry(*relata, QStringLiteral("COREFOCUSEDPOINTERS")).trimmed(), "Echo");
        pick(*relata, QStringLiteral("COREFOCUSEDPOINTERS"), 1);
        ASSERT_TRUE(click(*relata, QStringLiteral("LAUNCHRELATEDPROBE")));
        settle();
        EXPECT_TRUE(openWindows(QStringLiteral("RELATAFOCUSED")).isEmpty());
        PROBEYIELDALT* echo = frontWorkspace();
        ASSERT_NE(echo, first);
        EXPECT_EQ(echo->CAPTION(), "Echo");
        EXPECT_EQ(shell.FRONTCHILD(), echo);

        // What Else on Echo's member: Yes builds the options; launching the first opens it.
        ASSERT_TRUE(click(*echo->focusedPage(), QStringLiteral("WHATELSEBUTTON")));
        settle();
        auto* whatElse = newestOpen<wcl::Window>(QStringLiteral("WHATELSEFOCUSED1"));
        ASSERT_NE(whatElse, nullptr);
        EXPECT_TRUE(whatElse->isVisible());
        EXPECT_EQ(shell.STATUSBAROBJ()->TEXT(),
                  "Options that expand out from your original probe term");
        const QString option = firstEntry(*whatElse, QStringLiteral("CURRENTVIEWPOINTERS"));
        ASSERT_FALSE(option.trimmed().isEmpty());
        pick(*whatElse, QStringLiteral("CURRENTVIEWPOINTERS"), 1);
        ASSERT_TRUE(click(*whatElse, QStringLiteral("LAUNCHEXPANDEDPROBEBUTTON")));
        settle();
        EXPECT_TRUE(openWindows(QStringLiteral("WHATELSEFOCUSED1")).isEmpty());
        PROBEYIELDALT* third = frontWorkspace();
        ASSERT_NE(third, echo);
        EXPECT_EQ(third->CAPTION(), app::shown(probeTermForHistory(rtf::toCp1252(option))));
        EXPECT_EQ(openWindows(QStringLiteral("PROBEYIELDALT")).size(), 3);
        walked = true;
    });
    EXPECT_TRUE(walked);
    // Every workspace wrote its history line.
    EXPECT_EQ(table::Table::open(kb.folder + "/MORVEL.DBT")->recordCount(), 3u);
}

} // namespace
