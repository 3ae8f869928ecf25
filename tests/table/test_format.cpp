// Tests of the table engine's format modules: numeric text of fields and keys, the shape of
// the B-trees the bulk build writes, and what the readers say about damaged files.
#include "TableTestSupport.h"

#include "table/Bytes.h"
#include "table/Dbf.h"
#include "table/FaultyFileIO.h"
#include "table/Journal.h"
#include "table/Ntx.h"

#include <cstring>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvanth::table::test {
namespace {

// A key takes exactly the field's width, padded with zeros, and a negative number is written as
// its absolute value with each byte c replaced by 92 - c. So -42 at width 4 starts as "0042" and
// becomes ",,(*": '0' (48) turns to ',' (44), '4' (52) to '(' (40) and '2' (50) to '*' (42), while
// '.' (46) maps to itself. Those digits end up between 35 and 44, below '0', which puts negative
// keys ahead of positive ones. As the sign takes no place, -9999 has a key of width 4 although it
// does not fit the field.
TEST(NumericText, FieldsAndKeys) {
    struct Case {
        double value;
        int width;
        int decimals;
        const char* field; // nullptr: does not fit
        const char* key;
    };
    // Both sides of the limits are here: 9999 fills four places and 10000 has neither field nor
    // key; 123.4 with two decimals needs the six characters of "123.40" and is refused at width 5.
    // 2.345 shows that digits past the decimals are rounded, not cut.
    const std::vector<Case> cases = {
        {42, 4, 0, "  42", "0042"},      {2.5, 10, 2, "      2.50", "0000002.50"},
        {0, 3, 0, "  0", "000"},         {9999, 4, 0, "9999", "9999"},
        {10000, 4, 0, nullptr, nullptr}, {-42, 4, 0, " -42", ",,(*"},
        {-999, 4, 0, "-999", ",###"},    {-9999, 4, 0, nullptr, "####"},
        {-0.5, 5, 1, " -0.5", ",,,.'"},  {2.345, 6, 2, "  2.35", "002.35"},
        {123.4, 5, 2, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The buffers have the exact width and start as question marks, so a position the
        // formatter leaves unwritten shows up in the comparison below.
        std::string field(static_cast<std::size_t>(c.width), '?');
        std::string key(static_cast<std::size_t>(c.width), '?');
        EXPECT_EQ(formatNumber(c.value, c.width, c.decimals, field.data()), c.field != nullptr);
        if (c.field) {
            EXPECT_EQ(field, c.field);
            // The text is read back and compared with the number in the expected text, not with
            // c.value, because rounding may have changed it: 2.345 is stored as 2.35.
            EXPECT_DOUBLE_EQ(parseNumber(field.data(), field.size()), std::stod(c.field));
        }
        EXPECT_EQ(formatKey(c.value, c.width, c.decimals, key.data()), c.key != nullptr);
        if (c.key) {
            EXPECT_EQ(key, c.key);
        }
    }
}

// An index compares keys as bytes, so byte order has to agree with numeric order across the sign.
// At width 6 with one decimal, -5 gives ",,,'.," and -0.5 gives ",,,,.'"; they differ first at the
// fourth byte, where ''' (39) is below ',' (44), so -5 sorts first as it should. The list must
// stay strictly ascending, since each key is compared with the one before it. The empty string
// that previous starts with sorts before any key.
TEST(NumericText, KeyBytesFollowNumericOrder) {
    const std::vector<double> ascending = {-999, -42, -5, -0.5, 0, 0.5, 5, 42, 999};
    std::string previous;
    for (double v : ascending) {
        std::string key(6, '?');
        ASSERT_TRUE(formatKey(v, 6, 1, key.data()));
        EXPECT_LT(previous, key) << v;
        previous = key;
    }
}

// A blank field is readable, as a number never filled in. A second point, a blank between digits,
// asterisks and a sign without digits are not.
TEST(NumericText, UnreadableNumbersAreFlagged) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"   12", true}, {"     ", true}, {" -1.5", true}, {" 1.2.3", false},
        {"**", false},   {" 1 2", false}, {"-", false}};
    for (const auto& [text, readable] : cases) {
        bool ok = false;
        parseNumber(text.data(), text.size(), &ok);
        EXPECT_EQ(ok, readable) << text;
    }
}

// Numbers as other programs store them, in fields of every width: right-aligned (the usual
// form, read eight bytes at once when the field is short), left-aligned, with zeros, signs and
// points, and text that only looks like digits.
TEST(NumericText, StoredFormsReadAsTheirNumbers) {
    // The text is a std::string built with an explicit length where it holds a zero byte, which
    // would otherwise end it early. Refused text still has a defined value, 0, and blank text
    // gives 0 as well, so the flag alone tells the two apart.
    struct Case {
        std::string text;
        double value;
        bool ok;
    };
    // The refused texts sit close to digits on purpose. '/' and ':' are the characters just before
    // '0' and just after '9'; 0xB4 and 0xF9 are '4' and '9' with the top bit set; 0x10 is '0' with
    // one bit cleared. A reader that tests eight bytes at once with masks and carries can let such
    // neighbours through where a test byte by byte would not. The longest numbers have more than
    // eight digits and so cannot be read in a single step of eight.
    const std::vector<Case> cases = {
        {"7", 7, true},
        {" ", 0, true},
        {"        ", 0, true},
        {"       1", 1, true},
        {"12345678", 12345678, true},
        {"99999999", 99999999, true},
        {"00000042", 42, true},
        {"  0042", 42, true},
        {"   1234567890123", 1234567890123, true},
        {"123456789012345", 123456789012345, true},
        {"42  ", 42, true},
        {" 42 ", 42, true},
        {" -42", -42, true},
        {"+7", 7, true},
        {"  2.50", 2.5, true},
        {"4 2", 0, false},
        {" 1 2    ", 0, false},
        {"  4/", 0, false},
        {"  4:", 0, false},
        {"  :1", 0, false},
        {"  /9", 0, false},
        {std::string("  \xB4", 3), 0, false},
        {std::string(" 1\x39\xF9", 4), 0, false},
        {std::string(" 1\x00", 3), 0, false},
        {std::string("\x10\x31", 2), 0, false},
        {"  4A", 0, false},
        {"*", 0, false},
        {"-", 0, false},
    };
    for (const Case& c : cases) {
        // The flag starts as the opposite of what is expected, so the test also fails when
        // parseNumber leaves it untouched.
        bool ok = !c.ok;
        const double v = parseNumber(c.text.data(), c.text.size(), &ok);
        EXPECT_EQ(v, c.value) << '"' << c.text << '"';
        EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
        // The same in a record, after bytes that are not part of the field.
        for (const char* before : {"98765432", "        ", "\xFF\x00\x1A*-.  "}) {
            // Exactly eight bytes go in front, with the length given because one of the prefixes
            // contains a zero byte. They must have no influence: after "98765432" the field "7"
            // still reads as 7, though digits stand right before it. The call below is given the
            // field's address inside the record, not the record's start.
            const std::string record = std::string(before, 8) + c.text;
            EXPECT_EQ(parseNumberInRecord(record.data() + 8, c.text.size()), c.value)
                << '"' << c.text << "\" after " << before;
        }
    }
    // Every whole number of a field's width, blank-padded as stored, for widths up to 8.
    for (int width = 1; width <= 8; ++width)
        for (std::uint64_t n = 0, step = 1; n < 100000000; n += step, step = step * 3 + 1) {
            // Eight bytes hold the widest field of this loop, and no terminator is stored, which
            // is why the width goes along wherever the field is read. The numbers tried are spread
            // out by a growing step: 0, 1, 5, 18, 58, 179 and so on, so that few are needed to
            // reach eight digits.
            char field[8];
            // The numbers ascend, so the first one that does not fit ends this width. At width 2
            // the loop tests 0, 1, 5, 18 and 58 and stops at 179.
            if (!formatNumber(static_cast<double>(n), width, 0, field))
                break;
            ASSERT_EQ(parseNumber(field, static_cast<std::size_t>(width)), static_cast<double>(n))
                << std::string(field, static_cast<std::size_t>(width));
            // The digits in front would change the result if they were taken as part of a narrow
            // field: 18 at width 2 follows "77777777" directly and must not read as 7718.
            const std::string record =
                "77777777" + std::string(field, static_cast<std::size_t>(width));
            ASSERT_EQ(parseNumberInRecord(record.data() + 8, static_cast<std::size_t>(width)),
                      static_cast<double>(n))
                << record;
        }
}

// The block a memo field names, in the usual width of ten and in others, and the texts that
// name none.
TEST(MemoFieldText, NamesItsBlockOrIsRefused) {
    // A blank field and a zero both give block 0 with ok true, meaning that the text is valid
    // although there is no memo to read. The expected block is compared for accepted text only;
    // for refused text the flag is what counts.
    struct Case {
        std::string text;
        std::uint32_t block;
        bool ok;
    };
    // The limits are those of 32 bits: 4294967295 is accepted and 4294967296 refused, not wrapped
    // to 0. Blanks may stand on either side of the digits, and zero bytes may follow them as
    // padding, but a blank or a zero byte with a digit on its far side is refused, since "9
    // 12" could otherwise pass as block 12. Widths other than ten follow the same rules.
    const std::vector<Case> cases = {
        {"        12", 12, true},
        {"          ", 0, true},
        {"         0", 0, true},
        {"  12345678", 12345678, true},
        {"1234567890", 1234567890, true},
        {"4294967295", 4294967295u, true},
        {"0000000012", 12, true},
        {" 000000012", 12, true},
        {"12        ", 12, true},
        {"   12     ", 12, true},
        {std::string("  12\0\0\0\0\0\0", 10), 12, true},
        {"4294967296", 0, false},
        {"9       12", 0, false},
        {" 9      12", 0, false},
        {"  1     12", 0, false},
        {"      -12 ", 0, false},
        {"        1A", 0, false},
        {std::string("  \0     12", 10), 0, false},
        {"      12", 12, true},
        {"  12", 12, true},
        {"1 2", 0, false},
        {"  123456789012", 0, false},
    };
    for (const Case& c : cases) {
        // Set to the wrong answer first, so that a call which does not write the flag is noticed.
        bool ok = !c.ok;
        const std::uint32_t block = dbf::memoBlock(
            reinterpret_cast<const unsigned char*>(c.text.data()), c.text.size(), ok);
        EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(block, c.block) << '"' << c.text << '"';
        }
    }
}

// Keys sort by their bytes as unsigned, equal keys by record number, whether they were added
// in record order (as the keys of a table's records are) or in any other.
TEST(NtxKeys, SortGivesKeyThenRecordOrder) {
    // The seed is fixed, so a failing set of keys comes back on the next run.
    std::mt19937 random(5);
    for (std::size_t keySize : {1, 3, 5}) {
        for (bool inRecordOrder : {true, false}) {
            SCOPED_TRACE(std::to_string(keySize) + (inRecordOrder ? " in record order" : ""));
            std::vector<std::pair<std::string, std::uint32_t>> added;
            for (std::uint32_t n = 1; n <= 3000; ++n) {
                std::string key(keySize, '0'); // the first byte is the same in most keys
                // With more than one byte, the first stays '0' and the others are drawn from seven
                // values; a key of one byte varies in that byte. The values include 0x7F and 0x80,
                // which a comparison of signed chars would put in the wrong order. Three bytes
                // leave just 49 different endings for 3000 keys, so many keys are equal and the
                // record number has to decide between them.
                for (std::size_t b = keySize > 1 ? 1 : 0; b < keySize; ++b)
                    key[b] = static_cast<char>("09,#\x7F\x80\xFF"[random() % 7]);
                // Sixty of the 3000 keys start with a byte above 0x7F and must all sort to the
                // end, which takes a sort that looks at the first byte even though it is nearly
                // constant.
                if (n % 50 == 0)
                    key[0] = '\xE0';
                // 3001 - n still gives each number from 1 to 3000 once, and the shuffle then takes
                // away the descending order too. Unique record numbers matter below: they leave
                // exactly one correct order.
                added.emplace_back(key, inRecordOrder ? n : 3001 - n);
            }
            if (!inRecordOrder)
                std::shuffle(added.begin(), added.end(), random);
            ntx::Keys keys(keySize);
            for (const auto& [key, record] : added)
                keys.append(key.data(), record);
            keys.sort();
            auto expected = added;
            // memcmp compares as unsigned bytes, which is the order the index needs. With the
            // record number as the second criterion no two entries are equal, so it does not
            // matter that std::sort is not stable.
            std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
                const int c = std::memcmp(a.first.data(), b.first.data(), a.first.size());
                return c != 0 ? c < 0 : a.second < b.second;
            });
            ASSERT_EQ(keys.size(), expected.size());
            for (std::size_t i = 0; i < keys.size(); ++i) {
                ASSERT_EQ(std::string(keys.key(i), keySize), expected[i].first) << "at " << i;
                ASSERT_EQ(keys.record(i), expected[i].second) << "at " << i;
            }
        }
    }
}

// The bulk build must give a sound B-tree for every number of keys: each page other than the
// root at least half full, all leaves at one depth, keys in order.
TEST(NtxBuild, TreesOfEverySizeAreSound) {
    for (int keySize : {4, 5, 12}) {
        const ntx::Header base = ntx::newHeader("K", keySize, 0);
        const std::size_t m = base.maxKeys;
        // The counts surround the points where the tree changes shape. With m keys to a page, m
        // fill a single page and m + 1 need a second level. Two full leaves and the one key
        // between them make 2m + 1, and one more needs a third leaf. A full tree of two levels has
        // m keys in the root and m in each of m + 1 leaves, which is (m + 1) * (m + 1) - 1. For a
        // key size of 4, where m is 72, these are 72, 73, 145, 146, 5328 and 5329.
        for (std::size_t n : {std::size_t{0}, std::size_t{1}, m - 1, m, m + 1, 2 * m + 1, 2 * m + 2,
                              (m + 1) * (m + 1) - 1, (m + 1) * (m + 1), (m + 1) * (m + 1) + 1,
                              std::size_t{100000}}) {
            SCOPED_TRACE("key size " + std::to_string(keySize) + ", keys " + std::to_string(n));
            ntx::Keys keys(static_cast<std::size_t>(keySize));
            std::string key(static_cast<std::size_t>(keySize), '0');
            for (std::size_t i = 0; i < n; ++i) {
                // Multiplying by 7 modulo 9999 delivers the keys out of order, so the sort has
                // work to do, and keeps them within four digits, the smallest key size. The values
                // repeat after 9999 keys; with 100000 keys each number therefore occurs about ten
                // times, and runs of equal keys spread over several pages.
                ASSERT_TRUE(formatKey(static_cast<double>(i * 7 % 9999), keySize, 0, key.data()));
                keys.append(key.data(), static_cast<std::uint32_t>(i + 1));
            }
            keys.sort();
            // A copy is used because the build is handed the header and its root field, while base
            // has to serve the next count unchanged. The header page is made from h after the
            // build for the same reason.
            ntx::Header h = base;
            std::vector<unsigned char> image = ntx::buildTree(h, keys, ntx::kPageSize, h.root);
            std::vector<unsigned char> headerPage = ntx::headerBytes(h);
            // The tree's pages were built for file offsets beginning at kPageSize. Putting the
            // header page in front moves them to those offsets; without it, the child offsets and
            // the root would point one page too far.
            image.insert(image.begin(), headerPage.begin(), headerPage.end());
            ntx::Header read;
            Damage damage;
            ASSERT_TRUE(ntx::parseHeader(image.data(), image.size(), read, damage)) << damage.what;
            ntx::Keys back;
            ntx::TreeShape shape;
            // The tree is read with the header parsed from the image, not with the one used for
            // building, so what was lost in writing the header would be noticed here as well.
            ASSERT_TRUE(ntx::readTree(image.data(), image.size(), read, back, shape, damage))
                << damage.what;
            EXPECT_EQ(back, keys);
            EXPECT_EQ(shape.underfilledPages, 0u);
            // The pages reached from the root plus the header page must account for the whole
            // image, so a page that was written but is linked from nowhere fails this.
            EXPECT_EQ(shape.pages * ntx::kPageSize + ntx::kPageSize, image.size())
                << "no page unused";
        }
    }
}

// The sizes follow from the NTX page of 1024 bytes: a count of two bytes, then room for one item
// more than the maximum, each with a two-byte offset, and the maximum rounded down to an even
// number. Key size 5 gives items of 13 bytes, 15 with the offset; 1022 / 15 is 68, less one is 67,
// rounded down 66, and half of that is 33. For key size 4, 1022 / 14 is 73, which leaves 72.
TEST(NtxBuild, HeaderSizing) {
    const std::vector<std::tuple<int, int, int>> cases = {{4, 72, 36}, {5, 66, 33}, {10, 50, 25}};
    for (auto [keySize, max, half] : cases) {
        ntx::Header h = ntx::newHeader("K", keySize, 0);
        EXPECT_EQ(h.maxKeys, max) << keySize;
        EXPECT_EQ(h.halfPage, half) << keySize;
        EXPECT_EQ(h.itemSize, keySize + 8);
    }
}

// --- damaged files ---------------------------------------------------------------------------

class DamagedFiles : public ::testing::Test {
protected:
    // Writes a sound table of 300 rows with its memo file and an index, closes it so that the
    // files are complete, and keeps the bytes of the table and the index in memory. The tests
    // damage copies of these bytes and write them over the files, so one case does not inherit the
    // damage of another. ANN_NO equals the record number, which is why a seek for n is expected to
    // land on record n.
    void SetUp() override {
        std::vector<Row> rows;
        for (int i = 1; i <= 300; ++i)
            rows.push_back(
                {i, "row " + std::to_string(i), i % 3 == 0, "memo " + std::to_string(i)});
        auto t = makeRowTable(dir.file("T.DBF"), rows);
        t->createIndex(dir.file("T.NTX"), "ANN_NO");
        t->close();
        table = fileBytes(dir.file("T.DBF"));
        index = fileBytes(dir.file("T.NTX"));
        // The offsets into the raw files are taken from the files themselves: header length and
        // record length from bytes 8 and 10 of the table, the root page's offset from byte 4 of
        // the index.
        headerLength = get16(table.data() + 8);
        recordLength = get16(table.data() + 10);
        root = get32(index.data() + 4);
    }
    // Record numbers start at 1, so recordAt(1) is the header length. recordAt(301) is the
    // position just behind the last record, where the end-of-file byte stands.
    std::uint64_t recordAt(int n) const {
        return headerLength + static_cast<std::uint64_t>(n - 1) * recordLength;
    }

    TempDir dir;
    std::vector<unsigned char> table, index;
    std::uint32_t headerLength = 0, recordLength = 0, root = 0;
};

// One way to damage a file and the report expected for it. The damage is a function because many
// offsets depend on lengths the fixture knows only after SetUp; it changes the bytes in place and
// returns where the report must point, which is not necessarily the byte it changed.
struct Damaging {
    const char* what;
    const char* file; // the file that is damaged: "T.DBF", "T.DBT" or "T.NTX"
    std::function<std::uint64_t(std::vector<unsigned char>&)> damage; // returns the offset
    const char* says;                                                 // part of the message
};

TEST_F(DamagedFiles, TablesAndMemosAreReportedWithFileAndOffset) {
    const std::vector<Damaging> cases = {
        {"empty", "T.DBF",
         [](auto& b) {
             b.clear();
             return 0;
         },
         "shorter than a table header"},
        {"truncated in a record", "T.DBF",
         [&](auto& b) {
             // Seven bytes of record 101 remain. The offset expected is the start of that record,
             // the first one that is incomplete, not the end of the file.
             b.resize(recordAt(101) + 7);
             return recordAt(101);
         },
         "ends after 100 of them"},
        {"record count too large", "T.DBF",
         [&](auto& b) {
             // The count becomes 306 with 300 records present. The changed bytes are at offset 4,
             // but the report points to where record 301 would have to begin, as that is where the
             // data is missing.
             put32(b.data() + 4, 301 + 5);
             return recordAt(301);
         },
         "gives 306 records"},
        {"header length past the end", "T.DBF",
         [](auto& b) {
             put16(b.data() + 8, 60000);
             return 8;
         },
         "header length"},
        {"record length disagrees", "T.DBF",
         [&](auto& b) {
             // The record length is one more than the fields add up to, so the header contradicts
             // itself and no record has to be read to see it.
             put16(b.data() + 10, recordLength + 1);
             return 10;
         },
         "record length"},
        {"no end mark after the fields", "T.DBF",
         [&](auto& b) {
             b[headerLength - 1] = 'X';
             return headerLength - 1;
         },
         "end mark"},
        {"version byte", "T.DBF",
         [](auto& b) {
             b[0] = 0x30;
             return 0;
         },
         "version byte"},
        {"unknown field type", "T.DBF",
         [](auto& b) {
             // The type is byte 11 of a field's descriptor. The first 32 skips the file header,
             // the second the first field's descriptor, so this is the type of the second field.
             b[32 + 32 + 11] = 'Q';
             return 32 + 32 + 11;
         },
         "unknown type"},
    };
    for (const Damaging& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = table;
        const std::uint64_t offset = c.damage(bytes);
        writeBytes(dir.file("T.DBF"), bytes);
        RecordingHook hook;
        // Damage in the header or a wrong size keeps the table from opening at all: the result is
        // null and there is exactly one report. verifyTable, further down, has to find the same
        // single problem at the same offset.
        EXPECT_EQ(Table::open(dir.file("T.DBF")), nullptr);
        ASSERT_EQ(hook.errors.size(), 1u);
        const TableError& e = hook.errors[0];
        EXPECT_EQ(e.kind, TableError::Kind::Damaged);
        EXPECT_EQ(e.offset, offset);
        EXPECT_EQ(e.file, dir.file("T.DBF"));
        EXPECT_NE(
            e.message.find(dir.file("T.DBF") + " is damaged at offset " + std::to_string(offset)),
            std::string::npos)
            << e.message;
        EXPECT_NE(e.message.find(c.says), std::string::npos) << e.message;
        const auto problems = verifyTable(dir.file("T.DBF"));
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].offset, offset);
    }
}

TEST_F(DamagedFiles, DamagedRecordsAndMemosAreFoundByVerifyAndOnRead) {
    // The sum is the deletion flag, the four bytes of ANN_NO, twelve bytes of text and one byte
    // for the logical field.
    const std::uint64_t memoField = 1 + 4 + 12 + 1; // FCM within the record
    const std::vector<Damaging> cases = {
        {"memo block past the end", "T.DBF",
         [&](auto& b) {
             // Ten bytes are copied, the full width of the memo field, without the literal's
             // terminating zero. Overwriting fewer would leave digits of the old block number in
             // place.
             std::memcpy(b.data() + recordAt(7) + memoField, "     99999", 10);
             return recordAt(7) + memoField;
         },
         "next free block"},
        {"memo field not a number", "T.DBF",
         [&](auto& b) {
             std::memcpy(b.data() + recordAt(7) + memoField, "  12ab    ", 10);
             return recordAt(7) + memoField;
         },
         "memo block"},
        {"flag byte", "T.DBF",
         [&](auto& b) {
             b[recordAt(7)] = 'X';
             return recordAt(7);
         },
         "flag byte"},
    };
    for (const Damaging& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = table;
        const std::uint64_t offset = c.damage(bytes);
        writeBytes(dir.file("T.DBF"), bytes);
        // These tables have a sound header and the right size; what is wrong lies inside record 7,
        // so it takes verify's pass over the records to find it.
        const auto problems = verifyTable(dir.file("T.DBF"));
        ASSERT_EQ(problems.size(), 1u) << problemsText(problems);
        EXPECT_EQ(problems[0].offset, offset);
        EXPECT_NE(problems[0].what.find(c.says), std::string::npos) << problems[0].what;
    }
    // Reading the memo of a record whose block lies past the end of the memo file.
    auto bytes = table;
    std::memcpy(bytes.data() + recordAt(7) + memoField, "     99999", 10);
    writeBytes(dir.file("T.DBF"), bytes);
    RecordingHook hook;
    auto t = Table::open(dir.file("T.DBF"));
    ASSERT_NE(t, nullptr);
    // Opening succeeded because the block number is looked at only when the memo is read. The read
    // then gives an empty text and one report, which names the memo file and the place where the
    // block would be: 99999 * 512 = 51199488.
    t->goTo(7);
    EXPECT_EQ(t->readText("FCM"), "");
    ASSERT_EQ(hook.errors.size(), 1u);
    EXPECT_EQ(hook.errors[0].kind, TableError::Kind::Damaged);
    EXPECT_NE(
        hook.errors[0].message.find("T.DBT is damaged at offset " + std::to_string(99999ull * 512)),
        std::string::npos)
        << hook.errors[0].message;
    t->goTo(8);
    EXPECT_EQ(t->readText("FCM"), "memo 8") << "the other records read on";
}

TEST_F(DamagedFiles, MemoFilesThatDisagreeWithThemselves) {
    const std::vector<Damaging> cases = {
        {"memo cut before its end mark", "T.DBT",
         [](auto& b) {
             // Block 0 is the memo file's header and the first memo starts at 512, so three bytes
             // of its text are left and nothing to end it. With the next free block set to 2, the
             // header raises no complaint of its own, and the first problem is the memo at 512.
             b.resize(512 + 3);
             put32(b.data(), 2); // the header agrees with the cut file
             return 512;
         },
         "no end mark"},
        {"next free block past the end", "T.DBT",
         [](auto& b) {
             put32(b.data(), 100000);
             return 0;
         },
         "past the end"},
    };
    const auto memo = fileBytes(dir.file("T.DBT"));
    for (const Damaging& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = memo;
        const std::uint64_t offset = c.damage(bytes);
        writeBytes(dir.file("T.DBT"), bytes);
        const auto problems = verifyTable(dir.file("T.DBF"));
        // More than one problem is allowed here, since later records may name blocks that the
        // damaged file no longer has. The first one must be the cause.
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems[0].file, dir.file("T.DBT"));
        EXPECT_EQ(problems[0].offset, offset);
        EXPECT_NE(problems[0].what.find(c.says), std::string::npos) << problems[0].what;
    }
}

TEST_F(DamagedFiles, IndexesAreReportedWithFileAndOffset) {
    // A page starts with its key count in two bytes, followed by two-byte offsets of its items. An
    // item starts with the offset of its child page, then four bytes of record number, then the
    // key. This follows the root's first item to the leftmost page below it; 300 keys do not fit
    // in one page of 72, so the root does have children.
    const std::uint32_t firstChild = get32(index.data() + root + get16(index.data() + root + 2));
    const std::vector<Damaging> cases = {
        {"shorter than a header", "T.NTX",
         [](auto& b) {
             b.resize(100);
             return 0;
         },
         "shorter"},
        {"root outside the file", "T.NTX",
         [](auto& b) {
             put32(b.data() + 4, 1u << 30);
             return 4;
         },
         "outside"},
        {"root not on a page", "T.NTX",
         [&](auto& b) {
             // Ten bytes further is still inside the file, but not at the start of a page, so a
             // check of the file size alone would accept it.
             put32(b.data() + 4, root + 10);
             return 4;
         },
         "outside"},
        {"child pointing back to the root (a cycle)", "T.NTX",
         [&](auto& b) {
             const std::uint32_t item = get16(b.data() + root + 2);
             // The root's first child becomes the root itself. A reader that simply followed the
             // offsets would never end; the report points to the item holding the offset, not to
             // the page it leads to.
             put32(b.data() + root + item, root);
             return root + item;
         },
         "cycle"},
        {"more keys than a page holds", "T.NTX",
         [&](auto& b) {
             put16(b.data() + root, 500);
             return root;
         },
         "maximum"},
        {"keys out of order", "T.NTX",
         [&](auto& b) {
             // Swap the first two keys of the first leaf.
             const std::uint32_t a = get16(b.data() + firstChild + 2),
                                 c = get16(b.data() + firstChild + 4);
             // The key occupies the four bytes from 8 to 12 of an item, behind the child offset
             // and the record number. Only the keys change places, so the page is well formed and
             // the order is the one thing wrong. The second item is reported, being the first that
             // is smaller than its predecessor.
             std::swap_ranges(b.data() + firstChild + a + 8, b.data() + firstChild + a + 12,
                              b.data() + firstChild + c + 8);
             return firstChild + c;
         },
         "out of order"},
        {"item size not key size + 8", "T.NTX",
         [](auto& b) {
             put16(b.data() + 12, 20);
             return 12;
         },
         "item size"},
        {"key size disagrees with the field", "T.NTX",
         [](auto& b) {
             // Item size, maximum and half page are set to the values that belong to a key size of
             // 5, as in the HeaderSizing test. The header then agrees with itself, and only the
             // comparison with the width of ANN_NO, which is 4, can reveal the damage.
             put16(b.data() + 14, 5);
             put16(b.data() + 12, 13);
             put16(b.data() + 18, 66);
             put16(b.data() + 20, 33);
             return 14;
         },
         "disagrees with the field"},
        {"key is not a field of the table", "T.NTX",
         [](auto& b) {
             // Six bytes include the terminating zero, so the key expression ends after OTHER and
             // nothing of ANN_NO is left behind it.
             std::memcpy(b.data() + 22, "OTHER", 6);
             return 22;
         },
         "not a numeric field"},
    };
    for (const Damaging& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = index;
        const std::uint64_t offset = c.damage(bytes);
        writeBytes(dir.file("T.NTX"), bytes);
        RecordingHook hook;
        auto t = Table::open(dir.file("T.DBF"));
        // A damaged index does not stop the table from being used: it opens, the attempt to attach
        // gives the one report, and the table goes on without an index.
        ASSERT_NE(t, nullptr);
        t->attachIndex("T");
        ASSERT_EQ(hook.errors.size(), 1u);
        const TableError& e = hook.errors[0];
        EXPECT_EQ(e.kind, TableError::Kind::Damaged);
        EXPECT_EQ(e.offset, offset);
        EXPECT_NE(
            e.message.find(dir.file("T.NTX") + " is damaged at offset " + std::to_string(offset)),
            std::string::npos)
            << e.message;
        EXPECT_NE(e.message.find(c.says), std::string::npos) << e.message;
        EXPECT_FALSE(t->hasIndex());
        t.reset();
        const auto problems = verifyIndex(dir.file("T.NTX"), dir.file("T.DBF"));
        ASSERT_EQ(problems.size(), 1u) << problemsText(problems);
        EXPECT_EQ(problems[0].offset, offset);
    }
}

TEST_F(DamagedFiles, IndexOutOfStepWithItsTableIsReportedByVerify) {
    auto t = Table::open(dir.file("T.DBF"));
    // The row is appended without attaching the index, so the index file gets no key for it.
    appendRow(*t, {999, "unindexed", false, ""});
    t.reset();
    // Given the index alone, verifyIndex checks the tree; with the table as second argument it
    // also compares the keys with the records. The same file therefore passes here and fails in
    // the next call.
    EXPECT_EQ(problemsText(verifyIndex(dir.file("T.NTX"))), "") << "as a tree it is sound";
    auto problems = verifyIndex(dir.file("T.NTX"), dir.file("T.DBF"));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].kind, Problem::Kind::OutOfStep);
    EXPECT_EQ(problems[0].text(), "The index file " + dir.file("T.NTX") + " is out of step with " +
                                      dir.file("T.DBF") +
                                      " (it holds 300 keys for 301 records), repaired at the "
                                      "next open");

    writeBytes(dir.file("T.DBF"), table);
    auto bytes = table;
    // ANN_NO is right-aligned in the four bytes after the flag, so its last digit is at 1 + 3. The
    // number of keys still equals the number of records, and the difference can only be found by
    // comparing the keys themselves.
    bytes[recordAt(5) + 1 + 3] = '0'; // ANN_NO of record 5 changes from 5 to 0, unindexed
    writeBytes(dir.file("T.DBF"), bytes);
    problems = verifyIndex(dir.file("T.NTX"), dir.file("T.DBF"));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].kind, Problem::Kind::OutOfStep);
    EXPECT_NE(problems[0].what.find("disagrees with"), std::string::npos) << problems[0].what;
}

// A sound tree with every key right and in order whose record numbers are wrong: one record
// named twice and another missed, or two records under each other's keys. Attaching finds it
// out of step (the keys a table's records give, record numbers and all, against the whole
// index), follows the records at once, writes nothing, and the repair writes it anew.
TEST_F(DamagedFiles, AnIndexThatNamesTheWrongRecordsIsOutOfStepWhenAttached) {
    ntx::Header h;
    ntx::Keys keys;
    ntx::TreeShape shape;
    Damage damage;
    ASSERT_TRUE(ntx::parseHeader(index.data(), index.size(), h, damage)) << damage.what;
    ASSERT_TRUE(ntx::readTree(index.data(), index.size(), h, keys, shape, damage)) << damage.what;
    ASSERT_EQ(keys.size(), 300u);
    // Each pair redirects the entry of one record to another. With {5, 6} the key 5 names record
    // 6, so record 6 is named twice and record 5 not at all; the swap needs both pairs and misses
    // none.
    struct Case {
        const char* what;
        // (a record, the one its key names instead)
        std::vector<std::pair<std::uint32_t, std::uint32_t>> named;
        std::uint32_t missed; // a record no key names, 0 for none
    };
    const Case cases[] = {
        {"record 6 named twice, record 5 missed", {{5, 6}}, 5},
        {"record 5 named twice, record 6 missed", {{6, 5}}, 6},
        {"record 2 named twice, record 1 missed", {{1, 2}}, 1},
        {"record 299 named twice, record 300 missed", {{300, 299}}, 300},
        {"records 5 and 6 swapped", {{5, 6}, {6, 5}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ntx::Keys wrong(keys.keySize());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::uint32_t record = keys.record(i);
            const auto to = std::find_if(c.named.begin(), c.named.end(),
                                         [&](const auto& n) { return n.first == record; });
            // The keys are appended in the order they were read and just the record numbers are
            // replaced. Sorting again is not needed, as the keys differ from one another and stay
            // in order, and so the tree built from them is sound.
            wrong.append(keys.key(i), to == c.named.end() ? record : to->second);
        }
        ntx::Header wh = h;
        std::vector<unsigned char> bytes = ntx::buildTree(wh, wrong, ntx::kPageSize, wh.root);
        const std::vector<unsigned char> headerPage = ntx::headerBytes(wh);
        bytes.insert(bytes.begin(), headerPage.begin(), headerPage.end());
        writeBytes(dir.file("T.NTX"), bytes);
        ASSERT_EQ(problemsText(verifyIndex(dir.file("T.NTX"))), "") << "as a tree it is sound";
        const auto problems = verifyIndex(dir.file("T.NTX"), dir.file("T.DBF"));
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].kind, Problem::Kind::OutOfStep);

        auto t = Table::open(dir.file("T.DBF"));
        t->attachIndex("T");
        // Seeks must find the right record while the file on disk still names the wrong one,
        // including the record that the file does not name at all. That works only if the index in
        // use comes from the records.
        for (std::uint32_t n : {c.missed, 5u, 6u}) {
            if (n == 0)
                continue;
            EXPECT_TRUE(t->seek(static_cast<double>(n))) << n;
            EXPECT_EQ(t->recordNumber(), n);
        }
        EXPECT_EQ(fileBytes(dir.file("T.NTX")), bytes) << "attaching writes nothing";
        // A failure is added and the loop continues, where an assertion would end the whole test.
        // Without the continue, the lines below could read findings()[0] from an empty list.
        if (t->findings().size() != 1u) {
            ADD_FAILURE() << t->findings().size() << " findings";
            continue;
        }
        EXPECT_EQ(t->findings()[0].kind, Finding::Kind::IndexOutOfStep);
        EXPECT_EQ(t->findings()[0].text, "The index file " + dir.file("T.NTX") +
                                             " is out of step with " + dir.file("T.DBF"));
        EXPECT_NE(t->repair(t->findings()[0]).find("T.NTX"), std::string::npos);
        EXPECT_TRUE(t->findings().empty());
        t.reset();
        EXPECT_EQ(problemsText(verifyIndex(dir.file("T.NTX"), dir.file("T.DBF"))), "");
        // The repair is allowed to write the index only; the table must be byte for byte what it
        // was.
        EXPECT_EQ(fileBytes(dir.file("T.DBF")), table);
    }
}

// Bytes past the header's record count, as a process killed inside a commit leaves them.
// Opening never writes; the repair keeps the bytes beside the table before it cuts them off.
TEST_F(DamagedFiles, BytesPastTheRecordCountAreLeftByOpenAndKeptByTheRollBack) {
    // A copy of record 1 as raw bytes, used below as the content of records that were appended but
    // never counted.
    const std::vector<unsigned char> record(
        table.begin() + static_cast<std::ptrdiff_t>(recordAt(1)),
        table.begin() + static_cast<std::ptrdiff_t>(recordAt(2)));
    struct Case {
        const char* what;
        std::vector<unsigned char> tail; // after the records, in place of the end-of-file byte
        std::string found;               // verify's finding, empty for none
    };
    // Gives n copies of the record one after another with the last cut bytes removed. cut must not
    // exceed the total length, or the size would wrap around.
    auto records = [&](int n, std::size_t cut) {
        std::vector<unsigned char> tail;
        for (int i = 0; i < n; ++i)
            tail.insert(tail.end(), record.begin(), record.end());
        tail.resize(tail.size() - cut);
        return tail;
    };
    std::vector<unsigned char> twoWhole = records(2, 0);
    twoWhole.push_back(dbf::kEndOfFile);
    const Case cases[] = {
        {"two whole records", twoWhole, "holds 2 whole records past its record count of 300"},
        {"a half record", records(1, record.size() / 2),
         ("holds " + std::to_string(record.size() - record.size() / 2) +
          " bytes of a record past its record count of 300")},
        {"clean", {dbf::kEndOfFile}, ""},
        {"clean, without the end-of-file byte", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir here;
        const std::string path = here.file("T.DBF");
        std::filesystem::copy_file(dir.file("T.DBT"), here.file("T.DBT"));
        // The last byte of the sound table is its end-of-file byte. It is dropped so that the tail
        // begins directly behind record 300, where an append would have written.
        std::vector<unsigned char> bytes(table.begin(), table.end() - 1);
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        writeBytes(path, bytes);

        const auto problems = verifyTable(path);
        if (!c.found.empty()) {
            ASSERT_EQ(problems.size(), 1u) << problemsText(problems);
            EXPECT_EQ(problems[0].kind, Problem::Kind::UnfinishedAppend);
            EXPECT_EQ(problems[0].text(),
                      path + " " + c.found + ", left by an append that did not finish");
        } else {
            EXPECT_EQ(problemsText(problems), "");
        }

        // Opened and read: every record there, the file unchanged byte for byte.
        auto t = Table::open(path);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->recordCount(), 300u);
        t->goTo(300);
        EXPECT_EQ(readRow(*t), (Row{300, "row 300", true, "memo 300"}));
        // The index is attached by full path from the fixture's folder, because the folder of this
        // case holds just the table and its memo file.
        t->attachIndex(dir.file("T.NTX"));
        EXPECT_TRUE(t->seek(150));
        // Tails with record bytes in them are one finding; a missing end-of-file byte is none.
        EXPECT_EQ(t->findings().size(), c.found.empty() ? 0u : 1u);
        t.reset();
        EXPECT_EQ(fileBytes(path), bytes);
        if (c.found.empty())
            continue;

        // Opened for writing: an append waits for the roll-back, which keeps the bytes first.
        t = Table::open(path);
        {
            RecordingHook hook;
            // The commit is refused, since writing the new record at position 301 would overwrite
            // the bytes that the roll-back is to keep. The refusal is reported once, leaves the
            // file unchanged, and does not discard the appended row.
            appendRow(*t, {301, "new", false, ""});
            t->commit();
            ASSERT_EQ(hook.errors.size(), 1u);
            EXPECT_NE(hook.errors[0].message.find("roll them back first"), std::string::npos)
                << hook.errors[0].message;
        }
        EXPECT_EQ(fileBytes(path), bytes);
        ASSERT_EQ(t->findings().size(), 1u);
        // The text returned names the number of bytes and the file they went to. The count is that
        // of the whole tail, including the end-of-file byte where there is one.
        const std::string done = t->repair(t->findings()[0]);
        EXPECT_EQ(done, "Rolled back an append that did not finish in " + path + ": the " +
                            std::to_string(c.tail.size()) +
                            " bytes past its last record are kept in " + path + ".rolled-back");
        EXPECT_TRUE(t->findings().empty());
        EXPECT_EQ(fileBytes(path + ".rolled-back"), c.tail);
        t->commit(); // the append made before the roll-back goes in now
        t.reset();
        EXPECT_EQ(problemsText(verifyTable(path)), "");
        t = Table::open(path);
        EXPECT_EQ(t->recordCount(), 301u);
        t->goTo(301);
        EXPECT_EQ(readRow(*t).name, "new");
        t.reset();

        // A second roll-back keeps its bytes in a file of its own.
        bytes = fileBytes(path);
        // The file now holds 301 records and an end-of-file byte. That byte gives way to the same
        // tail as before, so the table is again in the state of an unfinished append.
        bytes.pop_back();
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        writeBytes(path, bytes);
        t = Table::open(path);
        ASSERT_EQ(t->findings().size(), 1u);
        // The name .rolled-back is taken by the first roll-back, so the second uses
        // .rolled-back.2. Both files are compared to show that the earlier one was not
        // overwritten.
        EXPECT_NE(t->repair(t->findings()[0]).find(path + ".rolled-back.2"), std::string::npos);
        EXPECT_EQ(fileBytes(path + ".rolled-back.2"), c.tail);
        EXPECT_EQ(fileBytes(path + ".rolled-back"), c.tail);
    }
}

// An append cut short between its record count and its end mark leaves its first new record
// beginning with the end mark, and the file one byte past the records. Open judges it by the
// flags of every record the header counts: only live (' ') or deleted ('*') records ahead of
// the first end mark and after it; anything else, a second end mark among them, or no end
// mark, and the table is taken as its header counts it. Open writes nothing either way.
TEST_F(DamagedFiles, AnAppendCutShortAfterItsCountIsJudgedByTheFlagsOfEveryRecord) {
    // Without a value in before, the header's count of 300 stands and nothing is found. With a
    // value, the end mark is where the old end of the table was: in record 300 it leaves 299
    // records, in record 1 it leaves 0.
    struct Case {
        const char* what;
        std::vector<std::pair<int, unsigned char>> flags; // record, its new flag
        std::optional<std::uint32_t> before;              // the records the roll-back leaves
    };
    const Case cases[] = {
        {"the end mark in the last record", {{300, dbf::kEndOfFile}}, 299},
        {"the end mark in record 1", {{1, dbf::kEndOfFile}}, 0},
        {"the end mark in record 1, later records deleted",
         {{1, dbf::kEndOfFile}, {2, '*'}, {300, '*'}},
         0},
        {"record 1 deleted, the end mark in the last", {{1, '*'}, {300, dbf::kEndOfFile}}, 299},
        {"record 1 neither live nor deleted", {{1, 'X'}, {300, dbf::kEndOfFile}}, std::nullopt},
        {"record 1 a zero byte", {{1, 0}, {300, dbf::kEndOfFile}}, std::nullopt},
        {"the end mark in record 1 and in the last",
         {{1, dbf::kEndOfFile}, {300, dbf::kEndOfFile}},
         std::nullopt},
        {"the end mark in record 1, a later record neither live nor deleted",
         {{1, dbf::kEndOfFile}, {300, 'X'}},
         std::nullopt},
        {"no end mark", {}, std::nullopt},
    };
    // The records of this table come with its header; those of a wide one are read a window at
    // a time.
    {
        // A record takes 1 + 5 + 250 = 256 bytes, so 300 of them make 76800, more than the 65536
        // bytes the check below asks for. The block closes the table before its bytes are read.
        auto wide = Table::create(dir.file("WIDE.DBF"), {{"KEY", FieldType::Numeric, 5},
                                                         {"TEXT", FieldType::Character, 250}});
        for (int n = 1; n <= 300; ++n) {
            wide->append();
            wide->write("KEY", static_cast<double>(n));
        }
    }
    const std::vector<unsigned char> wide = fileBytes(dir.file("WIDE.DBF"));
    ASSERT_GT(wide.size(), 65536u) << "more than the first read at open holds";
    for (const Case& c : cases) {
        for (const std::string& name : {std::string("T.DBF"), std::string("WIDE.DBF")}) {
            SCOPED_TRACE(std::string(c.what) + " in " + name);
            const std::string path = dir.file(name);
            std::vector<unsigned char> bytes = name == "T.DBF" ? table : wide;
            // The damage written below assumes an end-of-file byte behind the records: together
            // with an end mark in a record's flag, it gives the picture of an append cut short.
            ASSERT_EQ(bytes.back(), dbf::kEndOfFile);
            const std::size_t first = get16(bytes.data() + 8), length = get16(bytes.data() + 10);
            // The flag is the first byte of a record, so no offset within the record is added.
            for (const auto& [n, flag] : c.flags)
                bytes[first + static_cast<std::size_t>(n - 1) * length] = flag;
            writeBytes(path, bytes);

            auto t = Table::open(path);
            ASSERT_NE(t, nullptr);
            std::vector<Finding::Kind> found;
            for (const Finding& f : t->findings())
                found.push_back(f.kind);
            if (c.before) {
                // The records the append added lie past the count it set back.
                EXPECT_EQ(t->recordCount(), *c.before);
                // There are two findings, in this order: the commit that was interrupted, and the
                // bytes now lying past the reduced count.
                EXPECT_EQ(found, (std::vector{Finding::Kind::InterruptedCommit,
                                              Finding::Kind::UnfinishedAppend}));
                // The condition keeps findings()[0] from being read when there are none; the
                // comparison then fails with an empty text, and the case goes on.
                EXPECT_EQ(found.empty() ? "" : t->findings()[0].text,
                          dbf::cutAppendText(path, *c.before));
            } else {
                EXPECT_EQ(t->recordCount(), 300u);
                EXPECT_EQ(found, std::vector<Finding::Kind>{});
            }
            t.reset();
            EXPECT_EQ(fileBytes(path), bytes);
        }
    }
}

// Opening told the key field of the index to be attached keeps that field of every record
// from its pass over the flags, and attaching checks the keys against what it kept: the
// verdict is the one of opening and attaching alone, whatever the flags say (a flag that rules
// a cut-short append out early, an end mark that sets the count back), whichever field was
// named, and wherever a key disagrees.
TEST_F(DamagedFiles, AnIndexCheckedFromTheFieldKeptAtOpenGetsTheVerdictOfAttachingAlone) {
    // OTHER runs against KEY (record 1 has 1 and 999), so keys checked against the wrong field
    // would not match. With 1 + 5 + 5 + 250 = 261 bytes a record, 300 records exceed 65536 bytes
    // here too.
    const auto makeWide = [&](const std::string& name, int records) {
        auto wide = Table::create(dir.file(name + ".DBF"), {{"KEY", FieldType::Numeric, 5},
                                                            {"OTHER", FieldType::Numeric, 5},
                                                            {"TEXT", FieldType::Character, 250}});
        for (int n = 1; n <= records; ++n) {
            wide->append();
            wide->write("KEY", static_cast<double>(n));
            wide->write("OTHER", static_cast<double>(1000 - n));
        }
        wide->createIndex(dir.file(name + ".NTX"), "KEY");
    };
    makeWide("WIDE", 300);
    makeWide("SHORT", 299); // the index of the records before an append of the 300th
    const std::vector<unsigned char> wide = fileBytes(dir.file("WIDE.DBF"));
    ASSERT_GT(wide.size(), 65536u) << "more than the first read at open holds";
    const std::size_t first = get16(wide.data() + 8), length = get16(wide.data() + 10);
    const auto at = [&](std::uint32_t n) { return first + std::size_t{n - 1} * length; };

    // cut says that the flags make the open set the count back to 299; outOfStep says that the
    // index then disagrees with the records that are left. The two are independent: after a
    // cut-short append, the index of 299 records is right and the one of 300 is not.
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint32_t, unsigned char>> flags; // record, its new flag
        std::uint32_t changedKey;                                   // 0: none
        const char* index;                                          // "WIDE" or "SHORT"
        bool cut;
        bool outOfStep;
    };
    const Case cases[] = {
        {"every key right", {}, 0, "WIDE", false, false},
        {"the last record's key changed", {}, 300, "WIDE", false, true},
        {"the first record's key changed", {}, 1, "WIDE", false, true},
        {"record 1 neither live nor deleted, the last key changed",
         {{1, 'X'}},
         300,
         "WIDE",
         false,
         true},
        {"record 1 neither live nor deleted, every key right", {{1, 'X'}}, 0, "WIDE", false, false},
        {"an append cut short, the index of the records before it",
         {{300, dbf::kEndOfFile}},
         0,
         "SHORT",
         true,
         false},
        {"an append cut short, the index with its record",
         {{300, dbf::kEndOfFile}},
         0,
         "WIDE",
         true,
         true},
        {"an append cut short, a key before it changed",
         {{300, dbf::kEndOfFile}},
         299,
         "SHORT",
         true,
         true},
    };
    const std::vector<unsigned char> shortIndex = fileBytes(dir.file("SHORT.NTX"));
    const std::vector<unsigned char> wideIndex = fileBytes(dir.file("WIDE.NTX"));
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = wide;
        for (const auto& [n, flag] : c.flags)
            bytes[at(n)] = flag;
        // KEY starts right after the flag and is five bytes wide. 999 occurs in no other record's
        // KEY, so the changed record can be looked up by it below.
        if (c.changedKey != 0)
            std::memcpy(&bytes[at(c.changedKey) + 1], "  999", 5);
        writeBytes(dir.file("WIDE.DBF"), bytes);
        const std::vector<unsigned char> indexBytes =
            std::string(c.index) == "SHORT" ? shortIndex : wideIndex;
        // Either index is written under the name WIDE.NTX, the one attached below, so the case
        // decides which content the table meets.
        writeBytes(dir.file("WIDE.NTX"), indexBytes);
        // The key field, another numeric field, a text field and a name the table does not have
        // are all passed to the open. None may change the verdict; the argument can save work but
        // does not decide anything.
        for (const char* kept : {"", "KEY", "OTHER", "TEXT", "NOSUCH"}) {
            SCOPED_TRACE(std::string(c.what) + ", kept at open: \"" + kept + "\"");
            auto t = Table::open(dir.file("WIDE.DBF"), defaultFileIO(), kept);
            ASSERT_NE(t, nullptr);
            // The name is given in another case than the file's, and WIDE.NTX must still be found.
            t->attachIndex("Wide");
            std::vector<Finding::Kind> found;
            for (const Finding& f : t->findings())
                found.push_back(f.kind);
            // The findings of the open come first and that of attaching after them, so the vectors
            // are compared including their order.
            std::vector<Finding::Kind> expected;
            if (c.cut)
                expected = {Finding::Kind::InterruptedCommit, Finding::Kind::UnfinishedAppend};
            if (c.outOfStep)
                expected.push_back(Finding::Kind::IndexOutOfStep);
            EXPECT_EQ(found, expected);
            EXPECT_EQ(t->recordCount(), c.cut ? 299u : 300u);
            // The index followed is the records' own either way.
            const std::uint32_t probe = c.changedKey == 0 ? 150 : c.changedKey;
            // After a change, the key 999 is in the records but not in the index file. Finding it
            // shows that the seek uses keys taken from the records.
            EXPECT_TRUE(t->seek(c.changedKey == 0 ? 150.0 : 999.0)) << probe;
            EXPECT_EQ(t->recordNumber(), probe);
            t.reset();
            EXPECT_EQ(fileBytes(dir.file("WIDE.DBF")), bytes) << "nothing written";
            EXPECT_EQ(fileBytes(dir.file("WIDE.NTX")), indexBytes) << "nothing written";
        }
    }
}

// A journal file that holds no commit, as a kill leaves it beside its table (an empty one made
// just before the kill, one emptied once its commit was on disk, one cut short while it was
// written), is named by the open, which writes nothing, and removed by the repair, which changes
// nothing else. A whole journal is played back instead, and a file of that name holding
// anything else stays as it is.
TEST_F(DamagedFiles, AJournalThatHoldsNoCommitIsRemovedByTheRepairAlone) {
    const std::string path = dir.file("T.DBF");
    // Changes the name in two records and commits, which is enough to make the table write a
    // journal. The index key is not touched.
    const auto rewrite = [](Table& t) {
        for (std::uint32_t r : {2u, 7u}) {
            t.goTo(r);
            t.write("NAME", std::string("rewritten"));
        }
        t.commit();
    };
    // The journal of that rewrite: emptied once the commit returned, and whole, as a power cut
    // once it was synced leaves it.
    std::vector<unsigned char> emptied, whole;
    {
        TempDir work;
        copyFolder(dir, work);
        auto t = Table::open(work.file("T.DBF"));
        rewrite(*t);
        // Read while the table is still open, because closing removes the journal. Emptied does
        // not mean a length of zero: the size is checked below to be more than that of a header.
        emptied = fileBytes(work.file("T.DBF-journal"));
    }
    // The step of the commit at which the journal is complete is not known in advance. So the
    // power is cut at a later step in each round, on a fresh copy of the folder, until what is
    // left is recognised as an interrupted commit; that journal is kept.
    for (std::uint64_t n = 1; n < 100 && whole.empty(); ++n) {
        TempDir work;
        copyFolder(dir, work);
        auto io = std::make_shared<FaultyFileIO>();
        io->modelPower(FaultyFileIO::PowerLoss::KeepAll);
        RecordingHook hook(ErrorAnswer::Abort);
        try {
            auto t = Table::open(work.file("T.DBF"), io);
            // Armed after the open, so that the cut falls into the rewrite and not into the
            // opening of the table.
            io->arm(n, FaultyFileIO::Fault::PowerCut);
            rewrite(*t);
        } catch (const TableAbort&) {
        }
        if (!interruptedCommit(work.file("T.DBF")).empty())
            whole = fileBytes(work.file("T.DBF-journal"));
    }
    // If no round produced a whole journal, the test ends here. The calls of part below rely on
    // it, as they take a prefix of whole and need it to be at least as long as asked.
    ASSERT_GT(emptied.size(), journal::kHeaderSize);
    ASSERT_GT(whole.size(), journal::kHeaderSize);
    const auto part = [&](std::size_t size) {
        return std::vector<unsigned char>(whole.begin(), whole.begin() + static_cast<long>(size));
    };
    const std::string text = "a note that is no journal";

    struct Case {
        const char* what;
        std::string name; // of the journal file
        std::vector<unsigned char> bytes;
        std::optional<Finding::Kind> found;
    };
    // A journal that is not complete counts as holding no commit, even when only nine bytes are
    // missing. Text that is no journal at all is no finding, so the repair does not touch it.
    const Case cases[] = {
        {"empty", "T.DBF-journal", {}, Finding::Kind::IdleJournal},
        {"emptied", "T.DBF-journal", emptied, Finding::Kind::IdleJournal},
        {"emptied, its name in another case", "t.dbf-JOURNAL", emptied, Finding::Kind::IdleJournal},
        {"its body cut short", "T.DBF-journal", part(whole.size() - 9), Finding::Kind::IdleJournal},
        {"its header alone", "T.DBF-journal", part(journal::kHeaderSize),
         Finding::Kind::IdleJournal},
        {"its header cut short", "T.DBF-journal", part(20), Finding::Kind::IdleJournal},
        {"whole", "T.DBF-journal", whole, Finding::Kind::InterruptedCommit},
        {"no journal", "T.DBF-journal", {text.begin(), text.end()}, std::nullopt},
    };
    // The journal is left out, since it is the one file that is expected to change.
    const auto tableFiles = [&](const TempDir& where) {
        std::vector<std::vector<unsigned char>> files;
        for (const char* name : {"T.DBF", "T.DBT", "T.NTX"})
            files.push_back(fileBytes(where.file(name)));
        return files;
    };
    const auto base = tableFiles(dir);
    const auto rows = recordsOf(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir here;
        copyFolder(dir, here);
        // This name hides the fixture's member: within the loop, table is the path of the copy and
        // not the bytes of the sound table.
        const std::string table = here.file("T.DBF");
        const std::string journalPath = here.file(c.name);
        writeBytes(journalPath, c.bytes);

        auto t = Table::open(table);
        ASSERT_NE(t, nullptr);
        t->attachIndex("T");
        EXPECT_EQ(tableFiles(here), base) << "opening writes nothing";
        EXPECT_EQ(fileBytes(journalPath), c.bytes);
        // The journal is the only thing to be found, so a second finding would mean that the table
        // or its index was thought to be wrong.
        ASSERT_EQ(t->findings().size(), c.found ? 1u : 0u);
        if (c.found == Finding::Kind::IdleJournal) {
            EXPECT_EQ(t->findings()[0].text,
                      "The journal " + journalPath + " of " + table + " holds no commit");
            EXPECT_EQ(t->repair(t->findings()[0]), "Removed the journal " + journalPath + " of " +
                                                       table + ", which held no commit");
            EXPECT_FALSE(std::filesystem::exists(journalPath)) << "removed by the repair";
            EXPECT_TRUE(t->findings().empty());
        } else {
            // For the whole journal this plays it back; for the file that is no journal there is
            // nothing to repair. In both cases the table must match base below. For the whole
            // journal this means that the records return to what they were before the rewrite, as
            // the names "rewritten" are not in base.
            repairAll(*t);
        }
        t.reset();
        EXPECT_EQ(tableFiles(here), base) << "the table is as it was before";
        EXPECT_EQ(recordsOf(table), rows);
        // The journal is gone after being played back as well as after being removed as idle.
        EXPECT_EQ(std::filesystem::exists(journalPath), !c.found)
            << "only a file that is no journal of this table stays";
        if (!c.found) {
            EXPECT_EQ(fileBytes(journalPath), c.bytes);
        }
    }

    // A commit made before the repair writes its journal over the idle one, which then goes
    // when the table closes.
    writeBytes(dir.file("T.DBF-journal"), emptied);
    auto t = Table::open(path);
    // The commit takes over the idle journal without a repair, and the finding made at the open
    // disappears with it.
    rewrite(*t);
    EXPECT_TRUE(t->findings().empty());
    t.reset();
    EXPECT_FALSE(std::filesystem::exists(dir.file("T.DBF-journal")));
    EXPECT_EQ(problemsText(verifyTable(path)), "");
    // Rows count from 0 here, so at(6) is record 7, one of the two that were rewritten.
    // "7|rewritten" is eleven characters long.
    EXPECT_EQ(recordsOf(path).at(6).substr(0, 11), "7|rewritten");
}

// A table with 8 GB (sparse) past its records and a memo file of 8 GB opens and reads in a
// process of 1 GB of address space; an index of 8 GB is refused as larger than the format
// allows. Under the address sanitizer, whose shadow memory needs more, without the limit.
TEST_F(DamagedFiles, VeryLargeFilesOpenInBoundedMemory) {
    // resize_file extends the files without writing data, so on a file system with sparse files
    // they take up little space on disk.
    constexpr std::uintmax_t k8GB = std::uintmax_t{8} << 30;
    std::filesystem::resize_file(dir.file("T.DBF"), k8GB);
    std::filesystem::resize_file(dir.file("T.DBT"), k8GB);
    const std::string bigIndex = dir.file("BIG.NTX");
    // The big index starts with the bytes of the sound one, so nothing but its size can be the
    // reason for refusing it.
    writeBytes(bigIndex, index);
    std::filesystem::resize_file(bigIndex, k8GB);
    // The limit on address space cannot be raised again without privileges, so it is set in a
    // child process and the test program keeps its own. Test assertions in the child would not
    // reach the parent; the child reports by exit status instead: 2 for the open, 3 for a memo, 4
    // for the index and 0 for success.
    const pid_t child = fork();
    if (child == 0) {
#if !defined(__SANITIZE_ADDRESS__)
        const rlimit limit{rlim_t{1} << 30, rlim_t{1} << 30};
        setrlimit(RLIMIT_AS, &limit);
#endif
        RecordingHook hook;
        auto t = Table::open(dir.file("T.DBF"));
        // The one finding expected is the extra space past the records.
        if (!t || t->recordCount() != 300 || t->findings().size() != 1)
            _exit(2);
        for (std::uint32_t n = 1; n <= 300; ++n) {
            t->goTo(n);
            if (readRow(*t).memo != "memo " + std::to_string(n))
                _exit(3);
        }
        t->attachIndex(bigIndex);
        if (hook.errors.size() != 1 ||
            hook.errors[0].message.find("BIG.NTX is damaged at offset 0: the file (8589934592 "
                                        "bytes) is larger than an index file can be") ==
                std::string::npos)
            _exit(4);
        // _exit ends the child without running destructors or exit handlers. A normal end would
        // run the clean-up of the test program a second time, including that of the temporary
        // folder, which the parent still needs.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The exit status has a meaning only if the child ended by itself, so this is checked first. A
    // child killed by a signal is reported with the signal's number.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The sizes are unchanged, so the open did not cut the extra bytes off.
    EXPECT_EQ(std::filesystem::file_size(dir.file("T.DBF")), k8GB);
    EXPECT_EQ(std::filesystem::file_size(dir.file("T.DBT")), k8GB);
}

TEST(Creation, NewTablesCarryTheWindows1252MarkAndOthersKeepTheirs) {
    TempDir dir;
    makeRowTable(dir.file("T.DBF"), {{1, "a", false, "m"}})->close();
    auto bytes = fileBytes(dir.file("T.DBF"));
    EXPECT_EQ(bytes.at(29), 0x03);
    bytes[29] = 0x57; // another code page, as another program may have written
    writeBytes(dir.file("T.DBF"), bytes);
    auto t = Table::open(dir.file("T.DBF"));
    appendRow(*t, {2, "b", true, "n"});
    // Commit, deletion and pack are run in turn, as each is an occasion to write the table's
    // header anew. Byte 29 must keep the foreign value and not return to the 0x03 of new tables.
    t->commit();
    t->goTo(1);
    t->deleteRecord();
    t->pack();
    t.reset();
    EXPECT_EQ(fileBytes(dir.file("T.DBF")).at(29), 0x57);
}

TEST(Creation, MemoTextThatWouldComeBackCutIsRefused) {
    TempDir dir;
    auto t = makeRowTable(dir.file("T.DBF"), {{1, "a", false, "as it was"}});
    const auto memoBefore = fileBytes(dir.file("T.DBT"));
    // Two bytes 1A end a memo in its file. A pair inside the text would cut it there. A single one
    // at the end is refused as well: "ends\x1A" followed by the end mark has three in a row, the
    // first two would be taken as the end, and the text would come back as "ends".
    for (const std::string& text :
         {std::string("before\x1A\x1A after"), std::string("ends\x1A"), std::string("\x1A\x1A")}) {
        RecordingHook hook;
        t->goTo(1);
        t->write("FCM", text);
        t->commit();
        // Writing and committing together give one report, of kind Usage because the caller's text
        // is at fault and not the file. The old text stays, and the memo file is not written at
        // all.
        ASSERT_EQ(hook.errors.size(), 1u);
        EXPECT_EQ(hook.errors[0].kind, TableError::Kind::Usage);
        EXPECT_NE(hook.errors[0].message.find("1A 1A"), std::string::npos);
        EXPECT_EQ(t->readText("FCM"), "as it was");
        EXPECT_EQ(fileBytes(dir.file("T.DBT")), memoBefore);
    }
    t->write("FCM", std::string("a single \x1A inside is fine"));
    EXPECT_EQ(t->readText("FCM"), "a single \x1A inside is fine");
    // The text has been read back once through the open table; closing and opening it again shows
    // that it comes back whole from the file too.
    t.reset();
    t = Table::open(dir.file("T.DBF"));
    EXPECT_EQ(t->readText("FCM"), "a single \x1A inside is fine");
}

} // namespace
} // namespace corvanth::table::test
