// The transfer-out writer on a small knowledge base: the single-member and the several-member
// text at every level, byte for byte; missing sources and elements; the pointer line's names,
// their order and what is left out of it; the conversion over the whole text.
#include "companions/TransferText.h"

#include "support/FixtureKb.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace corvanth;
using companions::TransferText;
using support::FixtureKb;

// Terms: a lower-case name among upper-case ones, a blank-led name, and a number that two
// rows bear (the first row's name is the one taken).
//   element 5: links naming Gamma twice, Alpha, beta, the blank-led term, Delta and a number
//              no term bears; source 105
//   element 6: no links; its source 106 is missing
//   element 7: element 5's links, in another order, and metaphor 50; source 107
//   element 8: missing
struct Kb {
    Kb() {
        kb.term("Alpha", 11, 0, 0)
            .term("beta", 12, 0, 0)
            .term("Gamma", 13, 0, 0)
            .term(" Hidden", 14, 0, 0)
            .term("Delta", 15, 0, 0)
            .term("Second Alpha", 11, 0, 0);
        kb.element(5)
            .citation("C5")
            .source(105)
            .soWhat("W5")
            .relata({13, 11, 12, 14, 13})
            .whatElse({15, 99});
        kb.source(105, "S5");
        kb.element(6).citation("C6").source(106).soWhat("W6");
        kb.element(7)
            .citation("C7")
            .source(107)
            .soWhat("W7")
            .metaphors({50})
            .relata({15, 13})
            .whatElse({99, 14, 12, 13, 11});
        kb.source(107, "S7");
        kb.open();
    }
    FixtureKb kb;
};

const std::string kPointers5 = " Alpha; beta; Delta; Gamma; Gamma";

struct Case {
    const char* name;
    std::vector<std::int16_t> elements; // one element: the single-member text
    bool several;
    int level;
    std::string expected;
};

const Case kCases[] = {
    // One member.
    {"SingleLevel0", {5}, false, 0, "C5\r\nS5"},
    {"SingleLevel1", {5}, false, 1, "C5\r\nS5\r\nSO WHAT OBSERVATIONS\r\n\r\nW5"},
    {"SingleLevel2",
     {5},
     false,
     2,
     "C5\r\nS5\r\n\r\n----- Context/Matrix Pointers -----\r\n\r\n" + kPointers5},
    {"SingleLevel3",
     {5},
     false,
     3,
     "C5\r\nS5\r\n----- Context/Matrix Pointers -----\r\n\r\n" + kPointers5 +
         "\r\n\r\nSO WHAT OBSERVATIONS\r\n\r\nW5"},
    {"SingleMissingSource", {6}, false, 0, "C6\r\n"},
    {"SingleNoNamesEndsInABlank",
     {6},
     false,
     2,
     "C6\r\n\r\n\r\n----- Context/Matrix Pointers -----\r\n\r\n "},
    {"SingleMetaphor50SamePointers",
     {7},
     false,
     2,
     "C7\r\nS7\r\n\r\n----- Context/Matrix Pointers -----\r\n\r\n" + kPointers5},
    {"SingleMissingElementLevel0", {8}, false, 0, "\r\n"},
    {"SingleMissingElementLevel3",
     {8},
     false,
     3,
     "\r\n\r\n----- Context/Matrix Pointers -----\r\n\r\n \r\n\r\nSO WHAT OBSERVATIONS\r\n\r\n"},
    // Several members.
    {"SeveralLevel0",
     {5, 6},
     true,
     0,
     " C5S5----- End of Trellide -----\r\n\r\nC6----- End of Trellide -----\r\n\r\n"},
    {"SeveralLevel1",
     {5, 6},
     true,
     1,
     " C5\r\nS5\r\nSO WHAT OBSERVATIONS\r\n\r\nW5\r\n----- End of Trellide -----\r\n\r\n"
     "C6\r\n\r\nSO WHAT OBSERVATIONS\r\n\r\nW6\r\n----- End of Trellide -----\r\n\r\n"},
    {"SeveralLevel2",
     {5, 6},
     true,
     2,
     " \r\nC5\r\nS5\r\n----- Context/Matrix Pointers -----\r\n\r\n" + kPointers5 +
         "\r\n\r\n----- End of Trellide -----\r\n"
         "\r\nC6\r\n\r\n----- Context/Matrix Pointers -----\r\n\r\n \r\n\r\n"
         "----- End of Trellide -----\r\n"},
    {"SeveralLevel3",
     {5, 6},
     true,
     3,
     " \r\nC5\r\nS5\r\n----- Context/Matrix Pointers -----\r\n\r\n" + kPointers5 +
         "\r\n\r\nSO WHAT OBSERVATIONS\r\n\r\nW5\r\n----- End of Trellide -----\r\n"
         "\r\nC6\r\n\r\n----- Context/Matrix Pointers -----\r\n\r\n \r\n\r\n"
         "SO WHAT OBSERVATIONS\r\n\r\nW6\r\n----- End of Trellide -----\r\n"},
    {"SeveralMissingElementLeftOut",
     {6, 8, 5},
     true,
     0,
     " C6----- End of Trellide -----\r\n\r\nC5S5----- End of Trellide -----\r\n\r\n"},
    {"SeveralNoneFound", {8}, true, 3, " "},
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class Writer : public testing::TestWithParam<Case> {};

TEST_P(Writer, GivesTheTextByteForByte) {
    const Case& c = GetParam();
    Kb kb;
    TransferText text;
    if (c.several)
        text.several(c.elements, c.level);
    else
        text.single(c.elements.front(), c.level);
    EXPECT_EQ(text.outgoingText(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Writer, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Writer, AMissingElementAfterAFoundOneReadsNothingOfIt) {
    // The failed search leaves the table at its end, not on the element read before.
    Kb kb;
    TransferText text;
    text.single(5, 3);
    text.single(8, 3);
    EXPECT_EQ(
        text.outgoingText(),
        "\r\n\r\n----- Context/Matrix Pointers -----\r\n\r\n \r\n\r\nSO WHAT OBSERVATIONS\r\n\r\n");
    EXPECT_EQ(text.pointerLine(), " ");
}

TEST(Writer, TheBusyPointerGoesOnPerMemberOnlyWhenPointersAreBuilt) {
    Kb kb;
    for (int level = 0; level <= 3; ++level) {
        SCOPED_TRACE(level);
        std::string calls;
        TransferText text;
        text.several({5, 8, 6}, level, [&](bool busy) { calls += busy ? '+' : '-'; });
        EXPECT_EQ(calls, level >= 2 ? "+-+-" : "") << "one pair per member found";
    }
}

TEST(Writer, ConvertsTheWholeTextOnceAfterItIsBuilt) {
    // A paragraph code at the start of the source meets the line break before it only in the
    // whole text: converted there, it is one line break; converted alone, it would be two.
    FixtureKb kb;
    kb.element(5).citation("{\\b Cit}").source(105);
    kb.source(105, "\\par \\pard Source");
    kb.open();
    TransferText text;
    text.single(5, 0);
    text.rtfClear();
    EXPECT_EQ(text.outgoingText(), "Cit\r\n Source");
}

TEST(Writer, PointerNamesSortWithoutRegardToCaseAndKeepAccents) {
    FixtureKb kb;
    kb.term("\xC9mile", 1, 0, 0)
        .term("zeta", 2, 0, 0)
        .term("Echo", 3, 0, 0)
        .term("\xE9lan", 4, 0, 0);
    kb.element(5).citation("C").source(0).relata({1, 2, 3, 4});
    kb.open();
    app::state().halvorenDbf->seek(5);
    TransferText text;
    text.getPointers();
    // Upper-cased: ECHO, ELAN, EMILE (both E-acute, above every ASCII letter), ZETA.
    EXPECT_EQ(text.pointerLine(), " Echo; zeta; \xE9lan; \xC9mile");
}

} // namespace
