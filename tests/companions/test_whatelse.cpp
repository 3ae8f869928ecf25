// What Else building: the eliciting terms of the element handed over, the members of its
// expanding-link terms' Focused views that are not on show, and the options their expanding
// links give with the one-step widening by Fuzzy-row key, on small knowledge bases.
#include "ViewTestKb.h"

#include "companions/WhatElse.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace corvanth;
using namespace corvanth::companions;
using namespace corvanth::views;
using namespace corvanth::views::test;
using app::Family;

std::vector<std::string> eliciting(Family f) {
    return trimmedTexts(state().elicitingTerms[app::index(f)]);
}
std::vector<std::string> options(Family f) {
    return trimmedTexts(state().whatElseOptions[app::index(f)]);
}

// Element 1 is the one handed over; the case adds the rest.
struct Case {
    // `shown` lists the elements already on show, which the building leaves out. `members` is
    // compared in the order found, repeats included, whereas `options` is expected sorted and
    // without repeats.
    const char* what;
    std::function<void(FixtureKb&)> kb;
    std::vector<int> shown;
    std::vector<std::string> eliciting;
    std::vector<int> members;
    std::vector<std::string> options;
};

TEST(WhatElseBuilding, ElicitingTermsMembersAndOptions) {
    const Case cases[] = {
        {"all links 0: nothing at all",
         [](FixtureKb& kb) {
             // Term 2 has both keys and row 20 has a member, but element 1 links to nothing, so
             // neither is reached.
             kb.term("unused", 2, 20, 21).morvel(20, {5});
             kb.element(1);
         },
         {},
         {},
         {},
         {}},
        {"every member already shown: the term's name and no options",
         [](FixtureKb& kb) {
             // Both members of row 20 are on show, so their links to term 3 are not followed and
             // "onward" does not become an option. The eliciting name does not depend on this.
             kb.term("expander", 2, 20, 0).term("onward", 3, 0, 0).morvel(20, {5, 6});
             kb.element(1).whatElse({2});
             kb.element(5).whatElse({3});
             kb.element(6).whatElse({3});
         },
         {5, 6},
         {"expander"},
         {},
         {}},
        {"repeats kept: two relata links to one term, a relata and an expanding link to one",
         [](FixtureKb& kb) {
             kb.term("related", 2, 0, 0).term("both", 3, 0, 0);
             // The relata links come first, then the expanding links: 2, 2, 3 and then 3 give
             // "related" twice and "both" twice.
             kb.element(1).relata({2, 2, 3}).whatElse({3});
         },
         {},
         {"related", "related", "both", "both"},
         {},
         {}},
        {"blank names and unknown links never elicit",
         [](FixtureKb& kb) {
             // A name that begins with a blank counts as blank, whatever follows. Number 77
             // belongs to no term and is passed over without ending the list, so term 3 after it
             // is still found.
             kb.term(" blank", 2, 0, 0).term("named", 3, 0, 0);
             kb.element(1).relata({2, 77, 3}).whatElse({77, 2});
         },
         {},
         {"named"},
         {},
         {}},
        {"members not on show, each list from ANN1, no test against the members found",
         [](FixtureKb& kb) {
             // Row 20 without the shown 6 gives 5 and 7, row 30 gives 7 and 5, and the two are
             // simply joined to 5, 7, 7, 5.
             kb.term("x", 2, 20, 0).term("y", 3, 30, 0).morvel(20, {5, 6, 7}).morvel(30, {7, 5});
             kb.element(1).whatElse({2, 3});
         },
         {6},
         {"x", "y"},
         {5, 7, 7, 5},
         {}},
        {"a term without a Focused key names itself, one with a key of no row adds nothing",
         [](FixtureKb& kb) {
             // Term 2 has Focused key 0 and Fuzzy key 20. The Fuzzy key does not stand in for the
             // missing one, so member 5 of row 20 is not found, although the row exists. Key 99 of
             // term 3 has no row, and its name is listed all the same.
             kb.term("keyless", 2, 0, 20).term("lost", 3, 99, 0).morvel(20, {5});
             kb.element(1).whatElse({2, 3});
             kb.element(5).whatElse({2});
         },
         {},
         {"keyless", "lost"},
         {},
         {}},
        {"widening: rows with the same Fuzzy key and rows whose Focused key is it",
         [](FixtureKb& kb) {
             kb.term("expander", 2, 20, 0).morvel(20, {5});
             kb.term("target", 10, 70, 50)         // resolved: Focused 70, Fuzzy 50
                 .term("fuzzy twin", 11, 0, 50)    // same Fuzzy key
                 .term("fuzzy three", 12, 0, 50)   // adjacent, same Fuzzy key
                 .term("focus match", 13, 50, 0)   // Focused key equals it
                 .term("focus two", 14, 50, 0)     // adjacent
                 .term("reverse", 15, 0, 70)       // Fuzzy key equals the Focused key: not offered
                 .term(" blank match", 16, 50, 50) // found by both passes, blank: left out
                 .term("not linked", 17, 0, 0);
             // The path runs from element 1 over term 2 and row 20 to member 5, whose link
             // resolves to term 10. Its Fuzzy key 50 is then looked for among the Fuzzy keys,
             // which adds terms 11 and 12, and among the Focused keys, which adds 13 and 14. The
             // five names come out sorted.
             kb.element(1).whatElse({2});
             kb.element(5).whatElse({10});
         },
         {},
         {"expander"},
         {5},
         {"focus match", "focus two", "fuzzy three", "fuzzy twin", "target"}},
        {"a resolved row with a blank name still widens; its twins are not widened in turn",
         [](FixtureKb& kb) {
             kb.term("expander", 2, 20, 0).morvel(20, {5});
             // Term 10's blank name is dropped, but its Fuzzy key 50 still leads to term 11. Terms
             // 12 and 13 share key 60, which nothing reached here carries, so neither is offered.
             kb.term(" blank", 10, 0, 50).term("twin", 11, 0, 50).term("twin's own", 12, 0, 60);
             kb.term("second step", 13, 0, 60);
             kb.element(1).whatElse({2});
             kb.element(5).whatElse({10});
         },
         {},
         {"expander"},
         {5},
         {"twin"}},
        {"a row without a Fuzzy key adds its own name and nothing else",
         [](FixtureKb& kb) {
             kb.term("expander", 2, 20, 0).morvel(20, {5});
             // Key 0 means no key, so terms 10 and 11 are not twins although both hold 0. Matching
             // on 0 would offer every term without a Fuzzy key.
             kb.term("plain", 10, 0, 0).term("zero twin", 11, 0, 0);
             kb.element(1).whatElse({2});
             kb.element(5).whatElse({10});
         },
         {},
         {"expander"},
         {5},
         {"plain"}},
        {"a link in several members gives its names once, in the order first met",
         [](FixtureKb& kb) {
             kb.term("expander", 2, 20, 0).morvel(20, {5, 6, 7});
             kb.term("shared", 10, 0, 0).term("only six", 11, 0, 0);
             kb.element(1).whatElse({2});
             kb.element(5).whatElse({10});
             // Member 5 brings "shared", member 6 adds "only six" and repeats "shared", and member
             // 7 adds nothing. The expected list has them the other way round because it is sorted
             // afterwards.
             kb.element(6).whatElse({11, 10});
             kb.element(7).whatElse({10, 10});
         },
         {},
         {"expander"},
         {5, 6, 7},
         {"only six", "shared"}},
        {"sorted without regard to case: a lower-case a before an upper-case B",
         [](FixtureKb& kb) {
             kb.term("expander", 2, 20, 0).morvel(20, {5});
             // By plain byte values "Bravo" and "Charlie" would both come before "alpha", since
             // capitals have the lower codes.
             kb.term("Bravo", 10, 0, 0).term("alpha", 11, 0, 0).term("Charlie", 12, 0, 0);
             kb.element(1).whatElse({2});
             kb.element(5).whatElse({10, 12, 11});
         },
         {},
         {"expander"},
         {5},
         {"alpha", "Bravo", "Charlie"}},
        {"a full row of 123 members contributes every one",
         [](FixtureKb& kb) {
             kb.term("expander", 2, 20, 0).morvel(20, numbers(101, 123));
             kb.term("last one", 10, 0, 0);
             kb.element(1).whatElse({2});
             // Row 20 holds elements 101 to 223, and only the last of them has a link. A loop that
             // stopped one member short would lose the option.
             kb.element(223).whatElse({10});
         },
         {},
         {"expander"},
         numbers(101, 123),
         {"last one"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureKb kb;
        openWithShown(kb, c.kb, c.shown);
        // The building receives only its family; the element to start from is read from the shared
        // state, so it must be set before `build()`. The knowledge base is new for each case, so
        // no term or link carries over.
        state().whatElseElement[app::index(Family::Focused)] = 1;
        WhatElseBuilding building(Family::Focused);
        building.build();
        EXPECT_EQ(eliciting(Family::Focused), c.eliciting);
        EXPECT_EQ(std::vector<int>(building.members().begin(), building.members().end()),
                  c.members);
        EXPECT_EQ(options(Family::Focused), c.options);
    }
}

TEST(WhatElseBuilding, EachBuildingReplacesOnlyItsOwnFamilysLists) {
    FixtureKb kb;
    kb.term("expander", 2, 20, 0).term("other", 3, 30, 0).morvel(20, {5}).morvel(30, {6});
    kb.term("from five", 10, 0, 0).term("from six", 11, 0, 0);
    kb.element(1).whatElse({2});
    kb.element(4).whatElse({3});
    kb.element(5).whatElse({10});
    kb.element(6).whatElse({11});
    kb.open();
    auto& s = state();
    s.whatElseElement[app::index(Family::Focused)] = 1;
    s.whatElseElement[app::index(Family::Fuzzy)] = 4;

    WhatElseBuilding(Family::Focused).build();
    EXPECT_EQ(options(Family::Focused), (std::vector<std::string>{"from five"}));
    // The Fuzzy lists are still empty although element 4 has already been handed over: setting the
    // element builds nothing by itself.
    EXPECT_TRUE(options(Family::Fuzzy).empty());
    EXPECT_TRUE(eliciting(Family::Fuzzy).empty());

    // The Fuzzy building follows the terms' Focused keys too. Element 4 links to term 3, whose
    // Fuzzy key is 0, and its Focused key 30 leads to member 6 and so to "from six".
    WhatElseBuilding(Family::Fuzzy).build();
    EXPECT_EQ(options(Family::Fuzzy), (std::vector<std::string>{"from six"}));
    EXPECT_EQ(eliciting(Family::Fuzzy), (std::vector<std::string>{"other"}));
    EXPECT_EQ(options(Family::Focused), (std::vector<std::string>{"from five"}))
        << "the Focused lists stay as their own building left them";
    EXPECT_EQ(eliciting(Family::Focused), (std::vector<std::string>{"expander"}));

    // An element that is not in the table empties its family's lists, the other family's stay.
    s.whatElseElement[app::index(Family::Focused)] = 9;
    WhatElseBuilding missing(Family::Focused);
    missing.build();
    EXPECT_TRUE(options(Family::Focused).empty());
    EXPECT_TRUE(eliciting(Family::Focused).empty());
    EXPECT_TRUE(missing.members().empty());
    EXPECT_EQ(options(Family::Fuzzy), (std::vector<std::string>{"from six"}));
}

TEST(SortByUpperCase, ComparesTheUpperCaseFormOfTheWholeText) {
    std::vector<std::string> texts = {"beta  ", "Alpha ", "\xE9t\xE9  ", "\xC9tang",
                                      "alpha ", "Zulu  ", "alp   "};
    sortByUpperCase(texts);
    // "alp" comes first because its blank is compared with the H of "ALPHA". "Alpha " and "alpha "
    // have the same capital form and keep their order from the input. Of the two accented words
    // the one with A in third place precedes the one with an accented E there, and both follow Z.
    EXPECT_EQ(texts, (std::vector<std::string>{"alp   ", "Alpha ", "alpha ", "beta  ", "Zulu  ",
                                               "\xC9tang", "\xE9t\xE9  "}))
        << "blanks count, case does not, accented letters by their capitals";

    // The division sign has no capital: it stays above every capital letter, where the
    // multiplication sign stands among them.
    std::vector<std::string> signs = {"a \xF7 b", "a \xD8 b", "a \xD7 b", "A \xFE b"};
    sortByUpperCase(signs);
    // In capitals the middle bytes rank D7, D8, DE for FE, and F7. Taking 20 hex from every byte
    // above E0 would turn F7 into D7 and make the division sign equal to the multiplication sign.
    EXPECT_EQ(signs, (std::vector<std::string>{"a \xD7 b", "a \xD8 b", "A \xFE b", "a \xF7 b"}));
}

} // namespace
