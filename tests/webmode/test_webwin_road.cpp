// Web mode end to end, on the real program's start-up and shell over a copy of the sample
// knowledge base: launch a probe, "&www" on its member, fetch the member's local page, type a
// second address and press Enter, Back, Forward, add the page to the bookmarks, return to probe
// mode, fetch the new bookmark, and relaunch the probe from the history window. Every page is
// a local file; the process sends anything else to a proxy on 127.0.0.1 that does not exist.
#include "WebWindowSupport.h"

#include "AppTestSupport.h"
#include "RoadSupport.h"

#include "app/App.h"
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
#include "webmode/AddressHistory.h"
#include "webmode/BrowserWindow.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>

namespace {

using namespace corvanth;
using views::wintest::SampleCopy;
using namespace corvanth::webtest;
using webmode::BROWSER;
namespace cmd = app::cmd;

int itemOf(wcl::Window& window, const QString& list, const QString& text) {
    const QStringList entries = listEntries(window, list);
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].trimmed() == text)
            return i + 1;
    }
    return 0;
}

BROWSER* front(app::VELK_SHELLWINDOW& shell) {
    return dynamic_cast<BROWSER*>(shell.FRONTCHILD());
}

TEST(WebRoad, FromAProbeToItsPagesTheBookmarksAndBackThroughTheHistory) {
    SampleRoad road;
    const SampleCopy& kb = road.kb;
    auto& onModal = road.onModal;
    bool walked = false;
    const int rc = road.run([&](app::VELK_SHELLWINDOW& shell) {
        // Launch "Betrayal (of a friend)", whose first member has a local page.
        shell.menu()->COMMAND(cmd::NewProbe);
        settle();
        auto* launch = newestOpen<views::DRUMEVIEW>("DRUMEVIEW");
        ASSERT_NE(launch, nullptr);
        const int term = itemOf(*launch, "LISTBOX1", "Betrayal (of a friend)");
        ASSERT_GT(term, 0);
        pick(*launch, "LISTBOX1", term);
        ASSERT_TRUE(click(*launch, "PUSHBUTTON1"));
        settle();
        auto* ws = dynamic_cast<views::PROBEYIELDALT*>(shell.FRONTCHILD());
        ASSERT_NE(ws, nullptr);

        // "&www" on the member, and fetch its link.
        ASSERT_TRUE(click(*ws->focusedPage(), "BROWSERBUTTON"));
        settle();
        wcl::Window* context = newestOpen<wcl::Window>("CONTEXTSMT");
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(listEntries(*context, "LISTBOX1"),
                  QStringList({"Corvanth sample: glossary entry for Trellide "}));
        pick(*context, "LISTBOX1", 1);
        ASSERT_TRUE(click(*context, "FETCHBUTTON"));
        settle();
        BROWSER* b = front(shell);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(shell.menu()->hasItem(cmd::Back)) << "web mode";
        // Stored relative to the knowledge base's folder, it opens this copy's own page.
        ASSERT_EQ(app::state().urlToOpen, "pages/glossary.htm");
        const QString glossary = pageOf(kb, "glossary.htm");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return b->html()->LOCATIONURL() == glossary && !b->animation()->PLAYING() &&
                       b->menu()->ITEMENABLED(cmd::Back);
            },
            kLoadTimeoutMs));
        const QString glossaryTitle = b->CAPTION();

        // A second address typed, Enter, Back, Forward.
        const QString start = pageOf(kb, "start.htm");
        typeAddress(*b, start);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return b->html()->LOCATIONURL() == start && b->CAPTION() != glossaryTitle &&
                       !b->animation()->PLAYING();
            },
            kLoadTimeoutMs));
        const QString startTitle = b->CAPTION().mid(10);
        EXPECT_EQ(webmode::browserHistory().entries(), QStringList({start, glossary}));
        ASSERT_TRUE(clickTool(*b, cmd::Back));
        EXPECT_TRUE(waitForPage(*b, glossary, glossaryTitle.mid(10)));
        ASSERT_TRUE(clickTool(*b, cmd::Forward));
        EXPECT_TRUE(waitForPage(*b, start, startTitle));

        // Into the bookmarks, and back to probe mode.
        ASSERT_TRUE(clickTool(*b, cmd::AddBookmark));
        ASSERT_TRUE(clickTool(*b, cmd::ReturnToMain));
        settle();
        EXPECT_FALSE(shell.menu()->hasItem(cmd::Back));
        EXPECT_TRUE(shell.menu()->TOOLBAROBJ()->isShown());

        // The bookmark list shows the new link first; fetching it opens a second window.
        QStringList listed;
        onModal = [&](wcl::Window& w) {
            listed = listEntries(w, "LISTBOX1");
            pick(w, "LISTBOX1", 1);
            click(w, "FETCHBUTTON");
        };
        shell.menu()->COMMAND(cmd::WebBookmarks);
        settle();
        ASSERT_FALSE(listed.isEmpty());
        EXPECT_EQ(listed.first(), startTitle + " ");
        BROWSER* second = front(shell);
        ASSERT_NE(second, nullptr);
        ASSERT_NE(second, b);
        EXPECT_TRUE(waitForPage(*second, start, startTitle));

        // The history window relaunches the probe (its line reads back as "Betrayal  ").
        const int viewsBefore = app::state().openViewCount;
        ASSERT_TRUE(shell.menu()->ITEMENABLED(cmd::OpenHistory));
        shell.menu()->COMMAND(cmd::OpenHistory);
        settle();
        wcl::Window* history = newestOpen<wcl::Window>("DUALHISTORY");
        ASSERT_NE(history, nullptr);
        wcl::Window* probes =
            history->control<wcl::TABCONTROL>("TABCONTROL1")->PAGE("PROBEHISTORY");
        doubleClick(*probes, "LISTBOX1", 1);
        settle();
        EXPECT_TRUE(openWindows("DUALHISTORY").isEmpty());
        EXPECT_EQ(app::state().openViewCount, viewsBefore + 1);
        EXPECT_NE(dynamic_cast<views::PROBEYIELDALT*>(shell.FRONTCHILD()), nullptr);
        walked = true;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(walked);

    const auto visits = rowsOf(kb.folder + "/QUIST.NTX");
    ASSERT_EQ(visits.size(), 2u) << "the context fetch and the bookmark fetch";
    EXPECT_EQ(visits[0].substr(0, visits[0].find('|', visits[0].find(" | ") + 3)),
              "Corvanth sample: glossary entry for Trellide | pages/glossary.htm");
    const auto links = rowsOf(kb.folder + "/QUIST.DBT");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_TRUE(links[0].size() > 3 &&
                links[0].substr(links[0].find(" | ") + 3) == pageOf(kb, "start.htm").toStdString())
        << links[0];
    EXPECT_EQ(rowsOf(kb.folder + "/MORVEL.DBT").size(), 2u);
    support::FixtureKb::resetState();
}

} // namespace
