// Tests of the table engine's format modules: numeric text of fields and keys, the shape of
// the B-trees the bulk build writes, and what the readers say about damaged files.
#include "TableTestSupport.h"

#include "table/Bytes.h"
#include "table/Ntx.h"

#include <cstring>

namespace corvanth::table::test {
namespace {

// One list of values drives formatNumber and formatKey at the same width. Fields are padded with
// blanks, keys with zeros. A negative key carries no sign: each digit of its zero-padded magnitude
// becomes the character 0x5C minus the digit's code, so -42 goes from 0042 to ,,(* and a decimal
// point stays as it is.
TEST(NumericText, FieldsAndKeys) {
    struct Case {
        double value;
        int width;
        int decimals;
        const char* field; // nullptr: does not fit
        const char* key;
    };
    // The width counts sign and point, so 123.4 with two decimals needs six characters and is
    // refused at 5. -9999 does not fit a field of 4, yet its key does, having no sign.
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
        // Filling with question marks makes a byte the formatter leaves unwritten show up in the
        // comparison.
        std::string field(static_cast<std::size_t>(c.width), '?');
        std::string key(static_cast<std::size_t>(c.width), '?');
        EXPECT_EQ(formatNumber(c.value, c.width, c.decimals, field.data()), c.field != nullptr);
        if (c.field) {
            EXPECT_EQ(field, c.field);
            EXPECT_DOUBLE_EQ(parseNumber(field.data(), field.size()), std::stod(c.field));
        }
        EXPECT_EQ(formatKey(c.value, c.width, c.decimals, key.data()), c.key != nullptr);
        if (c.key) {
            EXPECT_EQ(key, c.key);
        }
    }
}

// Byte order must match numeric order across the sign. The digits of negative keys map to codes
// below '0', so they sort before zero, and a larger magnitude gives smaller bytes: -42 gives
// ,,(*., while 0 gives 0000.0.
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

// All blanks count as readable; a lone minus sign, a second point or a space between digits does
// not.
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

// The bulk build must give a sound B-tree for every number of keys: each page other than the
// root at least half full, all leaves at one depth, keys in order.
TEST(NtxBuild, TreesOfEverySizeAreSound) {
    for (int keySize : {4, 5, 12}) {
        const ntx::Header base = ntx::newHeader("K", keySize, 0);
        const std::size_t m = base.maxKeys;
        // The sizes lie around the points where the tree changes shape. With m = 72 one page holds
        // 72 keys, so 73 need a second level. Two levels hold at most 73 * 73 - 1 = 5328 keys, so
        // 5329 need a third.
        for (std::size_t n : {std::size_t{0}, std::size_t{1}, m - 1, m, m + 1, 2 * m + 1, 2 * m + 2,
                              (m + 1) * (m + 1) - 1, (m + 1) * (m + 1), (m + 1) * (m + 1) + 1,
                              std::size_t{100000}}) {
            SCOPED_TRACE("key size " + std::to_string(keySize) + ", keys " + std::to_string(n));
            ntx::Keys keys(static_cast<std::size_t>(keySize));
            std::string key(static_cast<std::size_t>(keySize), '0');
            for (std::size_t i = 0; i < n; ++i) {
                // The values run 0, 7, 14 and on, wrapping at 9999, so they fit four digits and
                // are out of order from i = 1429. A value repeats only after 9999 keys, so 100000
                // keys hold about ten of each and test duplicates.
                ASSERT_TRUE(formatKey(static_cast<double>(i * 7 % 9999), keySize, 0, key.data()));
                keys.append(key.data(), static_cast<std::uint32_t>(i + 1));
            }
            keys.sort();
            ntx::Header h = base;
            // The pages are laid out for a file in which they start at kPageSize, behind the
            // header page put in front below. The header is turned into bytes after this call
            // because h.root is set here, and the reader finds the tree through it.
            std::vector<unsigned char> image = ntx::buildTree(h, keys, ntx::kPageSize, h.root);
            std::vector<unsigned char> headerPage = ntx::headerBytes(h);
            image.insert(image.begin(), headerPage.begin(), headerPage.end());
            ntx::Header read;
            Damage damage;
            ASSERT_TRUE(ntx::parseHeader(image.data(), image.size(), read, damage)) << damage.what;
            ntx::Keys back;
            ntx::TreeShape shape;
            ASSERT_TRUE(ntx::readTree(image.data(), image.size(), read, back, shape, damage))
                << damage.what;
            EXPECT_EQ(back, keys);
            EXPECT_EQ(shape.underfilledPages, 0u);
            EXPECT_EQ(shape.pages * ntx::kPageSize + ntx::kPageSize, image.size())
                << "no page unused";
        }
    }
}

TEST(NtxBuild, HeaderSizing) {
    // Each row is key size, keys per page and half of that. An item adds 8 bytes to its key, so
    // longer keys mean fewer to a page.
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
    // 300 keys are more than the 72 a page holds at key size 4, so the index has a root with child
    // pages, which the cycle and key-order cases need. The table is closed before the bytes are
    // read, so that the images are of finished files.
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
        headerLength = get16(table.data() + 8);
        recordLength = get16(table.data() + 10);
        root = get32(index.data() + 4);
    }
    // Record numbers start at 1. recordAt(301) is used too and gives the first byte after the 300
    // records.
    std::uint64_t recordAt(int n) const {
        return headerLength + static_cast<std::uint64_t>(n - 1) * recordLength;
    }

    TempDir dir;
    std::vector<unsigned char> table, index;
    std::uint32_t headerLength = 0, recordLength = 0, root = 0;
};

// The offset returned need not be where the bytes were changed: a raised record count is written
// at byte 4 but must be reported where the first missing record would begin.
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
             b.resize(recordAt(101) + 7);
             return recordAt(101);
         },
         "ends after 100 of them"},
        {"record count too large", "T.DBF",
         [&](auto& b) {
             // The file still holds 300 records, so the first one missing is number 301, however
             // large the count.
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
             // The table header and the first field's entry take 32 bytes each, and the type is
             // byte 11 of an entry, so this is the second field's type.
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
        // Declared inside the loop, the hook starts each case with an empty list, so one error
        // below means this case reported once.
        RecordingHook hook;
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

// This damage concerns single records, so verifyTable gives an offset inside the record. A table
// with a bad memo number still opens, and the error comes when that memo is read.
TEST_F(DamagedFiles, DamagedRecordsAndMemosAreFoundByVerifyAndOnRead) {
    const std::uint64_t memoField = 1 + 4 + 12 + 1; // FCM within the record
    const std::vector<Damaging> cases = {
        {"memo block past the end", "T.DBF",
         [&](auto& b) {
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
    t->goTo(7);
    EXPECT_EQ(t->readText("FCM"), "");
    ASSERT_EQ(hook.errors.size(), 1u);
    EXPECT_EQ(hook.errors[0].kind, TableError::Kind::Damaged);
    // Blocks are 512 bytes, so block 99999 would begin at 51199488. The error names the memo file,
    // although the bad number stands in the table.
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
             // The header block and three bytes of block 1 remain, so the first memo, "memo 1", is
             // cut to "mem" with no mark after it.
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
        // The cut also takes away the memos of later records, so there may be more than one
        // problem; the checks look at the first.
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems[0].file, dir.file("T.DBT"));
        EXPECT_EQ(problems[0].offset, offset);
        EXPECT_NE(problems[0].what.find(c.says), std::string::npos) << problems[0].what;
    }
}

TEST_F(DamagedFiles, IndexesAreReportedWithFileAndOffset) {
    // A page begins with a two-byte key count, then two-byte offsets of its items, counted from
    // the page start. An item is a child page offset and a record number, four bytes each, then
    // the key. This follows the root's first item to the leaf with the smallest keys.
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
             put32(b.data() + 4, root + 10);
             return 4;
         },
         "outside"},
        {"child pointing back to the root (a cycle)", "T.NTX",
         [&](auto& b) {
             // The child offset comes first in an item, so root + item is the place of the pointer
             // itself. A walk that followed it unawares would go down without end.
             const std::uint32_t item = get16(b.data() + root + 2);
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
             // Only the four key bytes change places; the record numbers stay. The leaf then
             // begins 0002, 0001, and the disorder shows at the second item, whose offset is
             // returned.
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
             // The sizes are changed together to those HeaderSizing expects for 5-byte keys: item
             // 13, maximum 66, half 33. The header then agrees with itself, and it takes the
             // comparison with the four-character field to find the damage.
             put16(b.data() + 14, 5);
             put16(b.data() + 12, 13);
             put16(b.data() + 18, 66);
             put16(b.data() + 20, 33);
             return 14;
         },
         "disagrees with the field"},
        {"key is not a field of the table", "T.NTX",
         [](auto& b) {
             // The sixth byte is the closing zero. Without it the name would read OTHERO, with a
             // letter left over from ANN_NO.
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
        ASSERT_NE(t, nullptr);
        // The table itself opens; a damaged index is reported when it is attached, and the table
        // is left without one.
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
    // No index is attached here, so the appended row goes into the table and not into T.NTX. The
    // gap shows only when verifyIndex is given the table as well.
    auto t = Table::open(dir.file("T.DBF"));
    appendRow(*t, {999, "unindexed", false, ""});
    t.reset();
    EXPECT_EQ(problemsText(verifyIndex(dir.file("T.NTX"))), "") << "as a tree it is sound";
    auto problems = verifyIndex(dir.file("T.NTX"), dir.file("T.DBF"));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(
        problems[0].what.find("holds 300 keys, but " + dir.file("T.DBF") + " has 301 records"),
        std::string::npos)
        << problems[0].what;

    writeBytes(dir.file("T.DBF"), table);
    auto bytes = table;
    // The offset skips the deletion flag and three blanks of the four-character number. Both files
    // still count 300, so this time the keys must be compared with the fields.
    bytes[recordAt(5) + 1 + 3] = '0'; // ANN_NO of record 5 changes from 5 to 0, unindexed
    writeBytes(dir.file("T.DBF"), bytes);
    problems = verifyIndex(dir.file("T.NTX"), dir.file("T.DBF"));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].what.find("disagrees with"), std::string::npos) << problems[0].what;
}

TEST_F(DamagedFiles, UnfinishedAppendIsCutOffByTheRepair) {
    // Records past the header's count, as a process killed inside a commit leaves them.
    auto bytes = table;
    bytes.pop_back(); // the end-of-file byte
    // Two copies of record 1 go behind the last record while the header's count stays at 300.
    // Cutting five bytes afterwards leaves one whole extra record and one incomplete.
    for (int i = 0; i < 2; ++i)
        bytes.insert(bytes.end(), table.begin() + static_cast<std::ptrdiff_t>(recordAt(1)),
                     table.begin() + static_cast<std::ptrdiff_t>(recordAt(2)));
    bytes.resize(bytes.size() - 5);
    writeBytes(dir.file("T.DBF"), bytes);
    // Bytes past the record count are not damage; interruptedCommit is what reports them.
    EXPECT_TRUE(verifyTable(dir.file("T.DBF")).empty());
    EXPECT_NE(interruptedCommit(dir.file("T.DBF")).find("rolls the table back to 300 records"),
              std::string::npos);
    auto t = Table::open(dir.file("T.DBF"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->recordCount(), 300u);
    EXPECT_EQ(fileBytes(dir.file("T.DBF")), bytes) << "opening writes nothing";
    t->rollBackInterruptedCommit();
    EXPECT_EQ(t->interruptedCommit(), "");
    t.reset();
    // The comparison covers the whole file, so the repair must also put back the end-of-file byte.
    EXPECT_EQ(fileBytes(dir.file("T.DBF")), table);
}

} // namespace
} // namespace corvanth::table::test
