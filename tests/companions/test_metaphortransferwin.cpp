// The metaphor transfer windows on the real widgets: the sorted list tied to the metaphor
// numbers, the twins' presets, Complete transfer enabled by the first selection, the exact
// metaphor transfer text to the clipboard and to a file, and the cases that write nothing.
#include "CompanionsTestSupport.h"

#include "companions/MetaphorTransferWindow.h"
#include "companions/MetaphorWindow.h"
#include "wcl/ButtonControls.h"
#include "wcl/ListControls.h"

#include <QApplication>
#include <QClipboard>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace corvanth;
using namespace corvanth::companions;
using namespace corvanth::companions::test;

// The control names carry the family in them, so helpers that press or inspect a control by name
// go through listOf and completeOf. Both functions answer with the Fuzzy name for anything that is
// not Focused.
const char* listOf(app::Family f) {
    return f == app::Family::Focused ? "FOC_META_TRANSLIST" : "FUZ_META_TRANSLIST";
}
const char* completeOf(app::Family f) {
    return f == app::Family::Focused ? "TRANSFERBUTTONFOCUSED" : "TRANSFERBUTTONFUZZY";
}

// The entries of Alpha's member 2 (element 102) as the list shows them, and their texts after
// conversion.
enum Entry { Aardvark = 1, Anchor, Bridge, Cage, Dawn };
// Name, blank line, citation, source. The text has no line break at its end, so whatever follows
// is joined straight onto it: in the expected output the separator's dashes come directly after
// "metaphor 7".
const char* const kAnchorText = "Anchor\r\n\r\nAnchor: what holds\r\nSource of metaphor 7";
// The leading line break ends the source line of the text before it, which has none of its own.
// The heading is then followed by a blank line and the observations.
const char* const kAnchorObservations =
    "\r\nCONTEXTUAL OBSERVATIONS\r\n\r\nAsk what the anchor keeps";
// This citation contains a line break of its own, and the blank that begins its second line must
// survive the transfer.
const char* const kBridgeText =
    "Bridge\r\n\r\nBridge: a crossing\r\n between banks\r\nThe Bridge Book";
const char* const kBridgeObservations =
    "\r\nCONTEXTUAL OBSERVATIONS\r\n\r\nAsk what the bridge joins";
// Stands between two descriptions and never after the last one. Its two closing line breaks put a
// blank line in front of the next name.
const char* const kSeparator = "----- End of metaphor description -----\r\n\r\n";

// A transfer window of the family, opened as a person opens it: on Alpha's page of that family,
// at member `member`, a metaphor window on Anchor (or the first entry), then its Transfer Out.
struct Transfer {
    // Presses BUTTON_NEXT member - 1 times, so member 1 stays on the page as launched and member 2
    // takes one press. A window that did not open is reported by an exception because the ASSERT
    // macros return from the function and cannot be used in a constructor; gtest turns the
    // exception into a failure of the test.
    Transfer(app::Family f, int member, const QString& metaphor = QStringLiteral("Anchor"))
        : family(f) {
        workspace = c.launch("Alpha");
        page = &c.page(*workspace, family);
        for (int m = 1; m < member; ++m)
            press(*page, QStringLiteral("BUTTON_NEXT"));
        // `metaphor` has to name an entry of the member just reached, since the transfer window is
        // reached through the metaphor window this opens.
        openMetaphor(*page, metaphor);
        auto* metaphorWindow = newestOpen<MetaphorWindow>(
            QString::fromLatin1(f == app::Family::Focused ? "METAPHORSFOCUSED" : "METAPHORSFUZZY"));
        if (!metaphorWindow)
            throw std::runtime_error("no metaphor window");
        press(*metaphorWindow, QStringLiteral("TRANSFERBUTTON"));
        window = newestOpen<MetaphorTransferWindow>(QString::fromLatin1(
            f == app::Family::Focused ? "METAPHORSFOCUSEDTRANSFER" : "METAPHORSFUZZYTRANSFER"));
        if (!window)
            throw std::runtime_error("no transfer window");
    }
    wcl::LISTBOX* list() const { return window->list(); }
    // List items count from 1, so the loop runs up to and including ITEMCOUNT; an empty list gives
    // an empty result.
    QStringList entries() const {
        QStringList names;
        for (int n = 1; n <= list()->ITEMCOUNT(); ++n)
            names.append(list()->GETITEM(n));
        return names;
    }
    // Clicks the entries one after the other, by their position from 1. A second click on an entry
    // takes its selection back, so {1, 2, 2, 1} ends with nothing chosen.
    void choose(std::initializer_list<int> items) {
        for (int item : items)
            pressEntry(*window, QString::fromLatin1(listOf(family)), item);
    }
    // The tests expect this press to close the window, which sets `window` to null. Whatever is
    // needed from the window or its list must be read before the call.
    bool complete() { return press(*window, QString::fromLatin1(completeOf(family))); }
    bool completeEnabled() const {
        return views::wintest::enabled(*window, QString::fromLatin1(completeOf(family)));
    }

    app::Family family;
    // Declared ahead of the pointers below, which are borrowed from what it launches and are not
    // deleted here.
    CompanionKb c;
    views::PROBEYIELDALT* workspace = nullptr;
    views::ViewPageWindow* page = nullptr;
    // A QPointer turns null when its window is destroyed, which is how the tests see that the
    // window has closed.
    QPointer<MetaphorTransferWindow> window;
};

TEST(MetaphorTransferWindow, ListsTheMembersMetaphorsByNameWithTheTwinsPresets) {
    for (const app::Family family : {app::Family::Focused, app::Family::Fuzzy}) {
        SCOPED_TRACE(family == app::Family::Focused ? "Focused" : "Fuzzy");
        // The Focused page goes to member 2 for its five metaphors; the Fuzzy page stays on member
        // 1, which has two.
        Transfer t(family, family == app::Family::Focused ? 2 : 1);
        EXPECT_EQ(t.window->OWNER(), t.workspace);
        EXPECT_EQ(t.window->CAPTION(), "Transfer Out");
        if (family == app::Family::Focused) {
            // Element 102: Bridge 3, Dawn 5, Anchor 7, Cage 12, Aardvark 20, in order of name.
            EXPECT_EQ(t.entries(), (QStringList{"Aardvark", "Anchor", "Bridge", "Cage", "Dawn"}));
            // The numbers follow the sorted names, giving 20, 7, 3, 12, 5. Sorting the names
            // without carrying their numbers along would leave 3, 5, 7, 12, 20 and fail here.
            const QList<int> numbers{kAardvark, kAnchor, kBridge, kCage, kDawn};
            for (int n = 1; n <= 5; ++n) {
                EXPECT_EQ(t.list()->GETVALUE(n).toInt(), numbers[n - 1]) << n;
            }
        } else {
            EXPECT_EQ(t.entries(), (QStringList{"Anchor", "Bridge"}));
        }
        // Nothing is preselected, and Complete transfer stays disabled until an entry has been
        // clicked.
        EXPECT_EQ(t.list()->SELECTEDCOUNT(), 0);
        EXPECT_FALSE(t.completeEnabled());
        EXPECT_FALSE(t.window->control<wcl::CHECKBOX>(QStringLiteral("CHECKBOX1"))->CHECKED());
        // Here the twins differ: Fuzzy opens with the clipboard as its destination, Focused with
        // neither button pressed. A Focused transfer therefore needs a destination chosen first.
        EXPECT_EQ(t.window->control<wcl::RADIOBUTTON>(QStringLiteral("TOCLIPBOARD"))->PRESSED(),
                  family == app::Family::Fuzzy);
        EXPECT_FALSE(t.window->control<wcl::RADIOBUTTON>(QStringLiteral("TOFILE"))->PRESSED());
        EXPECT_EQ(statusText(), "This process does not delete the metaphors and modes");
    }
}

TEST(MetaphorTransferWindow, TheFocusedWindowOpensWithTheFocusInTheList) {
    Transfer t(app::Family::Focused, 1);
    // hasFocus() is true only for the widget that holds the application's keyboard focus, so the
    // window has to be active before the list is asked.
    QApplication::setActiveWindow(t.window);
    settle();
    EXPECT_TRUE(t.list()->hasFocus());
}

// The metaphor transfer text as the clipboard receives it, for choices on the Fuzzy window.
struct TextCase {
    const char* what;
    // Positions from 1, as in Entry. The order of the clicks matters to the first case, which
    // clicks Bridge before Anchor and still expects Anchor first: the text follows the list, not
    // the clicks.
    std::vector<int> items; // list entries clicked, in order
    bool observations;
    std::string text;
};

TEST(MetaphorTransferWindow, WritesTheMetaphorTransferTextOfTheChoiceToTheClipboard) {
    // Held as std::string so that + joins texts; two character pointers cannot be added.
    const std::string anchor = kAnchorText, bridge = kBridgeText;
    // An entry without a record adds neither text nor separator, so Aardvark with Anchor gives
    // Anchor alone, and Aardvark alone gives a single blank. A missing part leaves its line breaks
    // behind: Cage has no source, so an empty line stands between "Metaphor 12" and the heading,
    // and Dawn without observations still gets the heading and its blank line.
    const TextCase cases[] = {
        {"two chosen", {Bridge, Anchor}, false, anchor + kSeparator + bridge},
        {"two chosen with observations",
         {Anchor, Bridge},
         true,
         anchor + kAnchorObservations + kSeparator + bridge + kBridgeObservations},
        {"the first record missing", {Aardvark, Anchor}, false, anchor},
        {"no record found", {Aardvark}, false, " "},
        {"a source missing",
         {Cage, Dawn},
         true,
         std::string("Cage\r\n\r\nMetaphor 12\r\n\r\nCONTEXTUAL OBSERVATIONS\r\n\r\nSo what of "
                     "metaphor 12") +
             kSeparator +
             "Dawn\r\n\r\nMetaphor 5\r\nSource of metaphor 5\r\nCONTEXTUAL OBSERVATIONS\r\n\r\n"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each case, because completing the transfer closes it. Member 2 of the
        // Focused page lists all five entries but presets no destination, hence the press of
        // TOCLIPBOARD.
        Transfer t(app::Family::Focused, 2);
        ASSERT_TRUE(press(*t.window, QStringLiteral("TOCLIPBOARD")));
        for (int item : c.items)
            t.choose({item});
        if (c.observations) {
            ASSERT_TRUE(press(*t.window, QStringLiteral("CHECKBOX1")));
        }
        // A known text goes in first, so that what the previous case copied cannot pass for the
        // result of this one.
        QApplication::clipboard()->setText(QStringLiteral("held before"));
        const qsizetype boxes = t.c.ui->boxes.size();
        ASSERT_TRUE(t.complete());
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromStdString(c.text));
        // Stops the test if no box was added, because back() below needs the new box to be there.
        ASSERT_EQ(t.c.ui->boxes.size(), boxes + 1);
        EXPECT_EQ(t.c.ui->boxes.back().title, "Contents copied to the Clipboard.");
        EXPECT_EQ(t.c.ui->boxes.back().text, " ");
        EXPECT_TRUE(t.window.isNull()) << "Complete transfer closes the window";
    }
}

TEST(MetaphorTransferWindow, ToAFileWritesTheTextAsUtf8WithCrLf) {
    Transfer t(app::Family::Fuzzy, 1);
    // The chosen name has no extension, and the text is looked for under exactly this name,
    // although the dialog starts from "*.TXT".
    const std::string path = t.c.kb.folder() + "/Chosen metaphors";
    // The prepared answer must exist before Complete transfer is pressed, since that press asks
    // for the file name. It also records the requests checked below.
    SaveAsAnswer saveAs(QString::fromStdString(path));
    ASSERT_TRUE(press(*t.window, QStringLiteral("TOFILE")));
    t.choose({1, 2});
    ASSERT_TRUE(t.complete());
    ASSERT_EQ(saveAs.requests.size(), 1);
    EXPECT_EQ(saveAs.requests[0].caption, "Save selection to a file");
    EXPECT_EQ(saveAs.requests[0].initialName, "*.TXT");
    // Binary mode keeps the stream from turning CR LF into LF on Windows. The comparison covers
    // the whole file, so a byte order mark or a line break added at the end would fail it.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), std::string(kAnchorText) + kSeparator + kBridgeText);
    EXPECT_TRUE(t.window.isNull());
}

// Complete transfer closes the window in every case; these write nothing at all.
TEST(MetaphorTransferWindow, CasesThatWriteNothingCloseTheWindow) {
    struct Case {
        const char* what;
        app::Family family;
        std::vector<int> clicks; // list entries clicked
        // Null leaves the window's preset alone: the clipboard on the Fuzzy window, no destination
        // on the Focused one.
        const char* destination; // radio button pressed first, or null
        QString saveAsAnswer;
    };
    // Each case stops the writing at a different point: no entry left selected although the
    // clipboard is preset, an entry but no destination, an entry and a file but no file name. The
    // null QString is the answer of a cancelled Save As.
    const Case cases[] = {
        {"every entry deselected", app::Family::Fuzzy, {1, 2, 2, 1}, nullptr, {}},
        {"the Focused window with neither destination", app::Family::Focused, {1}, nullptr, {}},
        {"Save As cancelled", app::Family::Fuzzy, {1}, "TOFILE", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Transfer t(c.family, 1);
        SaveAsAnswer saveAs(c.saveAsAnswer);
        if (c.destination) {
            ASSERT_TRUE(press(*t.window, QString::fromLatin1(c.destination)));
        }
        for (int item : c.clicks)
            t.choose({item});
        // In the first case nothing is selected any more at this point, yet the button is still
        // enabled: deselecting does not disable it again.
        EXPECT_TRUE(t.completeEnabled()) << "a selection event enables Complete transfer";
        QApplication::clipboard()->setText(QStringLiteral("held before"));
        // Counts the entries of the knowledge base's folder. std::distance uses up the iterator it
        // is given, so the count after the transfer starts from a new one.
        const auto filesBefore = std::distance(std::filesystem::directory_iterator(t.c.kb.folder()),
                                               std::filesystem::directory_iterator());
        const qsizetype boxes = t.c.ui->boxes.size();
        ASSERT_TRUE(t.complete());
        EXPECT_TRUE(t.window.isNull());
        EXPECT_EQ(QApplication::clipboard()->text(), "held before");
        EXPECT_EQ(t.c.ui->boxes.size(), boxes) << "a message was shown";
        // The dialog is asked for once when TOFILE was pressed and not at all in the other cases.
        EXPECT_EQ(saveAs.requests.size(), c.destination ? 1 : 0);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.c.kb.folder()),
                                std::filesystem::directory_iterator()),
                  filesBefore);
    }
}

TEST(MetaphorTransferWindow, CancelWritesNothingAndShowsTheMetaphorWindowsStatus) {
    Transfer t(app::Family::Focused, 1);
    // With an entry chosen there is something that Cancel could wrongly write.
    t.choose({1});
    QApplication::clipboard()->setText(QStringLiteral("held before"));
    const qsizetype boxes = t.c.ui->boxes.size();
    ASSERT_TRUE(press(*t.window, QStringLiteral("CANCELBUTTON")));
    EXPECT_TRUE(t.window.isNull());
    // The status text is the metaphor window's, although the last check finds no such window open:
    // Cancel sets the text without bringing the window back.
    EXPECT_EQ(statusText(), "An influential, even dominating thinking process");
    EXPECT_EQ(QApplication::clipboard()->text(), "held before");
    EXPECT_EQ(t.c.ui->boxes.size(), boxes);
    EXPECT_TRUE(openWindows(QStringLiteral("METAPHORSFOCUSED")).isEmpty());
}

// The list is the family's ElementMetaphors when the transfer window opens: the page moved on
// after the metaphor window opened, to a member without metaphors.
TEST(MetaphorTransferWindow, ListsTheMemberCurrentWhenItOpens) {
    // Set up by hand instead of through Transfer, because the page has to move between the opening
    // of the metaphor window and the press of its Transfer Out.
    CompanionKb c;
    views::PROBEYIELDALT* ws = c.launch("Alpha");
    views::ViewPageWindow& page = c.page(*ws, app::Family::Focused);
    openMetaphor(page, QStringLiteral("Anchor"));
    auto* metaphorWindow = newestOpen<MetaphorWindow>(QStringLiteral("METAPHORSFOCUSED"));
    ASSERT_NE(metaphorWindow, nullptr);
    ASSERT_TRUE(press(page, QStringLiteral("BUTTON_NEXT")));
    ASSERT_TRUE(press(page, QStringLiteral("BUTTON_NEXT"))); // member 3: no metaphors
    ASSERT_TRUE(press(*metaphorWindow, QStringLiteral("TRANSFERBUTTON")));
    auto* t = newestOpen<MetaphorTransferWindow>(QStringLiteral("METAPHORSFOCUSEDTRANSFER"));
    ASSERT_NE(t, nullptr);
    // Anchor belongs to member 1, where the metaphor window was opened. A list taken over from
    // that moment would not be empty.
    EXPECT_EQ(t->list()->ITEMCOUNT(), 0);
    EXPECT_FALSE(views::wintest::enabled(*t, QStringLiteral("TRANSFERBUTTONFOCUSED")));
}

} // namespace
