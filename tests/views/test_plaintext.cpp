// The plain-text conversion and the member titles, case by case.
#include "views/PlainText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using corvanth::views::memberTitle;
using corvanth::views::rtfClear;

// The conversion matches this text as one piece. One different font name is enough to miss it, as
// the Arial case below shows, so every character and the line break inside count.
const std::string kHeader =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
    "{\\f1\\froman\\fcharset2 SYMBOL;}}\r\n\\deflang1033\\pard\\plain\\f0 \\fs16";

struct Case {
    const char* what;
    std::string in;
    std::string out;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Failures then name the case by its label.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

class RtfClear : public testing::TestWithParam<Case> {};

TEST_P(RtfClear, Converts) {
    EXPECT_EQ(rtfClear(GetParam().in), GetParam().out) << GetParam().what;
}

// The expected texts show that the order of the steps matters. In "a\par \pard b" no line break
// precedes the mark, so the paragraph code does not match; the plain \par step then hits both
// words and turns \pard into a break and a left-over d. Run codes take the blanks on both sides
// with them, which is why the words around them close up.
INSTANTIATE_TEST_SUITE_P(
    Steps, RtfClear,
    testing::Values(
        Case{"empty text", "", ""},
        Case{"no code at all", "Plain words, no codes.", "Plain words, no codes."},
        Case{"the stored header goes whole", kHeader + " Words", " Words"},
        Case{"a header with another font name stays but for its braces and \\pard",
             "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}"
             "{\\f1\\froman\\fcharset2 SYMBOL;}}\r\n\\deflang1033\\pard\\plain\\f0 \\fs16 x",
             "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;{\\f1\\froman"
             "\\fcharset2 SYMBOL;\r\n\\deflang1033\r\nd\\plain\\f0 \\fs16 x"},
        Case{"hanging indent paragraph at a line start is one break",
             "a\r\n\\par \\pard \\fi-720\\li720 b", "a\r\n b"},
        Case{"double indent paragraph", "a\r\n\\par \\pard \\li1440 b", "a\r\n b"},
        Case{"bare paragraph at a line start", "a\r\n\\par \\pard b", "a\r\n b"},
        Case{"paragraph mark not at a line start", "a\\par \\pard b", "a\r\n \r\nd b"},
        Case{"run codes with their blanks",
             "x \\plain\\f0\\fs16\\ul under \\plain\\f0\\fs16\\i it \\plain\\f0\\fs16 y",
             "xunderity"},
        Case{"plain run does not match inside the underline run", "a \\plain\\f0\\fs16\\ul b",
             "ab"},
        Case{"the nine letter codes",
             "\\li720A1\\li720B2\\li720C3\\li720D4\\li720E5\\li720F6"
             "\\li720G7\\li720H8\\li720I9",
             "123456789"},
        Case{"\\li720 with another letter stays", "\\li720J x \\li720", "\\li720J x \\li720"},
        Case{"a \\par inside a line", "one\\par two", "one\r\n two"},
        Case{"\\pard that survived becomes a break and d", "x\\pard y", "x\r\nd y"},
        Case{"bold group yields its words", "a {\\b bold words} b", "a bold words b"},
        Case{"other groups keep their opening", "{\\i slanted} and {\\ul under}",
             "{\\i slanted and {\\ul under"},
        Case{"every closing brace goes, wording too", "a } b }", "a  b "},
        Case{"a stored citation",
             kHeader + " {\\b Dawn} \\plain\\f0\\fs16\\i comes \\plain\\f0\\fs16 late."
                       "\r\n\\par \\pard \\li1440 Second line.\\par }",
             " Dawncomeslate.\r\n Second line.\r\n "}));

TEST(MemberTitle, DeletesCodesCutsAndTrims) {
    // Titles follow other rules than rtfClear: a paragraph code goes together with its line break,
    // where rtfClear leaves the break, and letter codes and a lone \par are not touched. The dots
    // are added even to an empty title.
    const struct {
        const char* what;
        std::string citation;
        std::string title;
    } cases[] = {
        {"empty citation", "", " . . ."},
        {"no codes, leading blanks go", "   Short one", "Short one . . ."},
        {"header and runs go", kHeader + " {\\b Dawn} \\plain\\f0\\fs16\\i comes",
         "Dawncomes . . ."},
        {"paragraph codes go with their line break", "a\r\n\\par \\pard \\fi-720\\li720 b",
         "a b . . ."},
        {"letter codes and bare \\par stay", "x\\li720A\\par y", "x\\li720A\\par y . . ."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(memberTitle(c.citation), c.title) << c.what;
}

TEST(MemberTitle, CutsAtNinetyFiveBeforeTrimming) {
    const std::string words(120, 'w');
    EXPECT_EQ(memberTitle(words), std::string(95, 'w') + " . . .");
    // The cut counts the leading blanks: four blanks leave 91 letters.
    EXPECT_EQ(memberTitle("    " + words), std::string(91, 'w') + " . . .");
}

// A long citation's title is the one that deleting over the whole text gives, also when the
// codes to delete are many, long, or lie across any place of the text.
TEST(MemberTitle, LongCitationsGiveTheTitleOfTheWholeText) {
    // The first five pieces are codes that the title rule deletes whole; the last two are plain
    // text.
    const std::vector<std::string> pieces = {
        kHeader, "\r\n\\par \\pard", " \\plain\\f0\\fs16 ", "{\\b ", "}", "word ", " "};
    // The slow rule used as the yardstick: each code is deleted over the whole text in its own
    // pass, then the text is cut and trimmed. The indented paragraph codes come before the bare
    // one, since the bare one is their beginning and would leave the indents behind.
    auto plainRule = [](std::string text) {
        for (const std::string& del :
             {kHeader, std::string("\r\n\\par \\pard \\fi-720\\li720"),
              std::string("\r\n\\par \\pard \\li1440"), std::string("\r\n\\par \\pard"),
              std::string(" \\plain\\f0\\fs16\\ul "), std::string(" \\plain\\f0\\fs16\\i "),
              std::string(" \\plain\\f0\\fs16 "), std::string("{\\b "), std::string("}")}) {
            std::string out;
            std::size_t last = 0;
            for (std::size_t at = text.find(del); at != std::string::npos;
                 at = text.find(del, last)) {
                out += text.substr(last, at - last);
                // The search goes on behind the deleted code, so text that a deletion brings
                // together is not matched again in the same pass, though a later pass may match
                // it.
                last = at + del.size();
            }
            text = out + text.substr(last);
        }
        // The minimum keeps resize() from padding a short text with null characters.
        text.resize(std::min<std::size_t>(text.size(), 95));
        // With nothing but blanks, or no text, the search gives npos; the minimum turns that into
        // the full length, and the text becomes empty.
        text.erase(0, std::min(text.size(), text.find_first_not_of(' ')));
        return text + " . . .";
    };
    // A constant seed gives the same citations on every run, so a failing round can be repeated.
    // Unsigned overflow wraps by the language's rules.
    unsigned seed = 7;
    for (int round = 0; round < 300; ++round) {
        std::string citation;
        const int count = 20 + round * 3;
        for (int k = 0; k < count; ++k) {
            // The pick below uses the upper bits, because the low bits of such a generator repeat
            // after a short cycle.
            seed = seed * 1103515245u + 12345u;
            // Mostly codes, so that the title comes from far into the text.
            const std::size_t pick = (seed >> 16) % pieces.size();
            // Even rounds fold picks 5 and 6 back to pieces 0 and 1, so they hold codes alone and
            // the title is made of the closing words appended below.
            citation += round % 2 ? pieces[pick] : pieces[pick % 5];
        }
        citation += "the end of the text";
        EXPECT_EQ(memberTitle(citation), plainRule(citation)) << "round " << round;
    }
}

} // namespace
