// Tests of start-up: the text rules, the lists loaded from the tables, the index rebuild, the
// tables that fail to open, and the end without the web-browser control.
#include "AppTestSupport.h"

#include "app/App.h"
#include "app/ProgramState.h"
#include "app/Shell.h"
#include "app/TextRules.h"
#include "support/FixtureKb.h"
#include "table/FaultyFileIO.h"
#include "table/Table.h"
#include "table/Verify.h"
#include "wcl/ErrorHandler.h"

#include <QApplication>
#include <QMainWindow>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <malloc.h>

namespace corvanth::apptest {
namespace {

using app::state;
using support::FixtureKb;

// A marker is found by prefix, so these rules keep the markers apart. Matching is not symmetric,
// which is why the inner loop runs over the same list and tries each pair both ways round. If one
// marker began with another, an item holding the longer one would also be taken for the shorter.
TEST(TextRules, MarkersKeepTheirConstraints) {
    const std::string_view markers[] = {app::WelcomeMarker, app::IndexRebuildMarker,
                                        app::IndexBuiltMarker};
    for (auto a : markers) {
        // A settings text is padded to 160 characters in its record, as SettingsAreKeptAsStored
        // shows, so a longer marker could not be stored whole.
        EXPECT_LE(a.size(), 160u);
        EXPECT_EQ(app::trimRight(a), a) << "a marker with trailing blanks could never match";
        for (auto b : markers)
            if (a != b) {
                EXPECT_FALSE(app::textMatches(a, b)) << a << " begins with " << b;
            }
    }
}

// The marker has to stand at the very start of the item, in the same case: "mark" and " MARK" both
// fail against "MARK". Text after the marker does no harm, so "MARKED and more" matches. The empty
// marker is the exception to the prefix rule: it matches an item of blanks but not "x".
TEST(TextRules, SettingItemsMatchByPrefixWithoutTrailingBlanks) {
    struct Case {
        std::string item;
        std::string marker;
        bool matches;
    } cases[] = {
        {"", "MARK", false},
        {std::string(160, ' '), "MARK", false},
        {"MARK", "MARK", true},
        {"MARK" + std::string(156, ' '), "MARK", true},
        {"MARKED and more", "MARK", true},
        {"MAR", "MARK", false},
        {"mark", "MARK", false},
        {" MARK", "MARK", false},
        {"Reserved", "Reserved", true},
        {"Reserved for a later mode   ", "Reserved", true},
        {"   ", "", true},
        {"x", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::settingMatches(c.item, c.marker), c.matches) << '"' << c.item << '"';
}

// Leading blanks and a sign are accepted, reading stops at the first character that does not
// belong to the number, and a text without a number gives 0. The result then wraps at 65536: 70000
// becomes 70000 - 65536 = 4464, 65536 becomes 0 and -1 becomes 65535.
TEST(TextRules, NumbersAreReadAndNarrowedTo16Bits) {
    struct Case {
        std::string text;
        std::uint16_t value;
    } cases[] = {{"7", 7},      {"  42", 42},     {"12abc", 12}, {"", 0},
                 {"abc", 0},    {"65535", 65535}, {"65536", 0},  {"70000", 4464},
                 {"-1", 65535}, {"3.9", 3},       {"+5", 5}};
    for (const Case& c : cases)
        EXPECT_EQ(app::narrow16(app::numericValue(c.text)), c.value) << '"' << c.text << '"';
}

// The description is what stands before the first bar, with its blank kept. The address begins two
// characters after the bar whatever the skipped character is, and loses its trailing blanks.
// Counting from 1, a bar at 13 gives an address from 15. An entry without a bar counts as a bar at
// 0, so the address starts at character 2 and "no bar here" becomes "o bar here".
TEST(TextRules, LinkEntriesSplitAtTheFirstBar) {
    struct Case {
        std::string entry, description, address;
    } cases[] = {
        {"Style guide | http://127.0.0.1/style   ", "Style guide ", "http://127.0.0.1/style"},
        {"A | b | c", "A ", "b | c"},
        {"|  x", "", " x"},
        {"no bar here  ", "", "o bar here"},
        {"Ends with bar |", "Ends with bar ", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const app::LinkParts p = app::splitLinkEntry(c.entry);
        EXPECT_EQ(p.description, c.description) << c.entry;
        EXPECT_EQ(p.address, c.address) << c.entry;
    }
}

// Start-up's table part on a fixture, failing the test on a table error.
void openOrFail(FixtureKb& kb) {
    kb.write();
    app::APP application(kb.folder());
    const auto failure = application.openKnowledgeBase();
    // The tests read state() after this function has returned and its APP object is gone, so the
    // lists and open tables have to outlive that object. A failed ASSERT leaves this helper but
    // not the test that called it, which is marked as failed and goes on.
    ASSERT_FALSE(failure) << failure->message;
}

// A notice puts a word joiner after every "/", so that no path is broken there.
QString withoutJoiners(QString text) {
    return text.remove(QChar(0x2060));
}

// Takes the notice as it was shown, before withoutJoiners has removed what is looked for here. A
// "/" as the last character fails too, because nothing follows it, and a text without any "/"
// passes.
void expectUnbreakablePaths(const QString& text) {
    for (qsizetype i = text.indexOf(QLatin1Char('/')); i >= 0;
         i = text.indexOf(QLatin1Char('/'), i + 1))
        EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == QChar(0x2060))
            << "a break is allowed after the / at " << i << " of " << text.toStdString();
}

// Eight items go in and six come out: 22 and 23 begin with "Reserved" and are skipped, while 27
// begins with blanks and is therefore kept. The blank item 24 stays as an entry with an empty name
// and the number 0.
TEST(Startup, MetaphorListSkipsReservedItemsAndKeepsBlankOnes) {
    FixtureKb kb;
    kb.setting(21, "Irony | 7");
    kb.setting(22, "Reserved");
    kb.setting(23, "Reserved, later a mode | 9");
    kb.setting(24, "");
    kb.setting(25, "Chiasmus | 70001");
    kb.setting(26, "Parable|3"); // the number is read from two characters after the bar
    kb.setting(27, "  Reserved | 4");
    kb.setting(28, "no bar");
    openOrFail(kb);
    // A name is cut one character before the bar, where a blank is expected, so "Parable|3" loses
    // its last letter and becomes "Parabl". Its number is 0 because nothing stands two characters
    // after the bar. "no bar" gives an empty name, and 70001 wraps to 4465.
    const std::vector<std::pair<std::string, std::uint16_t>> expected{
        {"Irony", 7},  {"", 0},           {"Chiasmus", 70001 - 65536},
        {"Parabl", 0}, {"  Reserved", 4}, {"", 0}};
    ASSERT_EQ(state().metaphors.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(state().metaphors[i].name, expected[i].first) << i;
        EXPECT_EQ(state().metaphors[i].number, expected[i].second) << i;
    }
}

TEST(Startup, SettingsAreKeptAsStored) {
    FixtureKb kb;
    kb.setting(6, "Sample edition");
    kb.setting(20, "last");
    openOrFail(kb);
    ASSERT_EQ(state().settings.size(), 20u);
    // Record 6 is at index 5, since records count from 1 and the list from 0. "Sample edition" has
    // 14 characters, so 146 blanks fill it up to 160; code that compares a settings item has to
    // allow for them.
    EXPECT_EQ(state().settings[5], "Sample edition" + std::string(160 - 14, ' '));
    EXPECT_EQ(app::trimRight(state().settings[19]), "last");
}

// The three lists belong together by index: the third argument of term() lands in focusedKeys and
// the fourth in fuzzyKeys. The blank term therefore has to keep its entry, with the keys 0 and 0;
// dropping it would shift the keys 301 and 302 onto the wrong term.
TEST(Startup, ProbeTermListKeepsTrailingBlanksAndItsKeyLists) {
    FixtureKb kb;
    kb.term("metaphor (figure)", 12, 1, 2);
    kb.term(" ", 0, 0, 0);
    kb.term("chiasmus", 65537, 301, 302);
    openOrFail(kb);
    const auto& terms = state().probeTerms;
    ASSERT_EQ(terms.size(), 3u);
    // The term has 17 characters and is filled with 29 blanks to 46, so a lookup by plain text
    // needs the blanks trimmed first.
    EXPECT_EQ(terms[0].term, "metaphor (figure)" + std::string(46 - 17, ' '));
    EXPECT_EQ(terms[0].number, 12);
    EXPECT_EQ(terms[2].number, 1); // 65537 narrowed
    EXPECT_EQ(terms[1].term, std::string(46, ' '));
    EXPECT_EQ(state().focusedKeys, (std::vector<std::uint16_t>{1, 0, 301}));
    EXPECT_EQ(state().fuzzyKeys, (std::vector<std::uint16_t>{2, 0, 302}));
    // DRUME.DBF is read once and closed; the other eight stay open.
    EXPECT_FALSE(state().drumeDbf);
    for (const auto* t :
         {&state().drumeDbt, &state().quistDbf, &state().quistDbt, &state().quistNtx,
          &state().morvelDbf, &state().morvelDbt, &state().halvorenDbf, &state().teskDbf})
        EXPECT_TRUE(*t && (*t)->isOpen());
    EXPECT_TRUE(state().morvelDbf->hasIndex());
    EXPECT_TRUE(state().halvorenDbf->hasIndex());
    EXPECT_TRUE(state().teskDbf->hasIndex());
}

// The links are written in mixed order to show that the list is grouped by kind first and keeps
// the stored order within each group. A second argument of 0 makes a link general; the one given 5
// belongs to an element and is left out. Descriptions and addresses are two lists that match by
// index.
TEST(Startup, BookmarkListHoldsTheUsersLinksThenTheGeneralOnes) {
    FixtureKb kb;
    kb.link("Element link | http://127.0.0.1/e5", 5);
    kb.link("General one | http://127.0.0.1/g1", 0);
    kb.userLink("Mine | http://127.0.0.1/mine");
    kb.link("General two | http://127.0.0.1/g2", 0);
    kb.userLink("Also mine | http://127.0.0.1/also");
    openOrFail(kb);
    EXPECT_EQ(state().bookmarkDescriptions,
              (std::vector<std::string>{"Mine ", "Also mine ", "General one ", "General two "}));
    EXPECT_EQ(state().bookmarkAddresses,
              (std::vector<std::string>{"http://127.0.0.1/mine", "http://127.0.0.1/also",
                                        "http://127.0.0.1/g1", "http://127.0.0.1/g2"}));
}

TEST(Startup, BookmarkListIsEmptyWithoutUserOrGeneralLinks) {
    FixtureKb kb;
    kb.link("Element link | http://127.0.0.1/e5", 5);
    openOrFail(kb);
    EXPECT_TRUE(state().bookmarkDescriptions.empty());
    EXPECT_TRUE(state().bookmarkAddresses.empty());
}

// A long history and many links cost start-up no memory: the tables are counted, not read in,
// and BookmarkList is read from them when it is first shown, the same list in the same order.
TEST(Startup, LongHistoriesAndManyLinksAreNotReadInAtStartUp) {
    constexpr int kRows = 3000;
    FixtureKb kb;
    kb.link("General one | http://127.0.0.1/g1", 0);
    kb.link("Element link | http://127.0.0.1/e5", 5);
    for (int i = 1; i <= kRows; ++i) {
        const std::string n = std::to_string(i);
        kb.userLink("Link " + n + " | http://127.0.0.1/" + n);
        kb.webHistory("Page " + n + " | http://127.0.0.1/p" + n, "03/01/2027");
        kb.probeHistory("Term " + n + " | 03/01/2027");
    }
    // Written here already, although openOrFail writes the fixture again, because the file sizes
    // below can be taken only once the files exist.
    kb.write();
    std::uintmax_t tableBytes = 0;
    for (const char* file : {"QUIST.DBT", "QUIST.NTX", "MORVEL.DBT"})
        tableBytes += std::filesystem::file_size(kb.path(file));
    // uordblks is the number of bytes that malloc has handed out and not got back. The fixture's
    // own rows are in memory by now, so they are part of the starting value and do not count as
    // growth.
    const std::size_t before = mallinfo2().uordblks;
    openOrFail(kb);
    const std::size_t grown = mallinfo2().uordblks - before;
    // The bound is a quarter of the three files' size, which leaves room for the program's fixed
    // costs but not for holding the rows. Nothing before this line may touch the bookmark lists,
    // because the first use reads them from the tables and would add to the memory measured.
    EXPECT_LT(grown, tableBytes / 4) << "of " << tableBytes << " bytes of history and links";
    EXPECT_EQ(state().quistNtx->recordCount(), std::uint32_t(kRows));
    EXPECT_EQ(state().morvelDbt->recordCount(), std::uint32_t(kRows));

    // 3000 links of the user and one general link make 3001 entries; the element's link is not
    // among them. The general one comes last, at index 3000, although it was added first.
    ASSERT_EQ(state().bookmarkDescriptions.size(), std::size_t(kRows) + 1);
    ASSERT_EQ(state().bookmarkAddresses.size(), std::size_t(kRows) + 1);
    for (int i : {1, 2, kRows}) {
        EXPECT_EQ(state().bookmarkDescriptions[std::size_t(i) - 1],
                  "Link " + std::to_string(i) + " ");
        EXPECT_EQ(state().bookmarkAddresses[std::size_t(i) - 1],
                  "http://127.0.0.1/" + std::to_string(i));
    }
    EXPECT_EQ(state().bookmarkDescriptions[kRows], "General one ");
    EXPECT_EQ(state().bookmarkAddresses[kRows], "http://127.0.0.1/g1");
}

// The version counter of an index file, raised each time the file is written.
int indexVersion(const FixtureKb& kb, const char* file) {
    // The counter is 16 bits wide with the low byte first, so the bytes 0x2C 0x01 mean 300. The
    // casts keep a byte above 0x7F from turning negative before the two are joined. at() throws if
    // the file is absent or too short, which fails the test.
    const std::string bytes = snapshot(kb.folder()).at(file);
    return static_cast<unsigned char>(bytes.at(2)) | static_cast<unsigned char>(bytes.at(3)) << 8;
}

std::string settingsRecord(const FixtureKb& kb, std::uint32_t record) {
    // Opens the table anew from disk, so the callers use it after the program's own tables are
    // closed. A table that is still held open makes a second opening fail, as the InUse case of
    // StartupFailure shows.
    auto t = table::Table::open(kb.path("DRUME.DBT"));
    t->goTo(record);
    return app::trimRight(t->readText("ART"));
}

// The versions are noted before the first start and must be higher by exactly one after it, so an
// index written twice fails as well as one not written. The blanks after the marker show that a
// padded item still starts the rebuild.
TEST(Startup, RebuildMarkerRebuildsTheIndexesOnceThenTheyAreOnlyAttached) {
    FixtureKb kb;
    kb.morvel(1, {5});
    kb.element(5).citation("c");
    kb.setting(2, std::string(app::IndexRebuildMarker) + "   ");
    kb.write();
    const char* indexes[] = {"MORVEL.NTX", "HALVOREN.NTX", "TESK.NTX"};
    std::map<std::string, int> versions;
    for (const char* f : indexes)
        versions[f] = indexVersion(kb, f);
    {
        app::APP first(kb.folder());
        ASSERT_FALSE(first.openKnowledgeBase());
        EXPECT_TRUE(state().morvelDbf->seek(1));
        // The run keeps the item it read; the table holds the new marker.
        EXPECT_TRUE(app::settingMatches(state().settings[1], app::IndexRebuildMarker));
        // The tables are closed before the files are looked at, because settingsRecord opens
        // DRUME.DBT itself and indexVersion reads the bytes on disk.
        app::closeAllTables();
    }
    EXPECT_EQ(settingsRecord(kb, 2), app::IndexBuiltMarker);
    for (const char* f : indexes)
        EXPECT_EQ(indexVersion(kb, f), versions[f] + 1) << f << " was not rebuilt";

    // Taken after the first start, so it already holds the new marker and the rebuilt indexes.
    // Comparing the whole folder with it catches a write to any file, not just to the three
    // indexes.
    const auto before = snapshot(kb.folder());
    app::APP second(kb.folder());
    ASSERT_FALSE(second.openKnowledgeBase());
    EXPECT_TRUE(state().morvelDbf->seek(1));
    app::closeAllTables();
    EXPECT_EQ(snapshot(kb.folder()), before) << "the second start only attaches";
}

TEST(Startup, WithoutTheRebuildMarkerNothingIsWritten) {
    FixtureKb kb;
    kb.morvel(1, {5});
    kb.setting(2, std::string(app::IndexBuiltMarker));
    kb.write();
    const auto before = snapshot(kb.folder());
    app::APP application(kb.folder());
    ASSERT_FALSE(application.openKnowledgeBase());
    // Closing comes before the comparison, so that a change written only on closing, or a file
    // left behind by it, would be seen too.
    app::closeAllTables();
    EXPECT_EQ(snapshot(kb.folder()), before);
}

// A table that cannot be opened: one stop notice naming the file and the working folder, the
// end of start-up, and no file changed.
struct Failing {
    // `file` is the one made to fail, `how` is what the test does to it before the start, and
    // `says` is a piece of text the notice must contain. The pieces differ in kind: some name the
    // reason, others how the file is described.
    const char* file;
    enum { Missing, Damaged, InUse } how;
    const char* says;
};

class StartupFailure : public testing::TestWithParam<Failing> {};

// Counts the windows that show while it lives.
class ShownWindows : public QObject {
public:
    // A filter on the application object sees the events of the objects in its thread before they
    // do, so windows need not be known in advance. The object therefore has to be made after the
    // QApplication and end before it.
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    ShownWindows(const ShownWindows&) = delete;
    ShownWindows& operator=(const ShownWindows&) = delete;
    int count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Child widgets get Show events as well, and so do QWindow objects, which are not widgets.
        // The type test has to come before the cast, and isWindow() then leaves the top-level
        // widgets. A window hidden and shown again counts twice.
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            ++count_;
        // False lets the event go on to its receiver, so counting does not change what the program
        // does.
        return false;
    }

private:
    int count_ = 0;
};

TEST_P(StartupFailure, OneNoticeNamesFileAndFolderAndNothingIsWritten) {
    const Failing f = GetParam();
    FixtureKb kb;
    kb.term("word", 1, 1, 2);
    // With this marker a start that gets through would rebuild the indexes. It makes the final
    // comparison meaningful: a rebuild begun before the failing table was noticed would change
    // files.
    kb.setting(2, std::string(app::IndexRebuildMarker));
    kb.write();
    // Keeps the table open during START() in the InUse case; in the other cases it stays null.
    std::unique_ptr<table::Table> holder;
    switch (f.how) {
    case Failing::Missing:
        std::filesystem::remove(kb.path(f.file));
        break;
    case Failing::Damaged: {
        std::ofstream out(kb.path(f.file), std::ios::binary | std::ios::trunc);
        out << "not a table";
        break;
    }
    case Failing::InUse:
        holder = table::Table::open(kb.path(f.file));
        break;
    }
    // Taken after the damage is done, so the missing or overwritten file is part of the expected
    // state. Start-up must neither put it back nor change it.
    const auto before = snapshot(kb.folder());

    BoxRecorder boxes(1);
    BrowserControlPresence control(true);
    app::APP application(kb.folder());
    const ShownWindows shownWindows;
    EXPECT_NE(application.START(), 0);
    EXPECT_EQ(shownWindows.count(), 0) << "the notice is all that shows";

    ASSERT_EQ(boxes.boxes().size(), 1u);
    const Box& box = boxes.boxes()[0];
    EXPECT_EQ(box.type, 16);
    EXPECT_FALSE(box.owned);
    expectUnbreakablePaths(box.text);
    const QString shown = withoutJoiners(box.text);
    EXPECT_TRUE(shown.contains(QString::fromLatin1(f.file))) << shown.toStdString();
    EXPECT_TRUE(
        shown.contains(QString::fromStdString(std::filesystem::absolute(kb.folder()).string())))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromLatin1(f.says))) << shown.toStdString();
    // The number of slashes shows that the file is given by name alone. With the folder /tmp/kb
    // the notice may hold two; giving the file with its path as well would bring more.
    EXPECT_EQ(shown.count(QLatin1Char('/')),
              QString::fromStdString(std::filesystem::absolute(kb.folder()).string())
                  .count(QLatin1Char('/')))
        << "the folder is named once, the file by its name: " << shown.toStdString();
    EXPECT_EQ(app::shell(), nullptr);
    EXPECT_EQ(openWindows("VELK_SHELLWINDOW"), 0);
    EXPECT_EQ(openWindows("HELLO"), 0);
    EXPECT_FALSE(state().drumeDbt);
    EXPECT_FALSE(state().teskDbf);
    holder.reset();
    auto after = snapshot(kb.folder());
    // The subscript adds an empty text when there is no log, so a missing log shows up as a failed
    // expectation and not as an exception. The log holds the notice without word joiners, hence
    // the comparison with `shown`.
    EXPECT_TRUE(QString::fromStdString(after[wcl::kErrorLogName]).contains(shown))
        << "the notice is in the error log";
    after.erase(wcl::kErrorLogName);
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, StartupFailure,
    testing::Values(Failing{"DRUME.DBT", Failing::Missing, "is missing"},
                    Failing{"QUIST.NTX", Failing::Missing, "is missing"},
                    Failing{"TESK.DBF", Failing::Missing, "is missing"},
                    Failing{"HALVOREN.DBT", Failing::Missing, "the memo file HALVOREN.DBT in"},
                    Failing{"DRUME.DBT", Failing::Damaged, "the table file DRUME.DBT in"},
                    Failing{"MORVEL.DBF", Failing::Damaged, "is damaged"},
                    Failing{"DRUME.DBF", Failing::Damaged, "is damaged"},
                    Failing{"QUIST.DBT", Failing::InUse, "in use by another program"}),
    [](const auto& info) {
        // GoogleTest allows letters, digits and underscores in these names, so the dot goes. The
        // index keeps them unique, since a file can appear twice: DRUME.DBT gives DRUMEDBT0 when
        // missing and DRUMEDBT4 when damaged.
        std::string name = info.param.file;
        name.erase(name.find('.'), 1);
        return name + std::to_string(info.index);
    });

// The control is looked for after the knowledge base has been opened: the index rebuild asked for
// in record 2 is already done and stays done when the program stops. This differs from a table
// that fails to open, where nothing but the log may be written.
TEST(Startup, WithoutTheBrowserControlTheStopNoticeEndsTheProgram) {
    FixtureKb kb;
    kb.probeHistory("word | 1/1/2026");
    kb.setting(2, std::string(app::IndexRebuildMarker));
    kb.setting(5, std::string(app::WelcomeMarker));
    kb.write();
    const auto before = snapshot(kb.folder());

    BoxRecorder boxes(1);
    BrowserControlPresence control(false);
    app::APP application(kb.folder());
    EXPECT_NE(application.START(), 0);

    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, "Message");
    const QString shown = withoutJoiners(boxes.boxes()[0].text);
    EXPECT_EQ(shown, app::APP::missingControlText());
    EXPECT_TRUE(shown.contains("Qt WebEngine")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("QtWebEngineProcess")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("ActiveX")) << shown.toStdString();
    expectUnbreakablePaths(boxes.boxes()[0].text);
    EXPECT_EQ(boxes.boxes()[0].type, 16);
    EXPECT_FALSE(boxes.boxes()[0].owned);
    EXPECT_EQ(openWindows("VELK_SHELLWINDOW"), 0);
    for (const auto* t :
         {&state().drumeDbt, &state().quistDbf, &state().morvelDbt, &state().teskDbf})
        EXPECT_FALSE(*t) << "every table is closed";

    // Only the rebuild wrote: the three index files and the settings record 2.
    EXPECT_EQ(settingsRecord(kb, 2), app::IndexBuiltMarker);
    auto after = snapshot(kb.folder());
    auto unchanged = before;
    EXPECT_TRUE(QString::fromStdString(after[wcl::kErrorLogName]).contains(shown));
    // These names are taken out of both snapshots, so what remains has to agree in names as well
    // as in bytes. A file that start-up added beyond these would still be noticed.
    for (const char* written :
         {"MORVEL.NTX", "HALVOREN.NTX", "TESK.NTX", "DRUME.DBT", wcl::kErrorLogName}) {
        after.erase(written);
        unchanged.erase(written);
    }
    EXPECT_EQ(after, unchanged);
}

// Errors of the table engine after start-up go to the window library's error handler.
class TableErrors : public testing::Test {
protected:
    // Both handlers belong to the whole process, and the first test's handler refers to a local
    // variable of that test. Left in place, it would be called by a later test after that variable
    // is gone. TearDown also runs when an ASSERT has ended the test early.
    void TearDown() override {
        wcl::setErrorHandler({});
        table::setErrorHook({});
    }
};

TEST_F(TableErrors, ReachTheErrorHandlerWhoseIgnoreGivesAnEmptyResult) {
    FixtureKb kb;
    kb.link("General | http://127.0.0.1/g", 0);
    kb.open();
    app::connectTableErrors();
    std::vector<wcl::ErrorReport> reports;
    wcl::setErrorHandler([&](const wcl::ErrorReport& r) {
        reports.push_back(r);
        return wcl::ErrorAnswer::Ignore;
    });
    // A field name the table does not have is the simplest way to raise an error on a healthy
    // table. The error goes through the hook set by connectTableErrors to the handler above, and
    // its Ignore makes readText return with nothing but blanks at most.
    EXPECT_EQ(app::trimRight(state().quistDbf->readText("NOSUCHFIELD")), "");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].description.contains("NOSUCHFIELD"))
        << reports[0].description.toStdString();
    EXPECT_EQ(reports[0].severity, wcl::ErrorReport::Severity::Error);
    // The table is still usable.
    state().quistDbf->goTop();
    EXPECT_EQ(app::splitLinkEntry(state().quistDbf->readText("BOOK_URL")).address,
              "http://127.0.0.1/g");
}

TEST_F(TableErrors, AbortClosesTheTablesAndEndsTheProgram) {
    // In this style the child process starts the test program afresh and runs up to the statement,
    // instead of going on from a bare fork, which is unreliable once threads exist. The exit and
    // the closed tables concern the child; this process goes on.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            FixtureKb kb;
            kb.open();
            app::connectTableErrors();
            wcl::addAbortAction([] {
                // Runs while the program is ending and reports whether the tables are still open
                // at that moment. EXPECT_EXIT looks for "tables closed" in the error output, so
                // the tables must have been closed before this action. Had readText returned,
                // "went on" would be printed and the expected exit would not take place.
                std::fputs(state().quistDbf || state().drumeDbt ? "tables open\n"
                                                                : "tables closed\n",
                           stderr);
            });
            wcl::setErrorHandler([](const wcl::ErrorReport&) { return wcl::ErrorAnswer::Abort; });
            state().quistDbf->readText("NOSUCHFIELD");
            std::fputs("went on\n", stderr);
        },
        testing::ExitedWithCode(wcl::kAbortExitCode), "tables closed");
}

TEST(Startup, ASettingsTableOfFewerThanTwentyRecordsIsReported) {
    FixtureKb kb;
    kb.setting(5, std::string(app::WelcomeMarker)); // no welcome window left behind
    kb.write();
    {
        auto settings = table::Table::open(kb.path("DRUME.DBT"));
        settings->goTo(20);
        // deleteRecord marks the record, and pack takes the marked one out, which brings the count
        // from 20 to 19. The surrounding block closes the table again, since start-up could not
        // open it while it is in use here.
        settings->deleteRecord();
        settings->pack();
        settings->commit();
    }
    std::vector<wcl::ErrorReport> reports;
    wcl::setErrorHandler([&](const wcl::ErrorReport& r) {
        reports.push_back(r);
        return wcl::ErrorAnswer::Ignore;
    });
    BrowserControlPresence control(true);
    app::APP application(kb.folder());
    bool shown = false;
    startAndThen(application, [&](app::VELK_SHELLWINDOW&) { shown = true; });
    // Both are reset before the first ASSERT. An ASSERT that fails returns at once, and the
    // handler would then outlive `reports`, to which it refers.
    wcl::setErrorHandler({});
    table::setErrorHook({});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].description.contains("DRUME.DBT"));
    EXPECT_TRUE(reports[0].description.contains("19 records"));
    EXPECT_TRUE(shown) << "ignored, start-up goes on";
}

// Bytes past the record count of a table the program writes (the probe history): rolled back
// at start-up, kept beside the table, and recorded; a clean table is left alone.
TEST(Startup, AnUnfinishedAppendInAStateTableIsRolledBackAndRecorded) {
    struct Case {
        const char* what;
        int wholeRecords;
        std::size_t partBytes;
    };
    for (const Case& c :
         {Case{"whole records", 2, 0}, Case{"half a record", 0, 20}, Case{"clean", 0, 0}}) {
        SCOPED_TRACE(c.what);
        FixtureKb kb;
        kb.probeHistory("word | 1/1/2026");
        kb.write();
        const std::string history = kb.path("MORVEL.DBT");
        std::string bytes = snapshot(kb.folder()).at("MORVEL.DBT");
        // The header of a DBF table holds its own length in bytes 8 and 9 and the length of a
        // record in bytes 10 and 11, low byte first. The first record starts right behind the
        // header, so these two numbers are enough to cut it out as material for the tail.
        const std::size_t headerLength =
            static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
        const std::size_t recordLength =
            static_cast<unsigned char>(bytes[10]) | static_cast<unsigned char>(bytes[11]) << 8;
        const std::string record = bytes.substr(headerLength, recordLength);
        std::string tail;
        for (int i = 0; i < c.wholeRecords; ++i)
            tail += record;
        tail += record.substr(0, c.partBytes);
        // The end-of-file byte moves from behind the last counted record to behind the tail, as an
        // append would leave it. The record count in the header is not touched and still says 1,
        // which makes the tail an unfinished append and not data.
        if (!tail.empty()) {
            tail += '\x1A';
            bytes.pop_back();
            std::ofstream(history, std::ios::binary | std::ios::trunc) << bytes << tail;
        }
        const auto before = snapshot(kb.folder());

        app::APP application(kb.folder());
        ASSERT_FALSE(application.openKnowledgeBase());
        EXPECT_EQ(state().morvelDbt->recordCount(), 1u);
        app::closeAllTables();

        auto after = snapshot(kb.folder());
        if (tail.empty()) {
            EXPECT_EQ(after, before) << "nothing to repair, nothing written";
            continue;
        }
        // The kept bytes run to the end of the file, so the end-of-file byte behind the tail is
        // among them. For half a record that is 20 + 1 = 21 bytes, the number the log has to give.
        EXPECT_EQ(after.at("MORVEL.DBT.rolled-back"), tail);
        EXPECT_EQ(after.at("MORVEL.DBT"), bytes + "\x1A") << "cut back behind the last record";
        const QString log = QString::fromStdString(after.at(wcl::kErrorLogName));
        EXPECT_TRUE(log.contains("REPAIRED\nRolled back an append that did not finish in " +
                                 QString::fromStdString(history) + ": the " +
                                 QString::number(tail.size()) +
                                 " bytes past its last record are kept in " +
                                 QString::fromStdString(history) + ".rolled-back"))
            << log.toStdString();
        for (const char* changed : {"MORVEL.DBT", "MORVEL.DBT.rolled-back", wcl::kErrorLogName})
            after.erase(changed);
        // The rolled-back file and the log are new, so they are erased from `after` alone;
        // MORVEL.DBT was there before and has to go from both.
        auto unchanged = before;
        unchanged.erase("MORVEL.DBT");
        EXPECT_EQ(after, unchanged) << "only the probe history was written";
    }
}

// Journals that hold no commit, as kills leave them: one emptied by its commit (the journal stays
// while its table is open), one made just before the kill. The next start removes those beside
// the tables the program writes and records each; the one beside a table only read stays. The
// user starts the program and ends it with Alt+F4.
TEST(Startup, AJournalThatHoldsNoCommitIsRemovedAtTheNextStartAndRecorded) {
    FixtureKb kb;
    kb.setting(5, std::string(app::WelcomeMarker));
    kb.webHistory("home | http://127.0.0.1/", "2027-01-01");
    kb.write();
    std::string emptied;
    {
        auto settings = table::Table::open(kb.path("DRUME.DBT"));
        settings->goTo(5);
        // Writing the text it already has brings about a real commit and leaves the contents as
        // they were. The journal is read inside this block because closing the table would take it
        // away.
        settings->write("ART", settings->readText("ART"));
        settings->commit();
        emptied = snapshot(kb.folder()).at("DRUME.DBT-journal");
    }
    struct Case {
        const char* journal;
        std::string bytes;
        bool removed;
    };
    const Case cases[] = {
        {"DRUME.DBT-journal", emptied, true},
        {"QUIST.NTX-journal", "", true},
        {"HALVOREN.DBF-journal", "", false},
    };
    // Done after the settings table is closed, so that its closing cannot remove the journal laid
    // down here.
    for (const Case& c : cases)
        std::ofstream(kb.path(c.journal), std::ios::binary) << c.bytes;
    const auto before = snapshot(kb.folder());

    BrowserControlPresence control(true);
    app::APP application(kb.folder());
    bool shown = false;
    startAndThen(application, [&](app::VELK_SHELLWINDOW& shell) {
        shown = true;
        QApplication::setActiveWindow(shell.mainWindow());
        QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget()
                                                       : QApplication::activeWindow();
        ASSERT_NE(focused, nullptr);
        // Has to exist before the key is pressed, because the question is asked, and must be
        // answered, while keyClick is still running.
        BoxRecorder quit(6); // "Yes" to the question whether to end
        QTest::keyClick(focused, Qt::Key_F4, Qt::AltModifier);
        EXPECT_TRUE(shell.isClosed()) << "Alt+F4 ends the program";
    });
    ASSERT_TRUE(shown);
    app::closeAllTables();

    auto after = snapshot(kb.folder());
    const QString log = QString::fromStdString(after[wcl::kErrorLogName]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.journal);
        EXPECT_EQ(after.count(c.journal), c.removed ? 0u : 1u);
        const std::string table =
            kb.path(std::string(c.journal).substr(0, std::string(c.journal).find('-')));
        const QString entry = "REPAIRED\nRemoved the journal " +
                              QString::fromStdString(kb.path(c.journal)) + " of " +
                              QString::fromStdString(table) + ", which held no commit\n";
        // The exact count catches a repair recorded twice as well as one left out. The table's
        // name is the part of the journal's name before the "-", so DRUME.DBT-journal belongs to
        // DRUME.DBT. The total of two checked after the loop rules out a record of some other
        // repair.
        EXPECT_EQ(log.count(entry), c.removed ? 1 : 0) << log.toStdString();
    }
    EXPECT_EQ(log.count("REPAIRED"), 2) << log.toStdString();
    auto unchanged = before;
    for (const char* gone : {"DRUME.DBT-journal", "QUIST.NTX-journal"})
        unchanged.erase(gone);
    after.erase(wcl::kErrorLogName);
    EXPECT_EQ(after, unchanged) << "nothing else was written";
}

// A copy of the sample knowledge base with an index file deleted and one damaged, and an append
// that did not finish in a table the program writes (MORVEL.DBT) and in one it only reads
// (TESK.DBF).
class DamagedSample : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the name it chose over the X's, so this has to be an array that can be
        // changed and not a pointer to a literal.
        char pattern[] = "/tmp/corvanth-sample-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        std::filesystem::copy(CORVANTH_SAMPLE_KB, folder, std::filesystem::copy_options::recursive);
        {
            // The welcome window is not part of this test.
            auto settings = table::Table::open((folder / "DRUME.DBT").string());
            settings->goTo(5);
            settings->write("ART", std::string(app::WelcomeMarker));
        }
        std::filesystem::remove(folder / "MORVEL.NTX");
        {
            std::fstream index(folder / "HALVOREN.NTX",
                               std::ios::in | std::ios::out | std::ios::binary);
            index.seekp(4);
            index.write("\x07\x00\x00\x00", 4); // the root page is at offset 7
        }
        for (const char* t : {"MORVEL.DBT", "TESK.DBF"})
            appendHalfRecord(folder / t);
    }
    void TearDown() override {
        // The tables are open files in `folder`, so they are closed before it is removed. This
        // also covers a test that an ASSERT ended before its own closeAllTables.
        app::closeAllTables();
        std::filesystem::remove_all(folder);
    }
    // Writes `tail` over the end-of-file byte: what an append killed inside its write leaves.
    void appendHalfRecord(const std::filesystem::path& file) {
        // The tail starts on the last byte of the file, not behind it. With its 14 bytes the file
        // grows by 13, and taking 14 off its end gives the table without its end-of-file byte.
        // Opening for reading as well as writing keeps the contents; writing alone would empty the
        // file.
        const auto size = std::filesystem::file_size(file);
        std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
        out.seekp(static_cast<std::streamoff>(size - 1));
        out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
    }
    QString errorLog() {
        return QString::fromStdString(snapshot(folder.string())[wcl::kErrorLogName]);
    }

    std::filesystem::path folder;
    const std::string tail = " half a record";
};

TEST_F(DamagedSample, StartsAndRebuildsTheIndexesAndRollsBackTheUnfinishedAppend) {
    const auto before = snapshot(folder.string());
    BrowserControlPresence control(true);
    app::APP application(folder);
    bool shown = false;
    startAndThen(application, [&](app::VELK_SHELLWINDOW&) {
        shown = true;
        EXPECT_TRUE(state().morvelDbf->hasIndex());
        EXPECT_TRUE(state().halvorenDbf->hasIndex());
    });
    ASSERT_TRUE(shown);
    app::closeAllTables();

    for (const char* index : {"MORVEL.NTX", "HALVOREN.NTX"}) {
        const auto tableFile = std::string(index).substr(0, std::string(index).find('.')) + ".DBF";
        EXPECT_TRUE(
            table::verifyIndex((folder / index).string(), (folder / tableFile).string()).empty())
            << index;
    }
    const auto after = snapshot(folder.string());
    EXPECT_EQ(after.at("MORVEL.DBT.rolled-back"), tail + "");
    // Before the start the file ended in the 14 bytes of the tail, the first of which stood where
    // the end-of-file byte had been. Cutting off the tail and adding that byte again therefore
    // gives the table as it was before the append.
    EXPECT_EQ(after.at("MORVEL.DBT"),
              before.at("MORVEL.DBT").substr(0, before.at("MORVEL.DBT").size() - tail.size()) +
                  "\x1A");
    EXPECT_EQ(after.at("TESK.DBF"), before.at("TESK.DBF")) << "a table only read stays as it is";
    EXPECT_EQ(after.count("TESK.DBF.rolled-back"), 0u);

    const QString log = errorLog();
    const QString m = QString::fromStdString((folder / "MORVEL.NTX").string());
    EXPECT_TRUE(log.contains("The index file " + m + " is missing; it has been rebuilt from"))
        << log.toStdString();
    const QString h = QString::fromStdString((folder / "HALVOREN.NTX").string());
    EXPECT_TRUE(log.contains(h + " is damaged at offset")) << log.toStdString();
    EXPECT_TRUE(log.contains("it has been rebuilt from " +
                             QString::fromStdString((folder / "HALVOREN.DBF").string())))
        << log.toStdString();
    EXPECT_TRUE(log.contains("Rolled back an append that did not finish in " +
                             QString::fromStdString((folder / "MORVEL.DBT").string())))
        << log.toStdString();
    EXPECT_EQ(log.count("REPAIRED"), 3) << log.toStdString();
    // In the order the checks found them: the tables as they were opened, then the indexes as
    // they were attached.
    const qsizetype rolledBack = log.indexOf("Rolled back an append that did not finish in");
    const qsizetype morvelIndex = log.indexOf("The index file " + m + " is missing");
    const qsizetype halvorenIndex = log.indexOf(h + " is damaged at offset");
    EXPECT_TRUE(rolledBack < morvelIndex && morvelIndex < halvorenIndex) << log.toStdString();

    // The next start finds nothing to repair.
    const auto repaired = snapshot(folder.string());
    app::APP again(folder);
    ASSERT_FALSE(again.openKnowledgeBase());
    app::closeAllTables();
    EXPECT_EQ(snapshot(folder.string()), repaired);
}

// A commit to the settings table cut short by a power cut once its journal was on disk: start-up
// rolls it back among its repairs and records it, and the journal goes.
TEST_F(DamagedSample, RollsBackACommitCutShortAndRecordsIt) {
    // The loop looks for a cut that leaves a commit to be rolled back. Each round puts the table
    // back, removes the journal and lets the power fail one file call later, until
    // interruptedCommit finds something. So the test does not depend on how many calls a commit
    // makes before its journal counts.
    const std::string settings = (folder / "DRUME.DBT").string();
    const auto settingsBefore = snapshot(folder.string()).at("DRUME.DBT");
    for (std::uint64_t n = 1; n < 100 && table::interruptedCommit(settings).empty(); ++n) {
        std::filesystem::remove(settings + "-journal");
        std::ofstream(settings, std::ios::binary | std::ios::trunc) << settingsBefore;
        auto io = std::make_shared<table::FaultyFileIO>();
        io->modelPower(table::FaultyFileIO::PowerLoss::KeepAll);
        // Abort turns the error after the power cut into a TableAbort, which leaves the commit at
        // once, as a program that loses its power would. The table is declared inside the try
        // block, so it is gone before the hook is taken away.
        table::setErrorHook([](const table::TableError&) { return table::ErrorAnswer::Abort; });
        try {
            auto t = table::Table::open(settings, io);
            for (std::uint32_t r : {3u, 4u}) {
                t->goTo(r);
                t->write("ART", std::string("cut short"));
            }
            // Armed after both records are written to the table object, so that the cut falls into
            // the commit.
            io->arm(n, table::FaultyFileIO::Fault::PowerCut);
            t->commit();
        } catch (const table::TableAbort&) {
        }
        table::setErrorHook({});
    }
    // The loop also ends at n = 100, and without this check the test could go on with nothing to
    // roll back.
    ASSERT_NE(table::interruptedCommit(settings), "");

    BrowserControlPresence control(true);
    app::APP application(folder);
    bool shown = false;
    startAndThen(application, [&](app::VELK_SHELLWINDOW&) { shown = true; });
    ASSERT_TRUE(shown);
    app::closeAllTables();

    EXPECT_TRUE(errorLog().contains("Rolled back a commit that was cut short in " +
                                    QString::fromStdString(settings)))
        << errorLog().toStdString();
    EXPECT_FALSE(std::filesystem::exists(settings + "-journal"));
    auto t = table::Table::open(settings);
    for (std::uint32_t r : {3u, 4u}) {
        t->goTo(r);
        EXPECT_NE(t->readText("ART").substr(0, 9), "cut short") << r;
    }
}

// The power goes at each call of start-up's repairs in turn (the writes not yet synced kept,
// dropped or torn, the folder's changes with them), and once start-up had returned. The next
// start then opens the knowledge base and repairs what is left: every table holds what a start
// without a cut leaves, every index verifies with its table, the bytes of the unfinished append
// are kept beside its table, and a further start changes nothing.
TEST_F(DamagedSample, APowerCutInTheRepairsLeavesWhatTheNextStartRepairs) {
    namespace fs = std::filesystem;
    using table::FaultyFileIO;
    // Each cut needs the same damaged folder to begin with, and SetUp makes it once. The copy lies
    // beside `folder`, so removing that one does not touch it, and RemoveBase deletes it even when
    // an ASSERT ends the test.
    const fs::path base = folder.string() + "-base";
    fs::copy(folder, base, fs::copy_options::recursive);
    struct RemoveBase {
        fs::path path;
        ~RemoveBase() { fs::remove_all(path); }
    } removeBase{base};
    auto restore = [&] {
        // Removed first, because copying alone would leave behind files from the round before,
        // such as a journal or a rolled-back file.
        fs::remove_all(folder);
        fs::copy(base, folder, fs::copy_options::recursive);
    };
    auto startOnce = [&](std::shared_ptr<table::FileIO> io) {
        app::APP application(folder, std::move(io));
        auto failure = application.openKnowledgeBase();
        app::closeAllTables();
        return failure;
    };
    // The log tells which repairs were made and when, so it differs from run to run. The map is
    // taken by value, and the caller's snapshot keeps its log.
    auto withoutLog = [](std::map<std::string, std::string> files) {
        files.erase(wcl::kErrorLogName);
        return files;
    };

    // A start without a cut: what it leaves, and where its first change comes.
    auto counting = std::make_shared<FaultyFileIO>();
    ASSERT_FALSE(startOnce(counting));
    // File calls before this one change nothing, so a cut there would leave the folder just as
    // restore() made it. The rounds below begin at this call and save those runs.
    const std::uint64_t firstChange = counting->firstChange();
    ASSERT_GT(firstChange, 0u);
    const auto reference = withoutLog(snapshot(folder.string()));

    // Gives its findings as text instead of failing at once, so that the loop below can add which
    // kind of loss and which call led to them. An empty text means that the folder was fully
    // repaired.
    auto check = [&]() {
        std::string found;
        if (const auto failure = startOnce(table::defaultFileIO()))
            found += "the next start failed: " + failure->message + "; ";
        const auto repaired = withoutLog(snapshot(folder.string()));
        bool kept = false;
        for (const auto& [name, bytes] : repaired) {
            const std::string path = (folder / name).string();
            // A cut can come between keeping the bytes and cutting the table back, and the next
            // start then keeps them again. Hence any file whose name begins this way is accepted,
            // as long as at least one of them holds the whole tail.
            if (name.rfind("MORVEL.DBT.rolled-back", 0) == 0) {
                kept = kept || bytes == tail;
            } else if (table::identifyFile(path) == table::FileKind::Index) {
                const std::string stem = name.substr(0, name.find('.'));
                for (const auto& p : table::verifyIndex(path, (folder / (stem + ".DBF")).string()))
                    found += p.text() + "; ";
            } else if (!reference.count(name)) {
                found += "a file " + name + " is left; ";
            } else if (reference.at(name) != bytes) {
                found += name + " is not as a start without a cut leaves it; ";
            }
        }
        if (!kept)
            found += "the bytes of the unfinished append are not kept; ";
        if (const auto failure = startOnce(table::defaultFileIO()))
            found += "a further start failed: " + failure->message + "; ";
        if (withoutLog(snapshot(folder.string())) != repaired)
            found += "a further start changed the files; ";
        return found;
    };

    int cuts = 0;
    std::vector<std::string> findings;
    for (const auto loss : {FaultyFileIO::PowerLoss::KeepAll, FaultyFileIO::PowerLoss::DropAll,
                            FaultyFileIO::PowerLoss::Tear}) {
        bool returned = false;
        // Each round moves the cut on by one call. The first round in which the armed cut is not
        // reached has let start-up return; it is the last one for this kind of loss. The limit of
        // 1000 calls keeps the loop from running on if that never comes.
        for (std::uint64_t n = firstChange; !returned && n < firstChange + 1000; ++n) {
            restore();
            auto io = std::make_shared<FaultyFileIO>();
            io->modelPower(loss, static_cast<std::uint32_t>(n));
            io->arm(n, FaultyFileIO::Fault::PowerCut);
            table::setErrorHook([](const table::TableError&) { return table::ErrorAnswer::Abort; });
            {
                app::APP application(folder, io);
                application.openKnowledgeBase();
                returned = !io->fired();
                // Start-up got through, so the power is cut now. This tests whether the repairs
                // were synced by the time it returned, since writes that were not may still be
                // lost or torn.
                if (returned)
                    io->cutPower();
                try {
                    app::closeAllTables(); // every call fails now
                } catch (const table::TableAbort&) {
                }
            }
            // Taken away before check(), whose starts use the ordinary file calls and should meet
            // errors as the program does. The block above has ended by then, so no APP of the cut
            // run is left.
            table::setErrorHook({});
            ++cuts;
            // No more than three findings are kept, because a single mistake tends to show at many
            // calls and would flood the message.
            if (const std::string found = check(); !found.empty() && findings.size() < 3)
                findings.push_back(std::string(FaultyFileIO::describe(loss)) + ", cut at call " +
                                   std::to_string(n) + (returned ? " (after it returned)" : "") +
                                   ": " + found);
        }
    }
    EXPECT_TRUE(findings.empty()) << testing::PrintToString(findings);
    // Guards against a test that passes because it cut almost nowhere: three kinds of loss with
    // more than ten cuts each on average.
    EXPECT_GT(cuts, 3 * 10) << "the repairs make file calls to cut at";
    RecordProperty("cuts", cuts);
}

TEST_F(DamagedSample, AStartThatStopsAtADamagedTableLeavesEveryFileAsItWas) {
    {
        // The last table start-up opens, after every finding above.
        std::fstream t(folder / "TESK.DBF", std::ios::in | std::ios::out | std::ios::binary);
        // These are the two bytes that hold the record length, low byte first, so the table now
        // claims records of 1 byte.
        t.seekp(10);
        t.write("\x01\x00", 2); // a record length the fields disagree with
    }
    const auto before = snapshot(folder.string());
    BoxRecorder boxes(1);
    BrowserControlPresence control(true);
    app::APP application(folder);
    EXPECT_NE(application.START(), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_TRUE(withoutJoiners(boxes.boxes()[0].text)
                    .contains("the table file TESK.DBF in the working folder"))
        << boxes.boxes()[0].text.toStdString();
    auto after = snapshot(folder.string());
    // The folder still has the missing index, the damaged one and the unfinished append from
    // SetUp. None of them may be repaired when start-up stops, so the repairs have to wait until
    // the last table has been opened.
    EXPECT_FALSE(errorLog().contains("REPAIRED"));
    after.erase(wcl::kErrorLogName);
    EXPECT_EQ(after, before);
}

// `corvanth-kb repair` makes start-up's repairs, in the same order, recorded alike: the damaged
// sample, with a journal that holds no commit added, repaired once by start-up and once by the
// tool, gives the same files and the same log, but for the folder's name and the times.
TEST_F(DamagedSample, TheRepairToolMakesStartUpsRepairsInItsOrderAndRecordsThemAlike) {
    // The temporary stream creates an empty file, which is a journal without a commit. It is added
    // before the copy is made, so start-up and the tool find the same four things to repair.
    std::ofstream(folder / "QUIST.DBT-journal", std::ios::binary).flush();
    const std::filesystem::path copy = folder.string() + "-tool";
    std::filesystem::copy(folder, copy, std::filesystem::copy_options::recursive);
    struct RemoveCopy {
        std::filesystem::path path;
        ~RemoveCopy() { std::filesystem::remove_all(path); }
    } removeCopy{copy};

    app::APP application(folder);
    ASSERT_FALSE(application.openKnowledgeBase());
    app::closeAllTables();

    const std::string command = std::string(CORVANTH_KB_PATH) + " repair " + copy.string();
    FILE* tool = popen(command.c_str(), "r");
    ASSERT_NE(tool, nullptr);
    std::array<char, 4096> buffer{};
    // The output is read to its end and dropped. Otherwise the tool could block on a full pipe, or
    // be stopped by writing to a closed one, and pclose would not give its proper result.
    while (fread(buffer.data(), 1, buffer.size(), tool) > 0) {
    }
    EXPECT_EQ(pclose(tool), 0);

    const auto byStartUp = snapshot(folder.string()), byTool = snapshot(copy.string());
    const auto logOf = [](const std::map<std::string, std::string>& files,
                          const std::filesystem::path& where) {
        QString log = QString::fromStdString(files.at(wcl::kErrorLogName));
        // Each log has its own folder's name replaced. The copy's name begins with that of the
        // first folder, so using the first name for both would leave "FOLDER-tool" in the tool's
        // log.
        log.replace(QString::fromStdString(where.string()), QStringLiteral("FOLDER"));
        // Replaces a time only where REPAIRED follows it, at the start of a line:
        // "2027-01-03T10:20:30 REPAIRED" becomes "TIME REPAIRED". The line break in front is part
        // of the match and is put back by \1.
        static const QRegularExpression time(
            QStringLiteral(R"((^|\n)\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d (?=REPAIRED\n))"));
        log.replace(time, QStringLiteral("\\1TIME "));
        return log.toStdString();
    };
    const std::string log = logOf(byStartUp, folder);
    EXPECT_EQ(logOf(byTool, copy), log);
    // The four are the journal, the append to MORVEL.DBT and the two indexes. Equal logs alone
    // would not show that anything was repaired.
    EXPECT_EQ(QString::fromStdString(log).count(QStringLiteral("TIME REPAIRED\n")), 4) << log;
    EXPECT_NE(log.find("Removed the journal FOLDER/QUIST.DBT-journal"), std::string::npos) << log;
    auto startUpFiles = byStartUp, toolFiles = byTool;
    startUpFiles.erase(wcl::kErrorLogName);
    toolFiles.erase(wcl::kErrorLogName);
    EXPECT_EQ(toolFiles, startUpFiles);
}

} // namespace
} // namespace corvanth::apptest
