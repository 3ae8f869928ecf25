// The road of a writer reading a member's companions, end to end on the real program's
// start-up and shell over a copy of the sample knowledge base: launch a probe, read the
// member's So What, pick a metaphor, open its window and its So What window, then its
// transfer window, choose two metaphors with their observations and write them to a file
// through Save As.
#include "CompanionsTestSupport.h"

#include "RoadSupport.h"

#include "app/Shell.h"
#include "app/WindowSupport.h"
#include "companions/MetaphorTransferWindow.h"
#include "companions/MetaphorWindow.h"
#include "companions/ObservationsWindow.h"
#include "companions/Register.h"
#include "views/ProbeLaunchWindow.h"
#include "views/Register.h"
#include "wcl/ListControls.h"
#include "wcl/OtherControls.h"
#include "wcl/TextControls.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace corvanth;
using namespace corvanth::companions;
using namespace corvanth::companions::test;

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Chronicle (43) and Crown (17) of the sample, as the metaphor transfer text with observations
// gives them: in the list's order, Chronicle before Crown.
const char* const kExpectedFile =
    "Chronicle\r\n\r\n"
    "Chronicle: events in order, judged later.\r\n"
    "As a mode, the chronicle gathers the Trellides that turn on events in order, judged "
    "later.\r\n"
    "Look for it in openings, turning points and last pages.\r\n"
    "Annals and Afterwords: How Chronicles Judge. Written for this system.\r\n"
    "CONTEXTUAL OBSERVATIONS\r\n\r\n"
    "So what? When a draft leans on the chronicle, ask what the chronicle hides as well as what "
    "it shows."
    "----- End of metaphor description -----\r\n\r\n"
    "Crown\r\n\r\n"
    "Crown: the weight that comes with the honour.\r\n"
    "As a metaphor, the crown gathers the Trellides that turn on the weight that comes with the "
    "honour.\r\n"
    "Look for it in openings, turning points and last pages.\r\n"
    "Emblems of Office: A Handbook of Crowns, Chains and Keys. Written for this system.\r\n"
    "CONTEXTUAL OBSERVATIONS\r\n\r\n"
    "So what? When a draft leans on the crown, ask what the crown hides as well as what it "
    "shows.";

TEST(CompanionsRoad, FromAProbeToTwoMetaphorsWrittenToAFile) {
    views::wintest::SampleCopy kb;
    views::wintest::Program program(kb.folder);
    companions::registerWindowClasses();
    const std::string out = kb.folder + "/chosen metaphors.txt";
    bool walked = false;
    const int rc = program.run([&](app::VELK_SHELLWINDOW& shell) {
        views::DRUMEVIEW* launch = views::wintest::pressNewProbe(shell);
        ASSERT_NE(launch, nullptr);
        const int term =
            views::wintest::itemOfTerm(*launch, QStringLiteral("Betrayal (of a friend)"));
        ASSERT_GT(term, 0);
        pressEntry(*launch, QStringLiteral("LISTBOX1"), term);
        ASSERT_TRUE(press(*launch, QStringLiteral("PUSHBUTTON1")));
        auto* ws = newestOpen<views::PROBEYIELDALT>(QStringLiteral("PROBEYIELDALT"));
        ASSERT_NE(ws, nullptr);
        views::ViewPageWindow& page = *ws->focusedPage();
        EXPECT_EQ(views::wintest::comboEntries(page, QStringLiteral("COMBOBOXFOCUSED")),
                  (QStringList{"Bridge", "Chronicle", "Crown", "Reckoning"}));

        // The member's own observations beside the view.
        ASSERT_TRUE(press(page, QStringLiteral("SOWHATBUTTON")));
        auto* soWhat = newestOpen<ObservationsWindow>(QStringLiteral("SOWHATFOCUSED"));
        ASSERT_NE(soWhat, nullptr);
        EXPECT_EQ(
            soWhat->control<wcl::SINGLELINEEDIT>(QStringLiteral("SLESOWHATFOCUSED"))->TEXTVALUE(),
            app::shown(page.page().pageState().memberTitles[0]));
        EXPECT_FALSE(soWhat->field()->toPlainText().trimmed().isEmpty());
        ASSERT_TRUE(press(*soWhat, QStringLiteral("CANCELBUTTON")));

        // Crown's window, then its So What window.
        openMetaphor(page, QStringLiteral("Crown"));
        auto* crown = newestOpen<MetaphorWindow>(QStringLiteral("METAPHORSFOCUSED"));
        ASSERT_NE(crown, nullptr);
        EXPECT_TRUE(crown->citationField()->toPlainText().startsWith(
            QStringLiteral("Crown: the weight that comes with the honour.")));
        // The rich view shows a blank more at the edges of an italic run.
        EXPECT_EQ(crown->sourceField()->toPlainText().simplified(),
                  "Emblems of Office: A Handbook of Crowns, Chains and Keys. Written for this "
                  "system.");
        ASSERT_TRUE(press(*crown, QStringLiteral("SOWHATBUTTON")));
        auto* observations =
            newestOpen<ObservationsWindow>(QStringLiteral("METAPHORSFOCUSEDSOWHAT"));
        ASSERT_NE(observations, nullptr);
        EXPECT_TRUE(openWindows(QStringLiteral("METAPHORSFOCUSED")).isEmpty());
        EXPECT_EQ(observations->field()->toPlainText(),
                  "So what? When a draft leans on the crown, ask what the crown hides as well as "
                  "what it shows.");
        ASSERT_TRUE(press(*observations, QStringLiteral("CANCELBUTTON")));

        // The metaphor window again, then its transfer window: Chronicle and Crown to a file.
        ASSERT_TRUE(press(page, QStringLiteral("METAPHORBUTTON")));
        crown = newestOpen<MetaphorWindow>(QStringLiteral("METAPHORSFOCUSED"));
        ASSERT_NE(crown, nullptr);
        ASSERT_TRUE(press(*crown, QStringLiteral("TRANSFERBUTTON")));
        auto* transfer =
            newestOpen<MetaphorTransferWindow>(QStringLiteral("METAPHORSFOCUSEDTRANSFER"));
        ASSERT_NE(transfer, nullptr);
        ASSERT_EQ(transfer->list()->ITEMCOUNT(), 4);
        pressEntry(*transfer, QStringLiteral("FOC_META_TRANSLIST"), 3); // Crown
        pressEntry(*transfer, QStringLiteral("FOC_META_TRANSLIST"), 2); // Chronicle
        ASSERT_TRUE(press(*transfer, QStringLiteral("CHECKBOX1")));
        ASSERT_TRUE(press(*transfer, QStringLiteral("TOFILE")));
        SaveAsAnswer saveAs(QString::fromStdString(out));
        ASSERT_TRUE(press(*transfer, QStringLiteral("TRANSFERBUTTONFOCUSED")));
        EXPECT_EQ(saveAs.requests.size(), 1);
        EXPECT_TRUE(openWindows(QStringLiteral("METAPHORSFOCUSEDTRANSFER")).isEmpty());
        walked = true;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(walked);
    EXPECT_EQ(fileBytes(out), kExpectedFile);
}

} // namespace
