// Windows-1252 conversion: the 0x80-0x9F row, the unchanged ranges, and '?' for what has no byte.
#include "rtf/Cp1252.h"

#include <gtest/gtest.h>

#include <string>

using namespace corvanth::rtf;

// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D stand for no character and must come back as U+FFFD. A
// wrong row does not stop the loop, so the rest are still checked.
TEST(Cp1252, ByteToCharacter) {
    struct Case {
        unsigned char byte;
        char16_t expected;
    };
    const Case cases[] = {
        {0x00, 0x0000}, {'A', u'A'},    {0x7F, 0x007F}, {0x80, u'\u20AC'}, {0x81, 0xFFFD},
        {0x85, 0x2026}, {0x8A, 0x0160}, {0x8D, 0xFFFD}, {0x8F, 0xFFFD},    {0x90, 0xFFFD},
        {0x91, 0x2018}, {0x93, 0x201C}, {0x96, 0x2013}, {0x97, 0x2014},    {0x99, 0x2122},
        {0x9D, 0xFFFD}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9},    {0xFF, 0x00FF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cp1252ToUnicode(c.byte), c.expected) << "byte " << int(c.byte);
}

TEST(Cp1252, EveryDefinedByteRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const QString text = fromCp1252(byte);
        ASSERT_EQ(text.size(), 1);
        // U+FFFD marks a byte without a character and cannot lead back to it, so 0x81 ends as '?',
        // while 0x80 becomes the euro sign and then 0x80 again.
        if (text.at(0).unicode() == 0xFFFD)
            EXPECT_EQ(toCp1252(text), "?") << "byte " << b;
        else
            EXPECT_EQ(toCp1252(text), byte) << "byte " << b;
    }
}

TEST(Cp1252, TextBothWays) {
    const std::string stored = "Caf\xE9 \x93quoted\x94 \x96 50\x80\r\n";
    const QString shown = QString::fromUtf8("Café “quoted” – 50€\r\n");
    EXPECT_EQ(fromCp1252(stored), shown);
    EXPECT_EQ(toCp1252(shown), stored);
    // The length is given because a view built from the bare literal would end at the zero byte;
    // all three characters must survive.
    EXPECT_EQ(fromCp1252(std::string_view("a\0b", 3)), QStringView(u"a\0b", 3).toString());
    EXPECT_TRUE(fromCp1252("").isEmpty());
    EXPECT_TRUE(toCp1252(QString()).empty());
}

// The emoji takes two UTF-16 units in a QString, so a conversion working unit by unit would give
// two question marks.
TEST(Cp1252, CharactersWithoutAByteBecomeQuestionMarks) {
    struct Case {
        const char* utf8;
        std::string expected;
    };
    const Case cases[] = {
        {"Ω", "?"},            // Greek
        {"a→b", "a?b"},        // arrow
        {"\xEF\xBF\xBD", "?"}, // the replacement character itself
        {"x😀y", "x?y"},        // outside the basic plane: one character, one '?'
        {"Ŝ", "?"},            // Latin, but not in this code page
    };
    for (const Case& c : cases)
        EXPECT_EQ(toCp1252(QString::fromUtf8(c.utf8)), c.expected) << c.utf8;
}
