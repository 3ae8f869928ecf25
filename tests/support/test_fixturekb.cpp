// The fixture knowledge base: what it writes is what app::state() holds after opening, as
// start-up would load it, and each fixture starts from a fresh state.
#include "support/FixtureKb.h"

#include "app/ProgramState.h"
#include "table/Table.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using corvanth::app::state;
using corvanth::support::FixtureKb;

// Checks that rows given to a FixtureKb show up in app::state() once open() has run. The first two
// tests fill a fixture through chained calls, open it and compare the loaded lists, or look rows
// up by key. The state is shared by the whole program, so the last test checks that a new fixture
// clears what an earlier one left, which keeps the tests independent of their order.
TEST(FixtureKb, OpensTheTablesAndLoadsTheLists) {
    FixtureKb kb;
    kb.setting(6, "caption suffix");
    kb.metaphor("Tide", 7).setting(22, "Reserved for later").setting(24, "Anchor | 12");
    kb.term("word (qualifier)", 12, 1, 2).term("second", 13, 3, 4);
    kb.link("General | http://127.0.0.1/a  ", 0).link("Of element 5 | http://127.0.0.1/b", 5);
    kb.userLink("Mine | http://127.0.0.1/c");
    kb.webHistory("Mine | http://127.0.0.1/c", "12/31/2026").probeHistory("word  | 12/31/2026");
    kb.open();
    auto& s = state();
    // The highest setting given is number 24, and the numbers left out still take a place in the
    // list.
    ASSERT_EQ(s.settings.size(), 24u);
    // Setting 6 sits at index 5. Its 14 characters are filled up with 146 spaces to the fixed
    // width of 160.
    EXPECT_EQ(s.settings[5], "caption suffix" + std::string(160 - 14, ' '));
    // Item 23 is blank: an entry with an empty name and number 0; "Reserved..." is skipped.
    ASSERT_EQ(s.metaphors.size(), 3u);
    EXPECT_EQ(s.metaphors[0].name, "Tide");
    EXPECT_EQ(s.metaphors[0].number, 7);
    EXPECT_EQ(s.metaphors[1].name, "");
    EXPECT_EQ(s.metaphors[1].number, 0);
    // "Anchor | 12" is split at the bar, and the space before the bar is dropped from the name.
    EXPECT_EQ(s.metaphors[2].name, "Anchor");
    EXPECT_EQ(s.metaphors[2].number, 12);
    ASSERT_EQ(s.probeTerms.size(), 2u);
    EXPECT_EQ(s.probeTerms[0].term, "word (qualifier)" + std::string(46 - 16, ' '));
    EXPECT_EQ(s.probeTerms[1].number, 13);
    EXPECT_EQ(s.probeTerms[1].focusedKey, 3);
    EXPECT_EQ(s.probeTerms[1].fuzzyKey, 4);
    EXPECT_EQ(s.focusedKeys, (std::vector<std::uint16_t>{1, 3}));
    EXPECT_EQ(s.fuzzyKeys, (std::vector<std::uint16_t>{2, 4}));
    EXPECT_FALSE(s.drumeDbf) << "the probe terms are read whole and the table closed";
    // The user's own link comes before the general one, and the link of element 5 is not in this
    // list. Descriptions keep the space before the bar, while addresses lose their trailing
    // spaces.
    EXPECT_EQ(s.bookmarkDescriptions, (std::vector<std::string>{"Mine ", "General "}));
    EXPECT_EQ(s.bookmarkAddresses,
              (std::vector<std::string>{"http://127.0.0.1/c", "http://127.0.0.1/a"}));
    EXPECT_EQ(s.quistNtx->recordCount(), 1u);
    EXPECT_EQ(s.morvelDbt->recordCount(), 1u);
    EXPECT_TRUE(std::filesystem::exists(kb.path("TESK.NTX")));
}

TEST(FixtureKb, FindsRowsThroughTheIndexes) {
    FixtureKb kb;
    kb.morvel(30, {9, 8}).morvel(10, {7});
    kb.element(9).citation("nine").source(2);
    kb.element(4).citation("four");
    kb.source(2, "two");
    kb.open();
    auto& s = state();
    ASSERT_TRUE(s.morvelDbf->seek(30));
    EXPECT_EQ(s.morvelDbf->readNumber("ANN1"), 9);
    // Only two numbers were given for this row, so the third field reads as 0.
    EXPECT_EQ(s.morvelDbf->readNumber("ANN3"), 0);
    ASSERT_TRUE(s.halvorenDbf->seek(9));
    EXPECT_EQ(s.halvorenDbf->readText("FCM"), "nine");
    // Element 9 was added first, yet record 1 holds element 4.
    s.halvorenDbf->goTo(1);
    EXPECT_EQ(s.halvorenDbf->readNumber("ANN_NO"), 4) << "elements in ascending number";
    ASSERT_TRUE(s.teskDbf->seek(2));
    EXPECT_EQ(s.teskDbf->readText("NORAND"), "two");
    // No source 3 was added, so this covers the seek that finds nothing.
    EXPECT_FALSE(s.teskDbf->seek(3));
}

TEST(FixtureKb, EachFixtureStartsFromAFreshState) {
    std::string folder;
    {
        // The inner block ends the first fixture before the second is made.
        FixtureKb kb;
        kb.term("one", 1, 1, 1);
        kb.open();
        // Set by hand to values a fresh state does not have, so anything carried over would show
        // below.
        state().openViewCount = 3;
        state().relataEmpty = true;
        folder = kb.folder();
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
    // This fixture is never opened, so the checks see what making it does to the state.
    FixtureKb kb;
    EXPECT_EQ(state().openViewCount, 0);
    EXPECT_FALSE(state().relataEmpty);
    EXPECT_TRUE(state().probeTerms.empty());
    EXPECT_FALSE(state().morvelDbf);
}

} // namespace
