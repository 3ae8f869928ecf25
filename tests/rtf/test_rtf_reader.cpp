// The RTF reader: stored citations and their codes, escapes, malformed input, plain text, and a
// mutation loop over a real citation.
#include "ManyRunsMemo.h"
#include "rtf/RtfReader.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

#include <random>
#include <string>

using corvanth::rtf::fillDocument;

namespace {

// The document header every stored text begins with, exactly as the knowledge base writes it.
const std::string kHeader = "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
                            "{\\f1\\froman\\fcharset2 SYMBOL;}}\r\n\\deflang1033\\pard\\plain\\f0 "
                            "\\fs16";

// A citation in the stored form: bold lead-in, hanging and deeper indents, the run codes, a
// lettered line.
const std::string kCitation =
    kHeader +
    " {\\b Alpha:} the first line\r\n"
    "\\par \\pard \\fi-720\\li720 Says \\plain\\f0\\fs16\\i Quoted \\plain\\f0\\fs16 text "
    "\\plain\\f0\\fs16\\ul under \\plain\\f0\\fs16 end\r\n"
    "\\par \\pard \\li1440 deeper\r\n"
    "\\par \\pard \\li720A. lettered\r\n"
    "\\par }";

// The 'g' format drops trailing zeros, so 48.0 is written as 48 and 8.5 stays 8.5, as the expected
// texts have them.
QString number(double value) {
    return QString::number(value, 'g', 6);
}

// The parts come in a fixed order (b, i, u, size), so equal formats give equal keys. Properties
// outside these four do not show in the key.
QString formatKey(const QTextCharFormat& format) {
    QStringList parts;
    if (format.fontWeight() >= QFont::Bold)
        parts << "b";
    if (format.fontItalic())
        parts << "i";
    if (format.fontUnderline())
        parts << "u";
    // The size is listed only when the format sets one itself; text read without a font size code
    // therefore appears without brackets.
    if (format.hasProperty(QTextFormat::FontPointSize))
        parts << number(format.fontPointSize()) + "pt";
    return parts.join(' ');
}

// Empty text is dropped because the caller also flushes before the first formatted run, when
// nothing has been collected yet.
void appendRun(QString& out, const QString& key, const QString& text) {
    if (text.isEmpty())
        return;
    out += key.isEmpty() ? text : "<" + key + ":" + text + ">";
}

// The document as one line: blocks separated by "¶", a block's indents and alignment in
// brackets (pixels), runs with a format as <b i u 8pt:text>, a line break as <br>.
std::string describe(const QTextDocument& document) {
    QString out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            out += "¶";
        const QTextBlockFormat bf = block.blockFormat();
        QStringList attrs;
        if (bf.leftMargin() != 0)
            attrs << "li" + number(bf.leftMargin());
        if (bf.textIndent() != 0)
            attrs << "fi" + number(bf.textIndent());
        if (bf.rightMargin() != 0)
            attrs << "ri" + number(bf.rightMargin());
        if (bf.alignment() & Qt::AlignHCenter)
            attrs << "qc";
        if (bf.alignment() & Qt::AlignRight)
            attrs << "qr";
        if (!attrs.isEmpty())
            out += "[" + attrs.join(' ') + "]";
        QString key;
        QString text;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString fragmentKey = formatKey(fragment.charFormat());
            // Fragments are joined while their key stays the same, so a split caused by a property
            // that the key leaves out does not show in the result.
            if (fragmentKey != key) {
                appendRun(out, key, text);
                text.clear();
                key = fragmentKey;
            }
            text += fragment.text();
        }
        // The loop writes a run only when the next one differs, so the last run of the block is
        // still pending here.
        appendRun(out, key, text);
    }
    // Qt holds a line break inside a block as the character U+2028.
    return out.replace(QChar(0x2028), "<br>").toStdString();
}

// Each call starts from a new document, so no case can depend on the one before. The conversion
// keeps the string's full length, zero bytes included.
std::string read(const std::string& rtf) {
    QTextDocument document;
    fillDocument(document, QByteArray::fromStdString(rtf));
    return describe(document);
}

// The input is a std::string rather than a C string because some cases contain zero bytes.
struct Case {
    const char* what;
    std::string input;
    std::string expected;
};

void expectAll(const std::vector<Case>& cases) {
    for (const Case& c : cases)
        EXPECT_EQ(read(c.input), c.expected) << c.what;
}

} // namespace

// Indents are given in twentieths of a point and shown in pixels at 96 to the inch: 720 / 15 = 48
// and 1440 / 15 = 96. Font sizes are in half-points, so 16 is 8pt. The "¶" at the end of a result
// is the empty block that the last \par opens. In "\li720A." the letter ends the number and is
// itself text.
TEST(RtfReader, StoredForms) {
    expectAll({
        {"header with its font table", kHeader + " Text", "<8pt:Text>"},
        {"bold run", kHeader + " Plain {\\b bold} after\r\n\\par }",
         "<8pt:Plain ><b 8pt:bold><8pt: after>¶"},
        {"whole citation", kCitation,
         "<b 8pt:Alpha:><8pt: the first line>"
         "¶[li48 fi-48]<8pt:Says ><i 8pt:Quoted ><8pt:text ><u 8pt:under ><8pt:end>"
         "¶[li96]<8pt:deeper>"
         "¶[li48]<8pt:A. lettered>¶"},
        {"header that differs from the stored one",
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\deflang2057\\pard\\plain\\f0 x}",
         "x"},
    });
}

// A closing brace brings back the format in force at its opening brace. \plain clears the size
// along with bold, italic and underline, which is why y has no key at all.
TEST(RtfReader, CharacterFormats) {
    expectAll({
        {"groups restore", "{\\rtf1 a{\\b b{\\i c}d}e}", "a<b:b><b i:c><b:d>e"},
        {"switched off by 0", "{\\rtf1\\b a\\b0 b\\ul c\\ulnone d\\ul e\\ul0 f\\i g\\i0 h}",
         "<b:a>b<u:c>d<u:e>f<i:g>h"},
        {"plain resets all", "{\\rtf1\\b\\i\\ul\\fs32 x\\plain y}", "<b i u 16pt:x>y"},
        {"font size in half-points", "{\\rtf1\\fs17 a\\fs}", "<8.5pt:a>"},
    });
}

// \par carries the paragraph format over to the next paragraph, and only \pard clears it. In the
// second case c therefore keeps the right indent of b (ri96), while \qc replaces its \qr and
// \li-30 gives -30 / 15 = -2.
TEST(RtfReader, ParagraphsIndentsAndAlignment) {
    expectAll({
        {"hanging indent", "{\\rtf1\\pard\\fi-720\\li720 hang\\par next}",
         "[li48 fi-48]hang¶[li48 fi-48]next"},
        {"pard resets, alignment", "{\\rtf1\\li720 a\\par\\pard\\ri1440\\qr b\\par\\qc\\li-30 c}",
         "[li48]a¶[ri96 qr]b¶[li-2 ri96 qc]c"},
        {"ql back to left", "{\\rtf1\\qc a\\par\\ql b}", "[qc]a¶b"},
        {"last paragraph keeps its indent after the group closes", "{\\rtf1{\\li1440 x}}",
         "[li96]x"},
        {"line and tab", "{\\rtf1 a\\line b\\tab c\td}", "a<br>b\tc\td"},
        {"backslash before a line end is a paragraph", "{\\rtf1 a\\\r\nb}", "a¶b"},
        {"CR and LF are not text", "{\\rtf1 a\r\nb\rc\nd}", "abcd"},
        {"letter right after an indent is text", "{\\rtf1\\li720B. x}", "[li48]B. x"},
    });
}

TEST(RtfReader, EscapesAndUnicode) {
    expectAll({
        {"hex escapes are Windows-1252", "{\\rtf1 Caf\\'e9 \\'93q\\'94 \\'80}",
         "Caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D \xE2\x82\xAC"},
        {"bare 8-bit bytes are Windows-1252", "{\\rtf1 caf\xE9}", "caf\xC3\xA9"},
        {"unicode with fallback", "{\\rtf1 a\\u8212?b}",
         "a\xE2\x80\x94"
         "b"},
        {"fallback as an escape", "{\\rtf1 a\\u8212\\'97b}",
         "a\xE2\x80\x94"
         "b"},
        {"negative value", "{\\rtf1 \\u-4064?}", "\xEF\x80\xA0"},
        {"line end before the fallback", "{\\rtf1 a\\u8212\r\n?b}",
         "a\xE2\x80\x94"
         "b"},
        {"two fallback characters", "{\\rtf1\\uc2 a\\u233??b}",
         "a\xC3\xA9"
         "b"},
        {"no fallback", "{\\rtf1\\uc0 \\u233 x}", "\xC3\xA9x"},
        {"uc is scoped to its group", "{\\rtf1{\\uc2 a}\\u8212??}", "a\xE2\x80\x94?"},
        {"fallback ends at a group", "{\\rtf1\\uc3 {\\u233?}x}", "\xC3\xA9x"},
        {"escaped specials", "{\\rtf1 \\{a\\}\\\\b}", "{a}\\b"},
        {"non-breaking space and hyphen", "{\\rtf1 a\\~b\\_c\\-d}",
         "a\xC2\xA0"
         "b\xE2\x80\x91"
         "cd"},
    });
}

// A skipped group hides its nested groups as well, and a \par inside it opens no block. The four
// bytes after \bin4 are taken by count, so "}{}}" is data and only the fifth character, a brace,
// closes the picture group.
TEST(RtfReader, SkippedDestinationsAndUnknownWords) {
    expectAll({
        {"tables, stylesheet, info, starred",
         "{\\rtf1{\\colortbl;\\red0\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}}"
         "{\\info{\\title T}{\\author A}}{\\*\\generator X;}Text{\\*\\unknown hid{den}}!}",
         "Text!"},
        {"unknown words", "{\\rtf1 a\\foo12 b\\zzz c\\cf1 d\\highlight-3 e}", "abcde"},
        {"paragraph inside a skipped group", "{\\rtf1 a{\\*\\x b\\par c}d}", "ad"},
        {"binary data may hold braces", "{\\rtf1 a{\\pict\\bin4 }{}}}b}", "ab"},
    });
}

TEST(RtfReader, MalformedInputShowsWhatCanBeShown) {
    expectAll({
        {"extra closing braces", "{\\rtf1 {\\b bold} extra}} more}}", "<b:bold> extra more"},
        {"never closed", "{\\rtf1 {\\b never closed", "<b:never closed>"},
        {"escape cut at the end", "{\\rtf1 ab\\'4", "ab"},
        {"escape cut by a non-digit", "{\\rtf1 ab\\'4xy}", "abxy"},
        {"escape without digits", "{\\rtf1 ab\\'zz}", "abzz"},
        {"lone backslash at the end", "{\\rtf1 ab\\", "ab"},
        {"word cut at the end", "{\\rtf1 ab\\li7", "ab"},
        {"minus without digits", "{\\rtf1\\li- x}", "- x"},
        {"huge numbers saturate",
         "{\\rtf1\\fs99999999999999999999 big\\li-99999999999999 x\\par\\u99999999999?q}",
         "[li-2112]<1638pt:bigx>¶[li-2112]<1638pt:?q>"},
        {"control bytes are dropped",
         std::string("{\\rtf1 a\0b\x01\x1A"
                     "c}",
                     14),
         "abc"},
        {"control and structure characters from escapes are dropped",
         "{\\rtf1 a\\'0d\\'00b\\u8233?c\\u-560?d\\u0?\\'09e}", "abcd\te"},
        {"empty document", "{\\rtf1}", ""},
    });
}

// An escape takes two hex digits. One digit before a character that is none, or before the
// end, is a cut-off escape: it shows nothing (not the control character or the tab that its
// one digit would make); what follows is read as it stands.
TEST(RtfReader, AnEscapeOfOneHexDigitShowsNothing) {
    // The 22 digits, in four surroundings each, make 88 cases. The characters that follow (x,
    // blank, backslash) are not hex digits, so none of them can complete the escape.
    std::vector<Case> cases;
    for (const char digit : std::string("0123456789abcdefABCDEF")) {
        const std::string escape = std::string("\\'") + digit;
        cases.push_back({"before a letter", "{\\rtf1 a" + escape + "xy}", "axy"});
        cases.push_back({"before a blank", "{\\rtf1 a" + escape + " b}", "a b"});
        cases.push_back({"before a code", "{\\rtf1 a" + escape + "\\b b}", "a<b:b>"});
        // There is no closing brace here: the input stops straight after the single digit.
        cases.push_back({"at the end", "{\\rtf1 a" + escape, "a"});
    }
    // The labels repeat for every digit, so the message adds the input to tell the cases apart;
    // expectAll would print the label alone.
    for (const Case& c : cases)
        EXPECT_EQ(read(c.input), c.expected) << c.what << ": " << c.input;
}

// A reader that called itself for each group could run out of stack at 100,000 levels. The text
// inside and the text after the groups must both appear.
TEST(RtfReader, DeepNestingIsBounded) {
    const std::string deep =
        "{\\rtf1 " + std::string(100000, '{') + "deep" + std::string(100000, '}') + " out}";
    EXPECT_EQ(read(deep), "deep out");
    // Beyond the kept depth, formatting set deep inside must still end with its groups.
    const std::string leaking =
        "{\\rtf1 " + std::string(3000, '{') + "\\b x" + std::string(3000, '}') + "y}";
    EXPECT_EQ(read(leaking), "<b:x>y");
}

// Input counts as RTF only when it starts with "{\rtf" after any blanks and line ends; otherwise
// braces and backslashes are shown as they are. CR LF, a lone CR and a lone LF each end one
// paragraph, so CR LF must not give two.
TEST(RtfReader, TextThatIsNotRtfIsPlainText) {
    expectAll({
        {"plain lines", "Just text\r\nsecond \\b not code {x}\rthird\nfourth",
         "Just text¶second \\b not code {x}¶third¶fourth"},
        {"plain 8-bit text", "caf\xE9 \x96 ok", "caf\xC3\xA9 \xE2\x80\x93 ok"},
        {"almost a header", "{\\rt x}", "{\\rt x}"},
        {"empty", "", ""},
        {"blank lines before the header", "  \r\n{\\rtf1 x}", "x"},
    });
}

// An empty block has no fragment to carry a size, so the block's own character format is checked.
// The second block gets 8 from \fs16, and the fourth, opened by the last \par, gets 16 from \fs32.
TEST(RtfReader, EmptyParagraphsTakeTheSizeOfTheirMark) {
    QTextDocument document;
    fillDocument(document, "{\\rtf1\\fs16 a\\par\\par\\fs32 b\\par}");
    // The count must hold before the loop, which looks up blocks 0 to 3 by number.
    ASSERT_EQ(document.blockCount(), 4);
    const double expected[] = {8, 8, 16, 16};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(document.findBlockByNumber(i).charFormat().fontPointSize(), expected[i]) << i;
}

// The citation leaves indents, bold and sizes behind, so any of them surviving into the next text
// would show in its description. Both kinds of input, RTF and plain text, have to clear the
// document, and neither may leave an undo step that brings the old text back.
TEST(RtfReader, ReplacesPreviousContent) {
    QTextDocument document;
    fillDocument(document, QByteArray::fromStdString(kCitation));
    fillDocument(document, "{\\rtf1 x}");
    EXPECT_EQ(describe(document), "x");
    fillDocument(document, "plain");
    EXPECT_EQ(describe(document), "plain");
    EXPECT_FALSE(document.isUndoAvailable());
}

// The time a paragraph takes grows with its runs, not with their square: the long memo of
// 25 000 runs reads in milliseconds (the bound leaves room for slow and instrumented builds),
// every run keeping its own format.
TEST(RtfReader, AParagraphOfManyRunsReadsInLinearTime) {
    using namespace corvanth::rtf::samples;
    // The memo is built before the timer starts, so only the reading is measured.
    const QByteArray memo = manyRunsMemo();
    QTextDocument document;
    QElapsedTimer timer;
    timer.start();
    fillDocument(document, memo);
    EXPECT_LT(timer.elapsed(), 2000) << "ms for " << memo.size() << " bytes";
    // The second block is the empty one after the memo's single \par.
    ASSERT_EQ(document.blockCount(), 2);
    int runs = 0;
    QStringList firstRuns;
    for (auto it = document.begin().begin(); !it.atEnd(); ++it, ++runs) {
        // One run more than a full repeat is kept, to show that the pattern starts again after the
        // underlined run.
        if (runs < kRunsPerRepeat + 1)
            firstRuns << formatKey(it.fragment().charFormat()) + "|" + it.fragment().text();
    }
    // 5300 repeats of 5 runs make 26,500 fragments. Qt joins neighbours of equal format, so the
    // count holds only because each run differs from the one before it, also where a repeat meets
    // the next.
    EXPECT_EQ(runs, kManyRunsRepeats * kRunsPerRepeat);
    EXPECT_EQ(firstRuns,
              (QStringList{"8pt|said ", "i 8pt|so", "8pt| ", "b 8pt|it", "u 8pt|is", "8pt|said "}));
}

// Random damage to a real citation: every variant is read to its end, and no output character
// comes from nowhere (each one consumes at least one input byte).
TEST(RtfReader, MutatedCitationsNeverFail) {
    // The seed is fixed so that a failing trial comes back when the test is run again with the
    // same standard library.
    std::mt19937 random(20261231);
    const std::string alphabet = "{}\\'*0123456789-abfilpqrsux? \r\n\xE9";
    // The upper bound is included: pick(3) gives 0 to 3. Indexes therefore need size() - 1, which
    // would wrap to a huge number for an empty string.
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n)(random);
    };
    // One document serves all trials, so each variant is also read over whatever the last one
    // left.
    QTextDocument document;
    for (int trial = 0; trial < 4000; ++trial) {
        std::string text = kCitation;
        const std::size_t edits = 1 + pick(7);
        // Erasing or cutting can use up the whole text, and the remaining edits are then skipped,
        // as pick(text.size() - 1) needs at least one character.
        for (std::size_t e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = pick(text.size() - 1);
            // One time in four the character is an arbitrary byte; otherwise it comes from the
            // alphabet of braces, digits and code letters, which more often makes something close
            // to real RTF.
            const char c =
                pick(3) == 0 ? static_cast<char>(pick(255)) : alphabet[pick(alphabet.size() - 1)];
            switch (pick(4)) {
            case 0:
                text[at] = c;
                break;
            case 1:
                text.insert(at, 1, c);
                break;
            case 2:
                // Removes 1 to 9 characters, or fewer when the end of the text comes first.
                text.erase(at, 1 + pick(8));
                break;
            case 3:
                // Everything from the chosen place on is cut off, as in a text stored only in
                // part; place 0 leaves it empty.
                text.resize(at);
                break;
            default:
                // Copies up to 40 characters from another place, which can repeat or unbalance
                // groups. substr returns a separate string, so the insertion does not read from
                // the text it is changing.
                text.insert(at, text.substr(pick(text.size() - 1), pick(40)));
                break;
            }
        }
        fillDocument(document, QByteArray::fromStdString(text));
        // The separators between blocks count as characters too, so a paragraph break also has to
        // be paid for by input. The message holds the damaged text, enough to repeat the case
        // alone.
        ASSERT_LE(document.toPlainText().size(), static_cast<qsizetype>(text.size()))
            << "trial " << trial << ": " << text;
    }
}
