// Web mode, logic: the shared address history, link entries, the history lines read back, the
// bookmark list order and the supplied links of an element, on small fixture knowledge bases.
#include "support/FixtureKb.h"

#include "app/Bookmarks.h"
#include "app/ProgramState.h"
#include "app/TextRules.h"
#include "webmode/AddressHistory.h"
#include "webmode/WebTables.h"
#include "webmode/WebText.h"

#include <gtest/gtest.h>

namespace {

using namespace corvanth;
using webmode::AddressHistory;

// Both ends are included: numbered(2, 4) gives u2, u3, u4. With `from` above `to` the list is
// empty, without an error.
QStringList numbered(int from, int to) {
    QStringList list;
    for (int i = from; i <= to; ++i)
        list.append(QStringLiteral("u%1").arg(i));
    return list;
}

// Builds a history with `entries` (entry 1 first) and the position `position`.
AddressHistory historyOf(const QStringList& entries, int position) {
    AddressHistory h;
    // update() puts a new address in front, so the entries are fed oldest first: for {"B", "A"}, A
    // goes in and then B, which gives B, A at position 1. Equal neighbours can't be built this
    // way, because repeating the current entry changes nothing.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        h.update(*it);
    // Position 1 is the newest entry and each back() adds one, so position 3 takes two calls.
    // back() stops at the oldest entry, so a position beyond the end is not reached.
    for (int p = 1; p < position; ++p)
        h.back();
    return h;
}

// `text` matters for Update only; the Back and Forward steps leave it empty.
struct Step {
    enum Kind { Update, Back, Forward } kind;
    QString text;
};

// A start state, the steps taken from it and the state expected afterwards. Positions count from
// 1, the newest entry. The drop-down list runs from the current position to the oldest entry, so
// newer entries are left out of it: B, A at position 2 shows A alone.
struct HistoryCase {
    const char* name;
    QStringList entries; // entry 1 first
    int position;
    std::vector<Step> steps;
    QStringList expectedEntries;
    int expectedPosition;
    QStringList expectedDropDown;
};

TEST(AddressHistory, FollowsTheRulesOfUpdateBackAndForward) {
    const QStringList full = numbered(1, 33);
    // At position 1 the new address goes in front of u1 and would make 34 entries, so u33, the
    // oldest, is dropped.
    QStringList droppedOldest = QStringList{QStringLiteral("new")} + numbered(1, 32);
    // At position 5 the new address goes in before u5, behind u1 to u4. The entry given up is then
    // u1 at the front, not the oldest, and everything moves up by one: u2, u3, u4, new, u5 to u33.
    // The new address ends at position 4, which is why its drop-down list skips three entries.
    QStringList droppedFront =
        numbered(2, 4) + QStringList{QStringLiteral("new")} + numbered(5, 33);
    // update() compares the address with the current entry, where it changes nothing, and with the
    // next newer one, where it only steps forward. That is why an Update following Back or
    // Forward, for the page just moved to, adds no second entry. A new address is inserted at the
    // current position, and the newer entries in front of it are kept.
    const HistoryCase cases[] = {
        {"A then B typed: B, A at 1",
         {},
         1,
         {{Step::Update, "A"}, {Step::Update, "B"}},
         {"B", "A"},
         1,
         {"B", "A"}},
        {"Back to A shows A alone",
         {"B", "A"},
         1,
         {{Step::Back, {}}, {Step::Update, "A"}},
         {"B", "A"},
         2,
         {"A"}},
        {"Forward returns to B",
         {"B", "A"},
         2,
         {{Step::Forward, {}}, {Step::Update, "B"}},
         {"B", "A"},
         1,
         {"B", "A"}},
        {"the current entry again changes nothing",
         {"B", "A"},
         1,
         {{Step::Update, "B"}},
         {"B", "A"},
         1,
         {"B", "A"}},
        {"the entry before the current one steps forward",
         {"C", "B", "A"},
         3,
         {{Step::Update, "B"}},
         {"C", "B", "A"},
         2,
         {"B", "A"}},
        {"a new page while back is inserted at the position",
         {"C", "B", "A"},
         2,
         {{Step::Update, "N"}},
         {"C", "N", "B", "A"},
         2,
         {"N", "B", "A"}},
        {"33 at 1: the oldest falls off",
         full,
         1,
         {{Step::Update, "new"}},
         droppedOldest,
         1,
         droppedOldest},
        {"33 above 1: the front entry goes",
         full,
         5,
         {{Step::Update, "new"}},
         droppedFront,
         4,
         droppedFront.mid(3)},
        {"Back at the oldest does nothing",
         {"B", "A"},
         2,
         {{Step::Back, {}}},
         {"B", "A"},
         2,
         {"A"}},
        {"Forward at entry 1 does nothing",
         {"B", "A"},
         1,
         {{Step::Forward, {}}},
         {"B", "A"},
         1,
         {"B", "A"}},
        {"the reported form stands beside the typed one",
         {"http://h/x"},
         1,
         {{Step::Update, "http://h/x/"}},
         {"http://h/x/", "http://h/x"},
         1,
         {"http://h/x/", "http://h/x"}},
        {"texts compare exactly, case included",
         {"http://h/A"},
         1,
         {{Step::Update, "http://h/a"}},
         {"http://h/a", "http://h/A"},
         1,
         {"http://h/a", "http://h/A"}},
    };
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        AddressHistory h = historyOf(c.entries, c.position);
        // Checks the start state first, so that a case historyOf() can't build fails here and not
        // as a wrong result of the steps.
        ASSERT_EQ(h.entries(), c.entries);
        ASSERT_EQ(h.position(), c.position);
        for (const Step& s : c.steps) {
            if (s.kind == Step::Update)
                h.update(s.text);
            else if (s.kind == Step::Back)
                h.back();
            else
                h.forward();
        }
        EXPECT_EQ(h.entries(), c.expectedEntries);
        EXPECT_EQ(h.position(), c.expectedPosition);
        EXPECT_EQ(h.dropDown(), c.expectedDropDown);
        EXPECT_LE(h.entries().size(), AddressHistory::kMaxEntries);
    }
}

TEST(AddressHistory, BackAndForwardReportWhetherTheyMoved) {
    AddressHistory h = historyOf({"B", "A"}, 1);
    EXPECT_FALSE(h.forward());
    EXPECT_TRUE(h.back());
    EXPECT_EQ(h.current(), "A");
    EXPECT_FALSE(h.back());
    // After clear() the position is 1 although there is no entry 1, and current() then gives an
    // empty text.
    h.clear();
    EXPECT_TRUE(h.entries().isEmpty());
    EXPECT_EQ(h.position(), 1);
    EXPECT_EQ(h.current(), QString());
}

TEST(LinkEntry, IsStoredTrimmedWithTheAddressWhole) {
    // The host part has 17 characters, so 230 more make 247. The separator " | " takes 3, and an
    // entry may hold 256. An address of 247 leaves 6 for the description, one of 253 leaves none,
    // and one of 254 would need 257 and gives no entry at all.
    const std::string longAddress = "http://127.0.0.1/" + std::string(230, 'a'); // 247
    const std::string tooLong = "http://127.0.0.1/" + std::string(237, 'b');     // 254
    const std::string fits = "http://127.0.0.1/" + std::string(236, 'c');        // 253
    struct {
        const char* name;
        std::string description, address;
        // No value means that the address can't be stored whole; it is never shortened to fit.
        std::optional<std::string> entry;
    } cases[] = {
        {"blanks around both parts", "  A library  ", "  http://x.example/  ",
         "A library | http://x.example/"},
        {"a bar in the description becomes a broken bar", "Left | right", "http://x.example/",
         "Left \xA6 right | http://x.example/"},
        {"empty description", "", "http://x.example/", " | http://x.example/"},
        {"a long description is shortened, the address stays whole", std::string(100, 'd'),
         longAddress, std::string(6, 'd') + " | " + longAddress},
        {"an address of 253 characters just fits", "title", fits, " | " + fits},
        {"an address of 254 characters cannot fit", "title", tooLong, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto entry = webmode::linkEntry(c.description, c.address);
        EXPECT_EQ(entry, c.entry);
        if (entry) {
            EXPECT_LE(entry->size(), webmode::kLinkFieldWidth);
        }
    }
}

TEST(LinkEntry, ReadsBackAsTheWholeDescriptionAndTheWholeAddress) {
    // Bars in the description are replaced, since reading back splits at the first bar. The one in
    // the address comes after the separator and can stay as it is.
    const std::string description = "Chapter 3 | Doors | Windows";
    const std::string address = "http://127.0.0.1:8080/a|b?q=1";
    const auto entry = webmode::linkEntry(description, address);
    // Must stop the test here: the next step dereferences the entry and subtracts its size.
    ASSERT_TRUE(entry);
    // As the field holds it: blank-padded to its width.
    const std::string stored = *entry + std::string(webmode::kLinkFieldWidth - entry->size(), ' ');
    const app::LinkParts parts = app::splitLinkEntry(stored);
    // The blank of the separator stays at the end of the description, while the padding behind the
    // address is removed.
    EXPECT_EQ(parts.description, "Chapter 3 \xA6 Doors \xA6 Windows ");
    EXPECT_EQ(parts.address, address);
}

TEST(LinkEntry, SplitsAtTheFirstBar) {
    struct {
        const char* entry;
        const char* description;
        const char* address;
    } cases[] = {
        {"Start page | file:///kb/start.htm   ", "Start page ", "file:///kb/start.htm"},
        {"  Spaced  |  http://x/  ", "  Spaced  ", " http://x/"},
        {"Glued |http://x/", "Glued ", "ttp://x/"},
        {"no bar at all", "", "o bar at all"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const app::LinkParts parts = app::splitLinkEntry(c.entry);
        EXPECT_EQ(parts.description, c.description);
        EXPECT_EQ(parts.address, c.address);
    }
}

// Unlike a link entry, the line is not split at its first bar: in "A|B | 1/1/2026" the bar without
// blanks belongs to the term. Blanks before the separator are kept, so "Word  " has two, and a
// line without a separator gives an empty term.
TEST(ProbeHistoryLine, GivesItsTermWithTheSeparatorsBlank) {
    struct {
        const char* line;
        const char* term;
    } cases[] = {
        {"Home | 31.12.2026                 ", "Home "},
        {"Word  | 1/2/2026", "Word  "},
        {"Fear of (x) | 1/2/2026", "Fear of (x) "},
        {"no separator", ""},
        {"A|B | 1/1/2026", "A|B "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(webmode::probeTermOfLine(c.line), c.term) << c.line;
}

TEST(WebHistoryLine, ShowsDescriptionAndDateAndKeepsTheAddress) {
    const webmode::WebHistoryLine line =
        webmode::webHistoryLine("Start page | file:///kb/start.htm      ", "  31.12.2026");
    // The date replaces the address in the shown line and loses its leading blanks; the address is
    // returned separately without its padding.
    EXPECT_EQ(line.line, "Start page | 31.12.2026");
    EXPECT_EQ(line.address, "file:///kb/start.htm");
}

class WebTables : public ::testing::Test {
protected:
    // gtest runs this before it destroys the members, so the shared program state is reset while
    // `kb` still exists.
    void TearDown() override { support::FixtureKb::resetState(); }
    support::FixtureKb kb;
};

TEST_F(WebTables, BookmarkListHoldsTheUsersLinksFirstThenTheGeneralSuppliedOnes) {
    kb.link("Element link | http://e/", 7)
        .link("General one | http://g1/", 0)
        .link("Metaphor link | http://m/", 2)
        .link("General two | http://g2/", 0)
        .userLink("Mine | http://mine/");
    kb.open();
    // A reference to the live state, so the checks after addUserLink() see the rebuilt lists.
    const auto& s = app::state();
    EXPECT_EQ(s.bookmarkDescriptions,
              (std::vector<std::string>{"Mine ", "General one ", "General two "}));
    EXPECT_EQ(s.bookmarkAddresses,
              (std::vector<std::string>{"http://mine/", "http://g1/", "http://g2/"}));

    ASSERT_EQ(webmode::addUserLink("  Second of mine ", " http://second/ "),
              webmode::StoreResult::Stored);
    // Equal links are not merged: the same description and address, already trimmed, are stored as
    // a second row.
    ASSERT_EQ(webmode::addUserLink("Second of mine", "http://second/"),
              webmode::StoreResult::Stored);
    EXPECT_EQ(s.bookmarkDescriptions,
              (std::vector<std::string>{"Mine ", "Second of mine ", "Second of mine ",
                                        "General one ", "General two "}));
    // Building the list walks through both tables, so their current rows are put back to the first
    // one afterwards.
    EXPECT_EQ(s.quistDbt->recordNumber(), 1u) << "left on its first row";
    EXPECT_EQ(s.quistDbf->recordNumber(), 1u);
}

TEST_F(WebTables, BookmarkListOfAnEmptyUserTableIsTheGeneralLinksInRecordOrder) {
    kb.link("B | http://b/", 0).link("X | http://x/", 3).link("A | http://a/", 0);
    kb.open();
    // B stands before A because the order is that of the records, not of the alphabet; X belongs
    // to owner 3 and is left out.
    EXPECT_EQ(app::state().bookmarkDescriptions, (std::vector<std::string>{"B ", "A "}));
}

TEST_F(WebTables, AnAddressTooLongForTheFieldIsNotStored) {
    kb.open();
    // 17 + 240 = 257 characters, above the 253 that an entry can take. Both calls refuse it before
    // they add a row.
    const std::string address = "http://127.0.0.1/" + std::string(240, 'x');
    EXPECT_EQ(webmode::addUserLink("Too long", address), webmode::StoreResult::TooLong);
    EXPECT_EQ(webmode::recordVisit("Too long", address, "1.1.2026"), webmode::StoreResult::TooLong);
    EXPECT_EQ(app::state().quistDbt->recordCount(), 0u);
    EXPECT_EQ(app::state().quistNtx->recordCount(), 0u);
}

TEST_F(WebTables, ProbeHistoryIsReadNewestFirstOrGivesThePlaceholder) {
    kb.open();
    // An empty history gives one placeholder line, not an empty list, so callers can't tell the
    // two apart by size.
    EXPECT_EQ(webmode::probeHistoryLines(), (std::vector<std::string>{"*** Cleared ***"}));
    support::FixtureKb full;
    full.probeHistory("A | 1.1.2026").probeHistory("B | 2.1.2026").probeHistory("C | 3.1.2026");
    full.open();
    const auto lines = webmode::probeHistoryLines();
    // Rows are stored oldest first and read from the last one back, so C comes first.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(app::trimRight(lines[0]), "C | 3.1.2026");
    EXPECT_EQ(app::trimRight(lines[2]), "A | 1.1.2026");
    EXPECT_EQ(lines[0].size(), 58u) << "as stored, with the blanks that fill the field";
}

TEST_F(WebTables, WebHistoryIsReadNewestFirstWithItsAddresses) {
    kb.webHistory("Old page | http://old/", "1.1.2026")
        .webHistory("  New page | http://new/  ", " 2.1.2026 ");
    kb.open();
    const webmode::WebHistoryList list = webmode::webHistoryLines();
    // Entry i of `lines` belongs to entry i of `addresses`. Leading blanks of the description are
    // kept, while those around the date and the address go.
    EXPECT_EQ(list.lines,
              (std::vector<std::string>{"  New page | 2.1.2026", "Old page | 1.1.2026"}));
    EXPECT_EQ(list.addresses, (std::vector<std::string>{"http://new/", "http://old/"}));

    support::FixtureKb empty;
    empty.open();
    const webmode::WebHistoryList none = webmode::webHistoryLines();
    EXPECT_EQ(none.lines, (std::vector<std::string>{"*** Cleared ***"}));
    // The placeholder has no address, so here the two lists differ in length and index 0 is valid
    // in `lines` only.
    EXPECT_TRUE(none.addresses.empty());
}

TEST_F(WebTables, ContextLinksAreTheRowsOfTheOwnerInRecordOrder) {
    kb.link("First | http://1/  ", 12)
        .link("General | http://g/", 0)
        .link("  Second | http://2/", 12)
        .link("Other | http://o/", 13)
        .link("Third | http://3/", 12);
    kb.open();
    // Moves off the first row on purpose: the row named First must still be found, and the table
    // must be back on row 1 afterwards.
    app::state().quistDbf->goTo(3);
    const webmode::ContextLinks links = webmode::contextLinks(12);
    EXPECT_EQ(links.labels, (std::vector<std::string>{"First ", "  Second ", "Third "}));
    EXPECT_EQ(links.addresses, (std::vector<std::string>{"http://1/", "http://2/", "http://3/"}));
    EXPECT_EQ(app::state().quistDbf->recordNumber(), 1u);
    // An owner without links gives empty lists, without a placeholder.
    EXPECT_TRUE(webmode::contextLinks(99).labels.empty());
}

TEST_F(WebTables, AVisitRowHoldsTheTrimmedEntryAndTheDate) {
    kb.open();
    ASSERT_EQ(webmode::recordVisit("  Label ", " http://127.0.0.1/x ", "31.12.2026"),
              webmode::StoreResult::Stored);
    auto& h = *app::state().quistNtx;
    ASSERT_EQ(h.recordCount(), 1u);
    // Selects the row explicitly, so that the test doesn't depend on where recordVisit() leaves
    // the table.
    h.goTo(1);
    EXPECT_EQ(app::trimRight(h.readText("BOOK_URL")), "Label | http://127.0.0.1/x");
    EXPECT_EQ(app::trimRight(h.readText("WHEN")), "31.12.2026");
}

} // namespace
