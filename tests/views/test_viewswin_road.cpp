// The road of one probe, end to end on the real program's start-up and shell over a copy of
// the sample knowledge base: Ctrl+N, pick a term, launch, move through both views, skip to a
// member, copy it to the clipboard, close; and "C&lose all views" restarting the numbering.
#include "RoadSupport.h"

#include "app/App.h"
#include "app/CommandIds.h"
#include "app/Shell.h"
#include "app/WindowSupport.h"
#include "views/PlainText.h"
#include "views/ProbeLaunchWindow.h"
#include "views/Register.h"
#include "views/SkipToWindow.h"
#include "views/WorkspaceWindow.h"
#include "wcl/ListControls.h"
#include "wcl/Menu.h"
#include "wcl/OtherControls.h"
#include "wcl/Services.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QMainWindow>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdlib.h> // mkdtemp

namespace {

using namespace corvanth;
using namespace corvanth::views;
using namespace corvanth::views::wintest;
namespace cmd = app::cmd;

QString position(wcl::Window& page) {
    return text(page, QStringLiteral("SINGLELINEEDIT2"));
}

TEST(Road, NewProbeThroughBothViewsToTheClipboardAndClosed) {
    SampleCopy kb;
    Program program(kb.folder);
    bool walked = false;
    const int rc = program.run([&](app::VELK_SHELLWINDOW& shell) {
        // Ctrl+N opens the launch window.
        DRUMEVIEW* launch = pressNewProbe(shell);
        ASSERT_NE(launch, nullptr);
        const int home = itemOfTerm(*launch, QStringLiteral("Home"));
        ASSERT_GT(home, 0);
        pick(*launch, QStringLiteral("LISTBOX1"), home);
        ASSERT_TRUE(click(*launch, QStringLiteral("PUSHBUTTON1")));
        settle();

        auto* ws = newestOpen<PROBEYIELDALT>(QStringLiteral("PROBEYIELDALT"));
        ASSERT_NE(ws, nullptr);
        EXPECT_EQ(shell.FRONTCHILD(), ws);
        EXPECT_EQ(ws->CAPTION(), "Home");
        ViewPageWindow& focused = *ws->focusedPage();
        ViewPageWindow& fuzzy = *ws->fuzzyPage();
        // Home: five Focused members; its Fuzzy row less what the Focused view shows leaves two.
        EXPECT_EQ(position(focused), "Member 1 of 5");
        EXPECT_FALSE(focused.citationField()->toPlainText().trimmed().isEmpty());
        click(focused, QStringLiteral("BUTTON_NEXT"));
        click(focused, QStringLiteral("BUTTON_LAST"));
        EXPECT_EQ(position(focused), "Member 5 of 5");
        click(focused, QStringLiteral("BUTTON_PREVIOUS"));
        EXPECT_EQ(position(focused), "Member 4 of 5");

        shell.menu()->COMMAND(cmd::FuzzyView);
        settle();
        EXPECT_EQ(ws->tabs()->CURRENTTAB(), "ALTTABCONTROL1_PAGE2");
        EXPECT_EQ(position(fuzzy), "Member 1 of 2");
        // What the Fuzzy page's field paints once its tab shows: its first member's citation.
        const QTextEdit& fuzzyCitation = *fuzzy.citationField();
        EXPECT_FALSE(fuzzyCitation.toPlainText().trimmed().isEmpty());
        click(fuzzy, QStringLiteral("BUTTON_LAST"));
        EXPECT_EQ(position(fuzzy), "Member 2 of 2");
        EXPECT_FALSE(enabled(fuzzy, QStringLiteral("SKIPTOBUTTON")));

        // Back to the Focused view and skip to member 2.
        shell.menu()->COMMAND(cmd::FocusedView);
        settle();
        ASSERT_TRUE(click(focused, QStringLiteral("SKIPTOBUTTON")));
        settle();
        auto* skip = newestOpen<SkipToWindow>(QStringLiteral("SKIPTOFOC"));
        ASSERT_NE(skip, nullptr);
        pick(*skip, QStringLiteral("LISTBOX1"), 2);
        settle();
        EXPECT_EQ(position(focused), "Member 2 of 5");

        // The member on the clipboard, without its codes; then the notice.
        const auto& texts = focused.page().pageState().memberTexts[1];
        const std::string expected = rtfClear(texts.first + "\r\n" + texts.second);
        const std::size_t boxesBefore = program.boxes.boxes().size();
        click(focused, QStringLiteral("CLIPBOARDBUTTON"));
        EXPECT_EQ(QApplication::clipboard()->text(), app::shown(expected));
        EXPECT_FALSE(QApplication::clipboard()->text().contains(QStringLiteral("\\par")));
        ASSERT_EQ(program.boxes.boxes().size(), boxesBefore + 1);
        EXPECT_EQ(program.boxes.boxes().back().title, "Contents copied to the Clipboard.");

        // "&Close top view" closes it; no view item is left enabled.
        shell.menu()->COMMAND(cmd::CloseTopView);
        settle();
        EXPECT_TRUE(openWindows(QStringLiteral("PROBEYIELDALT")).isEmpty());
        EXPECT_EQ(app::state().openViewCount, 0);
        for (const int id : {cmd::CloseAllViews, cmd::CloseTopView, cmd::FuzzyView,
                             cmd::FocusedView, cmd::CascadeViews})
            EXPECT_FALSE(shell.menu()->ITEMENABLED(id)) << id;
        walked = true;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(walked);
    auto history = table::Table::open(kb.folder + "/MORVEL.DBT");
    ASSERT_EQ(history->recordCount(), 1u);
    history->goTo(1);
    EXPECT_EQ(QString::fromStdString(history->readText("NUMBLE")).trimmed(),
              "Home | " + wcl::DATETEXT(QDate::currentDate()));
}

TEST(Road, CloseAllViewsRestartsTheNumbering) {
    SampleCopy kb;
    Program program(kb.folder);
    bool walked = false;
    program.run([&](app::VELK_SHELLWINDOW& shell) {
        const auto& terms = app::state().probeTerms;
        ASSERT_GE(terms.size(), 3u);
        auto open = [&](std::size_t row) {
            auto& sel = app::state().probeSelection;
            sel.term = terms[row].term;
            sel.focusedKey = static_cast<std::int16_t>(terms[row].focusedKey);
            sel.fuzzyKey = static_cast<std::int16_t>(terms[row].fuzzyKey);
            auto* ws = new PROBEYIELDALT(&shell);
            ws->SHOW();
            settle();
            return ws;
        };
        // 24 workspaces, each closed by its close box: the numbering has not restarted.
        for (int k = 0; k < 24; ++k)
            open(static_cast<std::size_t>(k % 3))->frame()->close();
        settle();
        ASSERT_EQ(app::state().viewSlotCounter, 24);
        shell.menu()->COMMAND(cmd::CloseAllViews);
        settle();
        EXPECT_EQ(app::state().openViewCount, 0);
        PROBEYIELDALT* next = open(2);
        EXPECT_FALSE(next->refused());
        EXPECT_EQ(program.programEnds, 0);
        EXPECT_EQ(next->focusedPage()->page().pageState().pageSlot, 1);
        std::vector<std::int16_t> shown = next->focusedPage()->page().pageState().memberElements;
        const auto& fuzzyShown = next->fuzzyPage()->page().pageState().memberElements;
        shown.insert(shown.end(), fuzzyShown.begin(), fuzzyShown.end());
        EXPECT_EQ(app::state().shownElements.list(), shown) << "only the new workspace's";
        walked = true;
    });
    EXPECT_TRUE(walked);
}

} // namespace
