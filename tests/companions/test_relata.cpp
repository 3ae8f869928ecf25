// Relata building: the pointers of the element handed over, the members of the linked terms'
// Focused lists (the Fuzzy window leaving out what is on show), and the sorted names those
// members link to, on small knowledge bases.
#include "ViewTestKb.h"

#include "companions/Relata.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace corvanth;
using namespace corvanth::companions;
using namespace corvanth::views;
using namespace corvanth::views::test;

// Element 1 is the member whose Relata list is built; the case adds the rest.
struct Case {
    const char* what;
    // Fills the knowledge base before it is opened. The calls read as term(text, number, Focused
    // key, Fuzzy key), morvel(key, members) and element(number).relata(term numbers).
    std::function<void(FixtureKb&)> kb;
    app::Family family;
    std::vector<int> shown; // ShownElementSet before the building
    // Expected in the order found, with repeats.
    std::vector<int> members;
    std::vector<std::string> options; // without trailing blanks
};

TEST(RelataList, BuildsWhatTheWindowOffers) {
    using app::Family;
    // All cases follow one path: the links of element 1 name terms, a term's Focused key names a
    // list, and the links of that list's members name the terms offered.
    const Case cases[] = {
        {"linked members without links of their own: empty",
         [](FixtureKb& kb) {
             // Element 1 links to term 2, whose Focused key 20 leads to the list with members 5
             // and 6. Neither has links, so there are members but no options.
             kb.term("linked", 2, 20, 0).morvel(20, {5, 6});
             kb.element(1).relata({2});
             kb.element(5);
             kb.element(6);
         },
         Family::Focused,
         {},
         {5, 6},
         {}},
        {"two links to lists of 5 and 3 members: all 8, each list from ANN1",
         [](FixtureKb& kb) {
             // The lists are joined in the order of the links, first 20 and then 30. All eight
             // members link to term 4, and its name is offered eight times: equal names are not
             // merged.
             kb.term("five", 2, 20, 0).term("three", 3, 30, 0).term("onward", 4, 0, 0);
             kb.morvel(20, {11, 12, 13, 14, 15}).morvel(30, {16, 17, 18});
             kb.element(1).relata({2, 3});
             for (int e = 11; e <= 18; ++e)
                 kb.element(e).relata({4});
         },
         Family::Focused,
         {},
         {11, 12, 13, 14, 15, 16, 17, 18},
         std::vector<std::string>(8, "onward")},
        {"the Focused window keeps members on show",
         [](FixtureKb& kb) {
             kb.term("linked", 2, 20, 0).term("onward", 4, 0, 0).morvel(20, {5, 6});
             kb.element(1).relata({2});
             kb.element(5).relata({4});
             kb.element(6).relata({4});
         },
         Family::Focused,
         {5, 6},
         {5, 6},
         {"onward", "onward"}},
        {"the Fuzzy window leaves members on show out",
         [](FixtureKb& kb) {
             // The data is that of the case before, apart from the set on show. Member 5 is on
             // show and dropped, so term 4 is offered once, through member 6.
             kb.term("linked", 2, 20, 0).term("onward", 4, 0, 0).morvel(20, {5, 6});
             kb.element(1).relata({2});
             kb.element(5).relata({4});
             kb.element(6).relata({4});
         },
         Family::Fuzzy,
         {5},
         {6},
         {"onward"}},
        {"the Fuzzy window with every member on show: empty",
         [](FixtureKb& kb) {
             kb.term("linked", 2, 20, 0).term("onward", 4, 0, 0).morvel(20, {5});
             kb.element(1).relata({2});
             kb.element(5).relata({4});
         },
         Family::Fuzzy,
         {5},
         {},
         {}},
        {"a member reached through two links lists its term twice",
         [](FixtureKb& kb) {
             // Member 5 stands in both list 20 and list 30. It is taken twice and its link is
             // followed twice.
             kb.term("one", 2, 20, 0).term("two", 3, 30, 0).term("onward", 4, 0, 0);
             kb.morvel(20, {5}).morvel(30, {5});
             kb.element(1).relata({2, 3});
             kb.element(5).relata({4});
         },
         Family::Focused,
         {},
         {5, 5},
         {"onward", "onward"}},
        {"a row whose text begins with a blank is never listed",
         [](FixtureKb& kb) {
             // Member 5 links to terms 4 and 5. The name of term 4 begins with a blank and is left
             // out, without ending the reading of the links after it.
             kb.term("linked", 2, 20, 0).term(" hidden", 4, 0, 0).term("shown", 5, 0, 0);
             kb.morvel(20, {5});
             kb.element(1).relata({2});
             kb.element(5).relata({4, 5});
         },
         Family::Focused,
         {},
         {5},
         {"shown"}},
        {"names differing in case sort next to each other, in the order found",
         [](FixtureKb& kb) {
             // The links are met as beta, Alpha, gamma, alpha, Beta. Sorting ignores case and
             // keeps names that are equal in that sense in the order met: Alpha (5) before alpha
             // (7), beta (4) before Beta (8).
             kb.term("linked", 2, 20, 0).term("beta", 4, 0, 0).term("Alpha", 5, 0, 0);
             kb.term("gamma", 6, 0, 0).term("alpha", 7, 0, 0).term("Beta", 8, 0, 0);
             kb.morvel(20, {5});
             kb.element(1).relata({2});
             kb.element(5).relata({4, 5, 6, 7, 8});
         },
         Family::Focused,
         {},
         {5},
         {"Alpha", "alpha", "beta", "Beta", "gamma"}},
        {"a list of 123 is read to ANN123",
         [](FixtureKb& kb) {
             // The members run from 101 to 223, and only the last has an element row with a link.
             // "onward" therefore appears only if the list is read to its very end.
             kb.term("full", 2, 20, 0).term("onward", 4, 0, 0).morvel(20, numbers(101, 123));
             kb.element(1).relata({2});
             kb.element(223).relata({4});
         },
         Family::Focused,
         {},
         numbers(101, 123),
         {"onward"}},
        {"a term number of two rows uses the first row's Focused key",
         [](FixtureKb& kb) {
             // Number 2 belongs to two rows. The first one counts, both for the list (key 20, so
             // member 5 and not 6) and for the name offered when member 5 links back to 2.
             kb.term("first", 2, 20, 0).term("second", 2, 30, 0).term("onward", 4, 0, 0);
             kb.morvel(20, {5}).morvel(30, {6});
             kb.element(1).relata({2});
             kb.element(5).relata({4, 2});
             kb.element(6).relata({4});
         },
         Family::Focused,
         {},
         {5},
         {"first", "onward"}},
        {"links to no row, to a row without a Focused key (though a row of key 0 exists) or "
         "with a key of no row: skipped",
         [](FixtureKb& kb) {
             // Of the links 77, 2, 3 and 4, the first has no row, the second has Focused key 0 and
             // the third has key 99, which no list carries. Term 4 alone leads on, to member 5.
             // Member 6 sits in lists 0 and 20, so it would turn up if either key were used.
             kb.term("keyless", 2, 0, 20).term("lost", 3, 99, 0).term("good", 4, 40, 0);
             kb.morvel(0, {6}).morvel(20, {6}).morvel(40, {5});
             kb.element(1).relata({77, 2, 3, 4});
             kb.element(5).relata({77, 4});
             kb.element(6).relata({4});
         },
         Family::Focused,
         {},
         {5},
         {"good"}},
        {"the Fuzzy window skips a term without a Focused key too: no key 0, no Fuzzy key",
         [](FixtureKb& kb) {
             // Member 6 links to "trap" and stands under key 0 and under the Fuzzy key 20, so
             // following either one would change the members. The Fuzzy window goes by the Focused
             // key as well, and 40 leads to member 7.
             kb.term("keyless", 2, 0, 20).term("good", 4, 40, 0).term("trap", 5, 0, 0);
             kb.morvel(0, {6}).morvel(20, {6}).morvel(40, {7});
             kb.element(1).relata({2, 4});
             kb.element(6).relata({5});
             kb.element(7).relata({4});
         },
         Family::Fuzzy,
         {},
         {7},
         {"good"}},
        {"members not in the element table add nothing",
         [](FixtureKb& kb) {
             // Member 5 has no element row. It stays among the members but has no links to follow,
             // so the single option comes from member 8.
             kb.term("linked", 2, 20, 0).term("onward", 4, 0, 0).morvel(20, {5, 8});
             kb.element(1).relata({2});
             kb.element(8).relata({4});
         },
         Family::Focused,
         {},
         {5, 8},
         {"onward"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureKb kb;
        openWithShown(kb, c.kb, c.shown);
        // preInit() reads the element number from the shared state, so it must be set for the same
        // family before the list is built.
        state().relataElement[app::index(c.family)] = 1;
        RelataList list(c.family);
        list.preInit();
        EXPECT_EQ(std::vector<int>(list.members().begin(), list.members().end()), c.members);
        // Compared without the trailing blanks for readability; the loop below then checks that
        // the stored texts still have their full length.
        EXPECT_EQ(trimmedTexts(list.options()), c.options);
        for (const auto& option : list.options())
            EXPECT_EQ(option.size(), 46u) << "options are the stored texts, blanks kept";
    }
}

TEST(RelataList, AnElementNotInTheTableGivesNothing) {
    FixtureKb kb;
    kb.term("linked", 2, 20, 0).morvel(20, {5});
    kb.element(5).relata({2});
    kb.open();
    for (const app::Family family : {app::Family::Focused, app::Family::Fuzzy}) {
        // Element 9 has no row, so the building ends before any link is read, and all three
        // results stay empty for both families.
        state().relataElement[app::index(family)] = 9;
        RelataList list(family);
        list.preInit();
        EXPECT_TRUE(list.pointers().empty());
        EXPECT_TRUE(list.members().empty());
        EXPECT_TRUE(list.options().empty());
    }
}

TEST(RelataList, EachWindowReadsItsOwnFamilysElementAndChosenEntry) {
    FixtureKb kb;
    kb.term("one", 2, 20, 0).term("two", 3, 30, 0).morvel(20, {5}).morvel(30, {6});
    kb.element(1).relata({2});
    kb.element(4).relata({3});
    kb.element(5).relata({3, 2});
    kb.element(6).relata({2});
    kb.open();
    // Focused starts at element 1: term 2, list 20, member 5, whose links 3 and 2 sort to "one",
    // "two". Fuzzy starts at element 4: term 3, list 30, member 6, whose link 2 gives "one". If
    // the windows shared an element, the two results would be equal.
    state().relataElement[app::index(app::Family::Focused)] = 1;
    state().relataElement[app::index(app::Family::Fuzzy)] = 4;
    RelataList focused(app::Family::Focused), fuzzy(app::Family::Fuzzy);
    focused.preInit();
    fuzzy.preInit();
    EXPECT_EQ(trimmedTexts(focused.options()), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(trimmedTexts(fuzzy.options()), (std::vector<std::string>{"one"}));
    // Choices count from 1 in the sorted options, so 2 is "two". With two options, 0 and 3 lie
    // outside and give no value.
    EXPECT_EQ(app::trimRight(focused.chosenName(2).value_or("")), "two");
    EXPECT_FALSE(focused.chosenName(0)) << "no choice yet";
    EXPECT_FALSE(focused.chosenName(3));
}

} // namespace
