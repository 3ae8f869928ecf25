// View building: members, texts, titles, Relata flags, slots and metaphors, on small knowledge
// bases.
#include "ViewTestKb.h"

#include "views/PlainText.h"
#include "views/ViewBuilder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace corvanth;
using namespace corvanth::views;
using namespace corvanth::views::test;

// Widens the stored elements to int, so that they compare directly with the lists written in the
// cases.
std::vector<int> elementsOf(const ViewPage& p) {
    const auto& e = p.pageState().memberElements;
    return {e.begin(), e.end()};
}

TEST(ViewBuilding, MembersOfTheTwoRows) {
    struct Case {
        const char* what;
        // The first pair is what the two rows store; the second pair is what the pages must hold
        // after the build.
        std::vector<int> focusedRow, fuzzyRow;
        std::vector<int> focused, fuzzy;
    };
    // In the second case the Fuzzy row {6, 7, 5} loses 6 and 5 to the Focused view and keeps {7}.
    // In the fourth, the 0 hides the 6 behind it and the -1 hides the 8, so a value that is not
    // positive ends a row instead of being skipped.
    const Case cases[] = {
        {"empty Focused row: the Fuzzy view has its whole row",
         {0, 5, 6},
         {5, 6, 7},
         {},
         {5, 6, 7}},
        {"an element in both rows is a Focused member only", {5, 6}, {6, 7, 5}, {5, 6}, {7}},
        {"an element twice in a row is a member twice", {5, 5, 6}, {7, 7}, {5, 5, 6}, {7, 7}},
        {"the list ends at the first value that is not positive", {5, 0, 6}, {7, -1, 8}, {5}, {7}},
        {"a full row of 123 members", numbers(1, 123), {}, numbers(1, 123), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureKb kb;
        kb.term("probe", 1, 10, 20).morvel(10, c.focusedRow).morvel(20, c.fuzzyRow);
        // All elements that the cases use get a record, so differences between the pages come from
        // the rows alone.
        addMembers(kb, numbers(1, 123));
        kb.open();
        BuiltWorkspace w = launch("probe", 10, 20);
        EXPECT_EQ(elementsOf(w.focused), c.focused);
        EXPECT_EQ(elementsOf(w.fuzzy), c.fuzzy);
        // Every member is on show once per listing, duplicates kept.
        std::vector<int> shown(state().shownElements.list().begin(),
                               state().shownElements.list().end());
        // The Focused members come first because that page is built first; the order of this list
        // is part of the check.
        std::vector<int> expected = c.focused;
        expected.insert(expected.end(), c.fuzzy.begin(), c.fuzzy.end());
        EXPECT_EQ(shown, expected);
        // Read after both pages are built, which shows that building the Fuzzy page leaves the
        // Focused list in place.
        const auto& members = state().currentFocusedMembers;
        EXPECT_EQ(std::vector<int>(members.begin(), members.end()), c.focused);
    }
}

TEST(ViewBuilding, KeysOfNoRowGiveEmptyViewsWithTheirSlots) {
    // Key 0 means no row; key 99 names a row that does not exist.
    for (const int key : {0, -3, 99}) {
        SCOPED_TRACE(key);
        FixtureKb kb;
        // Row 10 exists and has a member, yet it must not show up: the keys passed to selectProbe
        // count, not those of the listed term.
        kb.term("probe", 1, 10, 20).morvel(10, {5});
        addMembers(kb, {5});
        kb.open();
        // Slot numbers start at 1 and the array at 0, so [0][1] is slot 2 of the Focused family.
        // The old title is there to prove that an empty view overwrites its slot.
        state().viewSlots[0][1].titles = {"old title"};
        selectProbe("probe", key, key);
        state().viewSlotCounter = 1; // the second workspace: slot 2
        // Must not be 0 here, since a count of 0 restarts the numbering and the pages would get
        // slot 1.
        state().openViewCount = 1;
        BuiltWorkspace w;
        buildWorkspace(w);
        EXPECT_TRUE(w.focused.pageState().memberTexts.empty());
        EXPECT_TRUE(w.fuzzy.pageState().memberTitles.empty());
        EXPECT_EQ(w.focused.pageState().pageSlot, 2);
        EXPECT_EQ(w.fuzzy.pageState().pageSlot, 2);
        EXPECT_TRUE(state().viewSlots[0][1].titles.empty()) << "the slot is stored all the same";
        EXPECT_EQ(state().currentViewSlot[0], 2);
        EXPECT_EQ(state().currentViewSlot[1], 2);
    }
}

TEST(ViewBuilding, TextsTitlesAndMissingRecords) {
    FixtureKb kb;
    kb.term("probe", 1, 10, 0).morvel(10, {5, 6, 7, 8});
    // The bare \plain\f0 is not one of the run codes that titles delete, so it is still there in
    // the expected title, while the bold group loses its braces.
    kb.element(5).citation("{\\b Bold} words \\plain\\f0 here").source(3).soWhat("so what 5");
    kb.source(3, "The source");
    kb.element(6).citation("").source(3);
    kb.element(7)
        .citation("   " + std::string(120, 'x'))
        .source(44)
        .soWhat("so what 7"); // no source 44
    // Element 8 has no record.
    kb.open();
    BuiltWorkspace w = launch("probe", 10, 0);
    const PageState& p = w.focused.pageState();
    using Texts = std::pair<std::string, std::string>;
    // The texts keep the citation with its codes. A missing source leaves an empty string, and
    // element 8 without a record still takes its place, so all the lists stay in step by member
    // index.
    EXPECT_EQ(p.memberTexts,
              (std::vector<Texts>{{"{\\b Bold} words \\plain\\f0 here", "The source"},
                                  {"", "The source"},
                                  {"   " + std::string(120, 'x'), ""},
                                  {"", ""}}));
    EXPECT_EQ(p.memberSoWhats, (std::vector<std::string>{"so what 5", "", "so what 7", ""}));
    // For the third member the cut at 95 counts its three leading blanks, which leaves 92 letters
    // after trimming.
    EXPECT_EQ(p.memberTitles,
              (std::vector<std::string>{"Bold words \\plain\\f0 here . . .", " . . .",
                                        std::string(92, 'x') + " . . .", " . . ."}));
    EXPECT_EQ(p.relataFlags, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(p.currentMember, 1);
    // Slot 1 of the Focused family must carry the same lists as the page.
    const app::ViewSlot& slot = state().viewSlots[0][0];
    EXPECT_EQ(slot.titles, p.memberTitles);
    EXPECT_EQ(slot.soWhats, p.memberSoWhats);
    EXPECT_EQ(slot.elements, p.memberElements);
    EXPECT_EQ(slot.currentMember, 1);
}

TEST(ViewBuilding, RelataAvailableWhenALinkedTermWouldShowMore) {
    struct Case {
        const char* what;
        // The links of one element in field order; a 0 is an unused field.
        std::vector<int> relata;
        bool available;
    };
    // Term 1 is the probe: Focused row 10 = {5, 6}, Fuzzy row 20 = {7}. Related terms: 2 (row 30
    // = {5, 6}, all on show), 3 (row 40 = {6, 9}: 9 is not on show), 4 (row 50 = {7}: a Fuzzy
    // member of the same workspace), 5 (no row), 77 (no such term), 6 (row 60 = {9}, listed after
    // a term whose row is empty).
    const Case cases[] = {
        {"no related terms at all", {0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"a term whose Focused elements are all on show", {2}, false},
        {"a term with an element not on show", {3}, true},
        {"a term that exists in no row", {77}, false},
        {"a term whose Focused row does not exist", {5}, false},
        {"the Fuzzy members of the workspace count as shown", {4}, false},
        {"a hit after links that give nothing", {0, 2, 77, 5, 4, 0, 0, 0, 6}, true},
    };
    // One element on a linked term's Focused row that is not on show is enough. Link 3 leads to
    // {6, 9}: 6 is on show, 9 is not, so the flag is true. The last case puts its only hit in the
    // ninth field, so neither an unused field nor a dead link may end the search.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureKb kb;
        kb.term("probe", 1, 10, 20).term("two", 2, 30, 0).term("three", 3, 40, 0);
        // Term five has key 555, for which no row is stored, and number 77 is left out of the list
        // altogether.
        kb.term("four", 4, 50, 0).term("five", 5, 555, 0).term("six", 6, 60, 0);
        kb.morvel(10, {5, 6}).morvel(20, {7}).morvel(30, {5, 6}).morvel(40, {6, 9});
        kb.morvel(50, {7}).morvel(60, {9});
        addMembers(kb, {5, 6, 7, 9});
        kb.element(7).relata(c.relata); // the Fuzzy member carries the links
        kb.open();
        BuiltWorkspace w = launch("probe", 10, 20);
        // The Fuzzy view has the single member 7, hence a list of one flag.
        EXPECT_EQ(w.fuzzy.pageState().relataFlags, std::vector<bool>{c.available});
    }
}

TEST(ViewBuilding, EarlierWorkspacesCountAsShownUntilTheNumberingRestarts) {
    FixtureKb kb;
    kb.term("first", 1, 10, 0).term("second", 2, 20, 0);
    kb.morvel(10, {5}).morvel(20, {6});
    addMembers(kb, {5, 6});
    kb.element(6).relata({1});
    kb.open();

    BuiltWorkspace a = launch("first", 10, 0);
    // Element 6 links to term 1, whose Focused row holds only element 5.
    BuiltWorkspace b = launch("second", 20, 0);
    EXPECT_EQ(b.focused.pageState().relataFlags, std::vector<bool>{false})
        << "element 5 is on show in the first workspace";

    state().openViewCount = 0; // "Close all views"
    // The selected probe is still "second", so the same view is built again. With the restart
    // element 5 no longer counts as shown, and the flag turns from false to true.
    BuiltWorkspace c;
    buildWorkspace(c);
    EXPECT_EQ(c.focused.pageState().pageSlot, 1);
    EXPECT_EQ(c.focused.pageState().relataFlags, std::vector<bool>{true});
}

TEST(ViewBuilding, MetaphorsOfTheFirstMemberAscending) {
    FixtureKb kb;
    kb.metaphor("Tide", 7).metaphor("Anchor", 2).metaphor("Unused", 3);
    kb.term("probe", 1, 10, 0).morvel(10, {5, 6});
    addMembers(kb, {5, 6});
    // Stored out of order on purpose. Number 3 is in the metaphor list but not on this element, so
    // it must not appear either.
    kb.element(5).metaphors({7, 2, 40}); // 40 has no MetaphorList entry
    kb.open();
    BuiltWorkspace w = launch("probe", 10, 0);
    // Index 0 is the Focused family. Name order and number order agree here; the metaphor box test
    // of the page model uses names for which they differ.
    const auto& em = state().elementMetaphors[0];
    ASSERT_EQ(em.size(), 2u);
    EXPECT_EQ(em[0].name, "Anchor");
    EXPECT_EQ(em[0].number, 2);
    EXPECT_EQ(em[1].name, "Tide");
    EXPECT_EQ(em[1].number, 7);
    EXPECT_EQ(w.focused.pageState().metaphorNumbers, (std::vector<std::uint16_t>{2, 7}));
}

} // namespace

namespace {

// The further-terms flag of each member of a page by the plain rule, reading the whole list of
// every related term: true when some list holds an element that is not on show.
std::vector<bool> flagsByFullRead(const corvanth::views::PageState& page) {
    // Depends on shownElements at the moment of the call, so the result matches a page's flags
    // only right after that page is built.
    auto& s = state();
    std::vector<bool> flags;
    for (const std::int16_t element : page.memberElements) {
        bool available = false;
        // An element without a record keeps false but still gets an entry, which keeps the flags
        // aligned with the members.
        if (s.halvorenDbf->seek(element)) {
            for (int k = 1; k <= 9; ++k) {
                // Goes through long because converting a double straight to a 16-bit type is
                // undefined when it does not fit. This way 65537 becomes 1 and 40000 stays 40000.
                const auto term = static_cast<std::uint16_t>(
                    static_cast<long>(s.halvorenDbf->readNumber("FARG_B" + std::to_string(k))));
                // Several rows may share a number; the first in list order is taken.
                const auto row = std::find_if(s.probeTerms.begin(), s.probeTerms.end(),
                                              [term](const auto& r) { return r.number == term; });
                if (term == 0 || row == s.probeTerms.end())
                    continue;
                s.morvelDbf->seek(row->focusedKey);
                for (int n = 1; n <= 123; ++n) {
                    // Signed, unlike the term number: a stored 40000 becomes -25536 and ends the
                    // list at the check below.
                    const auto member = static_cast<std::int16_t>(
                        static_cast<long>(s.morvelDbf->readNumber("ANN" + std::to_string(n))));
                    if (member <= 0)
                        break;
                    if (!s.shownElements.contains(member))
                        available = true;
                }
            }
        }
        flags.push_back(available);
    }
    return flags;
}

} // namespace

// Every probe of the sample in turn, 24 workspaces at a time as between two "Close all views":
// each member's flag is the one the full read of its related terms' lists gives.
TEST(ViewBuilding, FurtherTermFlagsOfEverySampleWorkspaceMatchTheFullRead) {
    const char* build = std::getenv("CORVANTH_BUILD_DIR");
    // Checked before use, because building a std::string from a null pointer is undefined.
    ASSERT_NE(build, nullptr);
    // Opening a copy keeps anything written during the test out of the build folder; the copy goes
    // when this object is destroyed.
    QTemporaryDir folder;
    for (const auto& file : std::filesystem::directory_iterator(std::string(build) + "/kb/sample"))
        if (file.is_regular_file())
            std::filesystem::copy_file(file.path(), folder.path().toStdString() + "/" +
                                                        file.path().filename().string());
    support::openKnowledgeBase(folder.path().toStdString());
    // A copy, so the loop does not depend on what the builds do to the shared state.
    const auto terms = state().probeTerms;
    // Guards against a nearly empty sample, with which the loop would pass without testing much.
    ASSERT_GT(terms.size(), 20u);
    int members = 0, available = 0;
    for (const auto& term : terms) {
        if (term.term.empty() || term.term[0] == ' ')
            continue;
        // With all slots used, setting the count to 0 makes the next workspace start again at slot
        // 1, as after closing all views.
        if (state().viewSlotCounter == app::kViewSlots)
            state().openViewCount = 0;
        selectProbe(app::trimRight(term.term), term.focusedKey, term.fuzzyKey);
        ASSERT_EQ(workspacePreInit(), PreInit::Build);
        BuiltWorkspace w;
        // The steps of a workspace build are taken one by one so that each page can be compared
        // right after its own build(). Once the Fuzzy page is built too, its members may count as
        // shown and the full read could give other flags for the Focused page.
        for (ViewPage* page : {&w.focused, &w.fuzzy}) {
            SCOPED_TRACE(term.term);
            page->build();
            const auto& built = page->pageState();
            EXPECT_EQ(built.relataFlags, flagsByFullRead(built));
            members += static_cast<int>(built.relataFlags.size());
            available += static_cast<int>(
                std::count(built.relataFlags.begin(), built.relataFlags.end(), true));
            page->postInit();
        }
    }
    // Both bounds are needed: if the flags were all false or all true, the comparison above would
    // prove little.
    EXPECT_GT(available, 0) << "the sample has members with further terms";
    EXPECT_LT(available, members) << "and members without";
}
