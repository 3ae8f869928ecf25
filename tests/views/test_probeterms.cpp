// Probe-term lookups and the sixteen-bit rule shared by the builders and the windows that lead
// on from a member: ProbeSelection by a listed name (the first row whose text begins with it),
// the index's first-row-in-list-order answers, and numbers above 32767.
#include "ViewTestKb.h"

#include "rtf/Cp1252.h"
#include "views/ProbeTerms.h"

#include <QChar>
#include <QString>

#include <gtest/gtest.h>

namespace {

using namespace corvanth;
using namespace corvanth::views;
using namespace corvanth::views::test;

std::string padded(std::string text) {
    text.resize(46, ' ');
    return text;
}

// Rows 1 to 5; rows 2 and 3 carry one text, rows 4 and 5 begin with the same word.
struct NamedTerms : FixtureKb {
    NamedTerms() {
        term("alpha", 1, 10, 11)
            .term("twin", 2, 20, 21)
            .term("twin", 3, 30, 31)
            .term("Betrayal (of a friend)", 4, 40, 41)
            .term("Betrayal", 5, 50, 51);
        open();
    }
};

TEST(ProbeByName, TakesTheKeysOfTheFirstRowThatBeginsWithTheName) {
    struct Case {
        const char* what;
        std::string name;
        bool found;
        int focusedKey, fuzzyKey;
    };
    const Case cases[] = {
        {"a listed name, trailing blanks and all", padded("alpha"), true, 10, 11},
        {"two rows with one text: the first row's keys", padded("twin"), true, 20, 21},
        {"a listed name finds its own row, not an earlier longer one", padded("Betrayal"), true, 50,
         51},
        {"a bare word is a prefix of the earlier row", "Betrayal", true, 40, 41},
        {"letters compare as they are", padded("Alpha"), false, 0, 0},
        {"a name no row begins with", padded("omega"), false, 0, 0},
        {"the empty name matches no stored text", "", false, 0, 0},
    };
    NamedTerms kb;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& sel = state().probeSelection;
        sel = {"before", 7, 8};
        EXPECT_EQ(selectProbeByName(c.name), c.found);
        if (c.found) {
            EXPECT_EQ(sel.term, c.name) << "the name exactly as the list holds it";
            EXPECT_EQ(sel.focusedKey, c.focusedKey);
            EXPECT_EQ(sel.fuzzyKey, c.fuzzyKey);
        } else {
            EXPECT_EQ(sel.term, "before") << "nothing is selected from a missing row";
            EXPECT_EQ(sel.focusedKey, 7);
            EXPECT_EQ(sel.fuzzyKey, 8);
        }
    }
}

TEST(ProbeTermIndex, AnswersAsAScanInListOrderWould) {
    FixtureKb kb;
    kb.term("first seven", 7, 3, 9)
        .term("second seven", 7, 4, 9)
        .term("three", 3, 9, 5)
        .term("high", 40000, 9, 5)
        .term("another nine", 8, 1, 9);
    kb.open();
    const ProbeTermIndex index(true);
    ASSERT_NE(index.byNumber(7), nullptr);
    EXPECT_EQ(index.byNumber(7)->term, padded("first seven")) << "the first row of a number";
    EXPECT_EQ(index.byNumber(6), nullptr);
    ASSERT_NE(index.byNumber(40000), nullptr);
    EXPECT_EQ(index.byNumber(40000)->term, padded("high"));

    const auto fuzzy9 = index.withFuzzyKey(9);
    EXPECT_EQ(std::vector<std::size_t>(fuzzy9.begin(), fuzzy9.end()),
              (std::vector<std::size_t>{0, 1, 4}))
        << "every row of the key, in list order";
    const auto focused9 = index.withFocusedKey(9);
    EXPECT_EQ(std::vector<std::size_t>(focused9.begin(), focused9.end()),
              (std::vector<std::size_t>{2, 3}));
    EXPECT_TRUE(index.withFuzzyKey(2).empty());

    const ProbeTermIndex numbersOnly;
    EXPECT_TRUE(numbersOnly.withFuzzyKey(9).empty()) << "key columns only when asked for";
}

TEST(SixteenBits, TermNumbersStayUnsignedAndElementsTurnNegative) {
    struct Case {
        double stored;
        std::uint16_t term;
        std::int16_t element;
    };
    const Case cases[] = {
        {0, 0, 0},
        {1, 1, 1},
        {32767, 32767, 32767},
        {32768, 32768, -32768},
        {40000, 40000, -25536},
        {65536, 0, 0},
        {65537, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(termLink(c.stored), c.term);
        EXPECT_EQ(elementNumber(c.stored), c.element);
    }
}

// Every 8-bit character against its Unicode capital: a letter whose capital has an 8-bit form
// takes that form, every other character (the division sign, the micro sign, the sharp s, the
// letters whose capitals lie outside the code page, the signs and digits) stays as it is.
TEST(UpperCaseKey, EachCharacterTakesItsCapitalOnlyWhereTheCodePageHasOne) {
    int changed = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const char16_t unicode = rtf::cp1252ToUnicode(static_cast<unsigned char>(byte));
        const char16_t capital = QChar::toUpper(static_cast<char32_t>(unicode));
        const std::string encoded = rtf::toCp1252(QString(QChar(capital)));
        const bool hasForm =
            encoded.size() == 1 &&
            rtf::cp1252ToUnicode(static_cast<unsigned char>(encoded[0])) == capital;
        const std::string expected = hasForm ? encoded : std::string(1, c);
        changed += expected[0] != c;
        EXPECT_EQ(upperCaseKey(std::string(1, c)), expected) << "byte 0x" << std::hex << byte;
    }
    // a-z, the 30 accented small letters from 0xE0, and s caron, oe, z caron, y diaeresis.
    EXPECT_EQ(changed, 26 + 30 + 4);
    EXPECT_EQ(upperCaseKey("Caf\xE9 \xF7 2 \xFF"), "CAF\xC9 \xF7 2 \x9F");
}

} // namespace
