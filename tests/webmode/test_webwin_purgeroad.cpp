// Purge and the Help menu end to end, on the real program's start-up and shell over a copy of
// the sample knowledge base: two bookmarks added, a page visited, a probe launched, then "Purge
// &history" with all three boxes and one of the two links removed; the tables and the menu
// after it; and every Help command opened once. Pages are the sample's local files.
#include "WebWindowSupport.h"

#include "AppTestSupport.h"
#include "RoadSupport.h"

#include "app/App.h"
#include "app/CommandIds.h"
#include "app/ProgramState.h"
#include "app/Shell.h"
#include "browsercontrol/WebBrowser.h"
#include "views/ProbeLaunchWindow.h"
#include "views/WorkspaceWindow.h"
#include "wcl/ButtonControls.h"
#include "wcl/Menu.h"
#include "wcl/OtherControls.h"
#include "webmode/BrowserWindow.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace corvanth;
using views::wintest::SampleCopy;
using namespace corvanth::webtest;
namespace cmd = app::cmd;

TEST(PurgeRoad, TwoLinksAVisitAndAProbeThenAFreshStartKeepingOneLinkAndEveryHelpWindow) {
    SampleRoad road;
    const SampleCopy& kb = road.kb;
    auto& onModal = road.onModal;
    bool walked = false;
    auto& modalShown = road.modalShown;
    const QString start = pageOf(kb, "start.htm");
    const int rc = road.run([&](app::VELK_SHELLWINDOW& shell) {
        EXPECT_FALSE(shell.menu()->ITEMENABLED(cmd::PurgeHistory)) << "no history yet";

        // Two links of the user's own, through the bookmark window's "add".
        const std::pair<QString, QString> added[] = {{"Start page", start},
                                                     {"Second page", start + "#second"}};
        for (const auto& [description, address] : added) {
            onModal = [&](wcl::Window& w) { click(w, "ADDBUTTON"); };
            shell.menu()->COMMAND(cmd::WebBookmarks);
            settle();
            auto* adding = newestOpen<wcl::Window>("ADD_ADDITION");
            ASSERT_NE(adding, nullptr);
            typeInto(*adding, "SINGLELINEEDIT1", description);
            typeInto(*adding, "SINGLELINEEDIT2", address);
            click(*adding, "ADDBUTTON");
            settle();
        }
        ASSERT_EQ(app::state().quistDbt->recordCount(), 2u);

        // A visit: the first bookmark fetched, in web mode; then back to probe mode.
        onModal = [&](wcl::Window& w) {
            pick(w, "LISTBOX1", 1);
            click(w, "FETCHBUTTON");
        };
        shell.menu()->COMMAND(cmd::WebBookmarks);
        settle();
        auto* browser = dynamic_cast<webmode::BROWSER*>(shell.FRONTCHILD());
        ASSERT_NE(browser, nullptr);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return browser->html()->LOCATIONURL() == start && !browser->animation()->PLAYING();
            },
            kLoadTimeoutMs));
        ASSERT_TRUE(clickTool(*browser, cmd::ReturnToMain));
        settle();
        EXPECT_EQ(app::state().quistNtx->recordCount(), 1u) << "the visit";

        // A probe.
        shell.menu()->COMMAND(cmd::NewProbe);
        settle();
        auto* launch = newestOpen<views::DRUMEVIEW>("DRUMEVIEW");
        ASSERT_NE(launch, nullptr);
        pick(*launch, "LISTBOX1", 2);
        ASSERT_TRUE(click(*launch, "PUSHBUTTON1"));
        settle();
        ASSERT_NE(dynamic_cast<views::PROBEYIELDALT*>(shell.FRONTCHILD()), nullptr);
        EXPECT_EQ(app::state().morvelDbt->recordCount(), 1u);
        EXPECT_TRUE(shell.menu()->ITEMENABLED(cmd::PurgeHistory));
        EXPECT_TRUE(shell.menu()->ITEMENABLED(cmd::OpenHistory));

        // A fresh start: all three boxes, then the first link removed.
        onModal = [&](wcl::Window& w) {
            for (const char* box : {"CHECKBOX1", "CHECKBOX2", "CHECKBOX3"})
                apptest::clickAtCentre(w, QString::fromLatin1(box));
            click(w, "CONTINUEBUTTON");
        };
        shell.menu()->COMMAND(cmd::PurgeHistory);
        settle();
        EXPECT_FALSE(shell.menu()->ITEMENABLED(cmd::OpenHistory));
        EXPECT_TRUE(shell.menu()->ITEMENABLED(cmd::PurgeHistory)) << "the links are still there";
        auto* removal = newestOpen<wcl::Window>("SELECTURLS");
        ASSERT_NE(removal, nullptr);
        EXPECT_EQ(listEntries(*removal, "LISTBOX1"), QStringList({"Start page", "Second page"}));
        pick(*removal, "LISTBOX1", 1);
        ASSERT_TRUE(click(*removal, "REMOVESELECTIONSBUTTON"));
        settle();
        EXPECT_TRUE(openWindows("SELECTURLS").isEmpty());
        EXPECT_TRUE(shell.menu()->ITEMENABLED(cmd::PurgeHistory));
        ASSERT_FALSE(app::state().bookmarkDescriptions.empty());
        EXPECT_EQ(QString::fromStdString(app::state().bookmarkDescriptions.front()).trimmed(),
                  QStringLiteral("Second page"));

        // Every Help command once: the modal ones end by their button, the others stay open.
        const std::uint16_t helps[] = {cmd::StartupHelp,  cmd::CommandCenter, cmd::IntensiveUse,
                                       cmd::ExtensiveUse, cmd::MetaphorsHelp, cmd::HistoryHelp,
                                       cmd::SourcesHelp,  cmd::ClipboardHelp, cmd::FileHelp,
                                       cmd::PrintingHelp, cmd::TransferHelp,  cmd::ElementsUpdate,
                                       cmd::About};
        modalShown.clear();
        for (const std::uint16_t id : helps) {
            onModal = [](wcl::Window& w) {
                for (const char* button : {"PUSHBUTTON1", "CANCELBUTTON"})
                    if (w.findControl(QString::fromLatin1(button))) {
                        click(w, button);
                        return;
                    }
            };
            shell.menu()->COMMAND(id);
            settle();
        }
        EXPECT_EQ(modalShown,
                  QStringList({"STARTUPHELP", "EXTENSIVE", "HISTORYHELP", "SOURCES", "TOCLIPBOARD",
                               "TOFILE", "TOPRINT", "TRANSFEROUT", "EL_UPDATE"}));
        for (const char* modeless : {"COMMANDCENT", "INTENSIVE", "MM_HELP", "_HELPABOUT"})
            EXPECT_EQ(openWindows(modeless).size(), 1) << modeless;
        walked = true;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(walked);

    EXPECT_TRUE(rowsOf(kb.folder + "/MORVEL.DBT").empty());
    EXPECT_TRUE(rowsOf(kb.folder + "/QUIST.NTX").empty());
    const auto links = rowsOf(kb.folder + "/QUIST.DBT");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].substr(0, 14), "Second page | ");
    support::FixtureKb::resetState();
}

} // namespace
