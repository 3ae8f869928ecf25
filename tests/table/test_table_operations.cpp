// Tests of the table engine: every table operation and the behaviours its callers rely on, on
// tables the tests build.
#include "TableTestSupport.h"

#include "table/FaultyFileIO.h"
#include "table/RepairPlan.h"

#include <cstring>
#include <malloc.h>

#include <sys/wait.h>
#include <unistd.h>

namespace corvanth::table::test {
namespace {

// Exercises a table engine through real files: a test builds a table, works on it through its
// public calls, and then checks what reads, reopened files and raw bytes show. Closing matters as
// much as writing, since a table holds its files exclusively; tests therefore end a scope, call
// close or drop a temporary before they open or verify the same path again. Errors reach an error
// hook whose answer (ignore, retry, abort) decides how the failed call goes on, so many tests
// install a hook first and inspect the recorded errors afterwards. Later tests add an attached
// index, injected file failures, and repairs of files whose bytes were edited by hand.
class TableTest : public ::testing::Test {
protected:
    // googletest makes a new fixture object for each test, and its members outlive the locals of
    // the test body. Tables held in locals are thus closed before this directory object goes.
    TempDir dir;
};

// Puts one field per case into a single record, so a value stored at a wrong offset or width would
// also disturb its neighbours. The record is then read from a reopened file by name, by position
// and as text.
TEST_F(TableTest, FieldValuesRoundTripThroughTheFiles) {
    // Written and read differ where storing changes the value: text is padded or cut to the
    // field's width, and numbers are rounded to its decimals.
    struct Case {
        FieldSpec field;
        FieldValue written;
        FieldValue read;
        std::string text; // readText: the stored text
    };
    // Some results worked out: "abcdef" in 3 characters keeps "abc"; -3.5 in 8 wide with 2
    // decimals is "-3.50" behind three blanks; 0.04 with 1 decimal becomes "0.0" and reads back as
    // 0. The \xE9 bytes must come back unchanged and are padded by byte count, 3 to 4. Memo fields
    // give their whole text without padding, even the 1500 bytes that need more than one 512-byte
    // block.
    const std::vector<Case> cases = {
        {{"C1", FieldType::Character, 5}, "ab", "ab   ", "ab   "},
        {{"C2", FieldType::Character, 3}, "abcdef", "abc", "abc"},
        {{"C3", FieldType::Character, 4},
         std::string("\xE9t\xE9", 3),
         std::string("\xE9t\xE9 ", 4),
         std::string("\xE9t\xE9 ", 4)},
        {{"N1", FieldType::Numeric, 4}, 42, 42.0, "  42"},
        {{"N2", FieldType::Numeric, 8, 2}, -3.5, -3.5, "   -3.50"},
        {{"N3", FieldType::Numeric, 5, 1}, 0.04, 0.0, "  0.0"},
        {{"N4", FieldType::Numeric, 3}, 999, 999.0, "999"},
        {{"L1", FieldType::Logical, 1}, true, true, "T"},
        {{"L2", FieldType::Logical, 1}, false, false, "F"},
        {{"D1", FieldType::Date, 8}, "20261231", "20261231", "20261231"},
        {{"M1", FieldType::Memo, 10}, "{\\rtf1 memo}", "{\\rtf1 memo}", "{\\rtf1 memo}"},
        {{"M2", FieldType::Memo, 10},
         std::string(1500, 'x'),
         std::string(1500, 'x'),
         std::string(1500, 'x')},
        {{"M3", FieldType::Memo, 10}, "", "", ""},
    };
    // Fields are created in case order, so case i is the field at position i + 1; the read by
    // position further down depends on this.
    std::vector<FieldSpec> fields;
    fields.reserve(cases.size());
    for (const Case& c : cases)
        fields.push_back(c.field);
    {
        // The inner scope ends the table's life before the file is verified and opened again;
        // while it is held, another open would be answered with "in use".
        auto t = Table::create(dir.file("VALUES.DBF"), fields);
        t->append();
        for (const Case& c : cases)
            t->write(c.field.name, c.written);
        t->commit();
    }
    // Run before the reopening, while nothing holds the file. An empty list of problems means the
    // file is well formed, apart from whether the values are right.
    EXPECT_TRUE(verifyTable(dir.file("VALUES.DBF")).empty());
    auto t = Table::open(dir.file("VALUES.DBF"));
    ASSERT_EQ(t->recordCount(), 1u);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].field.name);
        EXPECT_EQ(t->read(cases[i].field.name), cases[i].read);
        EXPECT_EQ(t->read(static_cast<int>(i) + 1), cases[i].read);
        EXPECT_EQ(t->readText(cases[i].field.name), cases[i].text);
    }
}

// The row table has ANN_NO at 1, NAME at 2, a logical field at 3 and FCM at 4. As positions start
// at 1, fieldPosition can use 0 for a name that is not there.
TEST_F(TableTest, FieldNamesIgnoreCaseAndPositionsStartAtOne) {
    auto t = makeRowTable(dir.file("ROWS.DBF"), {{7, "seven", true, "m"}});
    EXPECT_EQ(t->fieldPosition("ann_no"), 1);
    EXPECT_EQ(t->fieldPosition("Fcm"), 4);
    EXPECT_EQ(t->fieldPosition("NOPE"), 0);
    EXPECT_EQ(t->readNumber("Ann_No"), 7.0);
    // Text comes back at the full field width: "seven" is followed by seven blanks to make 12
    // characters.
    EXPECT_EQ(t->readText(2), "seven       ");
    EXPECT_TRUE(t->readLogical(3));
    t->write("name", "eight");
    EXPECT_EQ(t->readText("NAME"), "eight       ");
}

// With the answer Ignore, a refused call returns instead of throwing: reads give the empty value,
// seek gives false, and writes leave the record alone.
TEST_F(TableTest, BadFieldUseGoesThroughTheHook) {
    auto t = makeRowTable(dir.file("ROWS.DBF"), {{7, "seven", true, "m"}});
    RecordingHook hook(ErrorAnswer::Ignore);
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    // Each case breaks one rule of use. 12345 is too wide because ANN_NO has room for four digits,
    // and position 5 is one past the four fields of the row.
    const std::vector<Case> cases = {
        {"unknown name", [&] { EXPECT_EQ(t->read("NOPE"), FieldValue()); }},
        {"position 0", [&] { EXPECT_EQ(t->readText(0), ""); }},
        {"position past the last", [&] { EXPECT_EQ(t->readNumber(5), 0.0); }},
        {"number into text", [&] { t->write("NAME", 5); }},
        {"text into number", [&] { t->write("ANN_NO", "5"); }},
        {"number too wide", [&] { t->write("ANN_NO", 12345); }},
        {"seek without index", [&] { EXPECT_FALSE(t->seek(7)); }},
        {"rebuild without index", [&] { t->rebuildIndex(); }},
        {"index on text", [&] { t->createIndex(dir.file("X.NTX"), "NAME"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that the count of one below shows that this call reported
        // exactly once, neither silently nor twice.
        hook.errors.clear();
        c.call();
        ASSERT_EQ(hook.errors.size(), 1u);
        EXPECT_EQ(hook.errors[0].kind, TableError::Kind::Usage);
        EXPECT_NE(hook.errors[0].message.find("ROWS.DBF"), std::string::npos)
            << hook.errors[0].message;
    }
    // None of the refused writes changed the record.
    EXPECT_EQ(readRow(*t), (Row{7, "seven", true, "m"}));
}

// No hook is installed here, so the built-in answer applies: the failing call does not return, and
// the exception carries the same error record a hook would have been given.
TEST_F(TableTest, DefaultHookThrowsTableAbort) {
    auto t = makeRowTable(dir.file("ROWS.DBF"), {{1, "a", false, ""}});
    try {
        t->read("MISSING");
        // Reached only if the read returns normally. FAIL records a failure and leaves the test;
        // it does not throw, so the catch below cannot mistake it for the expected exception.
        FAIL() << "no exception";
    } catch (const TableAbort& e) {
        EXPECT_EQ(e.error.kind, TableError::Kind::Usage);
        EXPECT_EQ(e.error.operation, "field read");
        EXPECT_NE(std::string(e.what()).find("MISSING"), std::string::npos);
    }
}

TEST_F(TableTest, NavigationInRecordOrder) {
    // The returned table is a temporary and is gone at the end of this statement, which frees the
    // file for the open on the next line.
    makeRowTable(dir.file("ROWS.DBF"),
                 {{3, "c", false, ""}, {1, "a", true, ""}, {2, "b", false, ""}});
    auto t = Table::open(dir.file("ROWS.DBF"));
    EXPECT_EQ(t->recordCount(), 3u);
    EXPECT_EQ(t->recordNumber(), 1u) << "open stands on the first record";
    std::vector<std::uint32_t> seen;
    // The usual scan: goTop, test eof, skip. Skipping from the last record leads to end of file,
    // where the record number is 0, a number no record has.
    for (t->goTop(); !t->eof(); t->skip())
        seen.push_back(t->recordNumber());
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(t->recordNumber(), 0u);
    t->skip();
    EXPECT_TRUE(t->eof()) << "skip at end of file stays there";
    t->goTo(2);
    EXPECT_EQ(readRow(*t).name, "a");
    t->skip();
    EXPECT_EQ(t->recordNumber(), 3u);
    // Records run from 1 to 3, so 0 and 4 are the nearest numbers outside. Going there is no
    // error; it puts the table at end of file.
    for (std::uint32_t outside : {0u, 4u}) {
        t->goTo(outside);
        EXPECT_TRUE(t->eof()) << outside;
    }
}

// With no record to stand on, a table is at end of file right after create, after goTop and after
// open. Scan loops therefore need no special case for an empty table.
TEST_F(TableTest, EmptyTableIsAtEndOfFileAtOnce) {
    auto t = Table::create(dir.file("EMPTY.DBF"), rowFields());
    EXPECT_TRUE(t->eof());
    t->goTop();
    EXPECT_TRUE(t->eof());
    EXPECT_EQ(t->recordCount(), 0u);
    t->close();
    t = Table::open(dir.file("EMPTY.DBF"));
    EXPECT_TRUE(t->eof());
}

// At end of file, however it was reached, every field reads as the empty value of its type.
TEST_F(TableTest, FieldsReadEmptyAtEndOfFile) {
    auto t = Table::create(dir.file("E.DBF"), {{"C", FieldType::Character, 6},
                                               {"N", FieldType::Numeric, 5, 1},
                                               {"L", FieldType::Logical, 1},
                                               {"M", FieldType::Memo, 10},
                                               {"D", FieldType::Date, 8}});
    // One record with no field left blank, so an empty value read later cannot be the record's
    // own.
    t->append();
    t->write("C", "full");
    t->write("N", 9.5);
    t->write("L", true);
    t->write("M", "memo");
    t->write("D", "20260101");
    t->commit();
    t->createIndex(dir.file("E.NTX"), "N");
    // The ways of reaching end of file that must leave the same state. 123456 does not fit a field
    // 5 wide, and 9.54 would become the stored 9.5 if seek rounded its key to the field's one
    // decimal; it must find nothing instead.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"skip past the last",
         [&] {
             t->goTop();
             t->skip();
         }},
        {"seek that finds nothing", [&] { EXPECT_FALSE(t->seek(1.5)); }},
        {"seek of a key the field cannot hold", [&] { EXPECT_FALSE(t->seek(123456)); }},
        {"seek between decimals", [&] { EXPECT_FALSE(t->seek(9.54)); }},
        {"go to past the last", [&] { t->goTo(2); }},
    };
    for (const auto& [what, reach] : ways) {
        SCOPED_TRACE(what);
        // Standing on the real record first makes each case prove its own move to end of file, not
        // inherit the state left by the case before.
        t->goTop();
        ASSERT_FALSE(t->eof());
        reach();
        EXPECT_TRUE(t->eof());
        EXPECT_EQ(t->recordNumber(), 0u);
        // Empty still means the field's width for text: six blanks for C, and eight blanks for the
        // date when it is read as text by position 5. The memo has no fixed width and gives an
        // empty string.
        EXPECT_EQ(t->read("C"), FieldValue("      "));
        EXPECT_EQ(t->read("N"), FieldValue(0.0));
        EXPECT_EQ(t->read("L"), FieldValue(false));
        EXPECT_EQ(t->read("M"), FieldValue(""));
        EXPECT_EQ(t->readText(5), "        ");
    }
}

// append moves to the new record at once and counts it before any commit. Nothing of the record
// that was current before, such as its true flag or its memo, may show through in the new one.
TEST_F(TableTest, AppendGivesABlankCurrentRecord) {
    auto t = makeRowTable(dir.file("ROWS.DBF"), {{1, "a", true, "x"}});
    t->append();
    EXPECT_EQ(t->recordNumber(), 2u);
    EXPECT_EQ(t->recordCount(), 2u);
    EXPECT_EQ(readRow(*t), (Row{0, "", false, ""}));
    EXPECT_FALSE(t->isDeleted());
}

// Covers three kinds of change: an append followed by commit, an append with no commit, and a memo
// rewritten in an earlier record after the last commit. The last two reach the file when the scope
// ends and the table is closed.
TEST_F(TableTest, CommittedAndClosedChangesSurviveReopening) {
    {
        auto t = makeRowTable(dir.file("ROWS.DBF"), {{1, "one", true, "first memo"}});
        appendRow(*t, {2, "two", false, "second memo"});
        t->commit();
        appendRow(*t, {3, "three", true, "third memo"}); // written by close
        t->goTo(1);
        t->write("FCM", "first memo, rewritten");
    }
    auto t = Table::open(dir.file("ROWS.DBF"));
    EXPECT_EQ(allRows(*t), (std::vector<Row>{{1, "one", true, "first memo, rewritten"},
                                             {2, "two", false, "second memo"},
                                             {3, "three", true, "third memo"}}));
    t->close();
    EXPECT_TRUE(verifyTable(dir.file("ROWS.DBF")).empty())
        << problemsText(verifyTable(dir.file("ROWS.DBF")));
}

// A rewritten memo is added behind the existing ones rather than put over the old text, so the
// earlier text stays in the file until something such as zap cuts it.
TEST_F(TableTest, RewrittenMemoGoesToNewBlocksAtTheEnd) {
    auto t = makeRowTable(dir.file("ROWS.DBF"), {{1, "a", false, "old text"}});
    t->close();
    // Taken after close, when everything pending is in the file; a copy taken earlier might lack
    // the first memo and make the comparison pointless.
    const auto before = fileBytes(dir.file("ROWS.DBT"));
    t = Table::open(dir.file("ROWS.DBF"));
    t->write("FCM", "new text");
    t->commit();
    const auto after = fileBytes(dir.file("ROWS.DBT"));
    ASSERT_GT(after.size(), before.size());
    // The first 4 bytes are left out because they hold the number of the next free block, which
    // has to change. Everything behind them in the old file must be the same.
    EXPECT_TRUE(std::equal(before.begin() + 4, before.end(), after.begin() + 4))
        << "blocks already written stay as they were";
    // Byte 0 is the low byte of that number. "new text" fits in one block, so it grows by exactly
    // 1.
    EXPECT_EQ(after[0], before[0] + 1) << "next free block moves on";
    EXPECT_EQ(t->readText("FCM"), "new text");
}

// Deleting sets a mark that isDeleted reports; the record can still be reached and read. pack
// drops the marked records and moves the others up in their order, so records 2 and 4 become 1 and
// 2 with their memos still attached.
TEST_F(TableTest, DeleteMarksAndPackRemoves) {
    auto t = makeRowTable(
        dir.file("ROWS.DBF"),
        {{1, "a", false, "m1"}, {2, "b", true, "m2"}, {3, "c", false, "m3"}, {4, "d", true, "m4"}});
    for (std::uint32_t n : {1u, 3u}) {
        t->goTo(n);
        t->deleteRecord();
        EXPECT_TRUE(t->isDeleted());
    }
    t->goTo(1);
    EXPECT_EQ(readRow(*t).name, "a") << "deleted records are not hidden";
    t->pack();
    EXPECT_EQ(t->recordCount(), 2u);
    EXPECT_EQ(allRows(*t), (std::vector<Row>{{2, "b", true, "m2"}, {4, "d", true, "m4"}}));
    t->close();
    t = Table::open(dir.file("ROWS.DBF"));
    EXPECT_EQ(allRows(*t), (std::vector<Row>{{2, "b", true, "m2"}, {4, "d", true, "m4"}}));
    // Expected size: the header length, held low byte first in bytes 8 and 9, plus two records of
    // 28 bytes, plus 1 byte for the end mark. A longer file would mean that pack left old records
    // behind.
    EXPECT_EQ(std::filesystem::file_size(dir.file("ROWS.DBF")),
              fileBytes(dir.file("ROWS.DBF"))[8] + fileBytes(dir.file("ROWS.DBF"))[9] * 256u +
                  2u * 28u + 1u);
}

TEST_F(TableTest, ZapRemovesEveryRecordAndCutsTheMemoFile) {
    auto t = makeRowTable(dir.file("ROWS.DBF"), {{1, "a", false, "m1"}, {2, "b", true, "m2"}});
    // Left uncommitted on purpose: zap has to drop pending records as well, or a later commit or
    // close would bring this one back.
    appendRow(*t, {3, "uncommitted", false, "m3"});
    t->zap();
    EXPECT_EQ(t->recordCount(), 0u);
    EXPECT_TRUE(t->eof());
    t->close();
    // An emptied memo file is its 512-byte header block alone, and the next free block in byte 0
    // is 1, the first block behind the header.
    const auto memo = fileBytes(dir.file("ROWS.DBT"));
    ASSERT_EQ(memo.size(), 512u);
    EXPECT_EQ(memo[0], 1);
    t = Table::open(dir.file("ROWS.DBF"));
    EXPECT_EQ(t->recordCount(), 0u);
    // The zapped table must still take records and memos, and the verification at the end checks
    // that the new memo references fit the shortened memo file.
    appendRow(*t, {5, "e", true, "after zap"});
    t->commit();
    EXPECT_EQ(allRows(*t), (std::vector<Row>{{5, "e", true, "after zap"}}));
    t->close();
    EXPECT_TRUE(verifyTable(dir.file("ROWS.DBF")).empty());
}

// Memos are read from the memo file a piece at a time, and a scan in record order reads ahead;
// what it holds must always be what the file holds: memos of every length, in any order, and
// memos written after a zap into the blocks that were there before it.
TEST_F(TableTest, MemosReadInAnyOrderAreTheTextsStored) {
    std::vector<Row> rows;
    // Many of these lengths sit next to the end of a 512-byte block (510, 511, 512, 1022, 1023),
    // where an end is easily missed by one. Others, such as 70000 and 131072, span many blocks.
    const std::vector<std::size_t> lengths = {1,   509,  510,   511, 512, 1022,   1023, 3000,
                                              700, 2045, 70000, 10,  200, 131072, 5,    66000};
    for (std::size_t i = 0; i < 120; ++i) {
        // Each further pass through the 16 lengths adds one byte: row 1 has 509, row 17 has 509 +
        // 1 = 510, and row 119 has 3000 + 7 = 3007. The fill letter changes with the row, so a
        // memo taken from a neighbour is noticed.
        const std::size_t length = lengths[i % lengths.size()] + i / lengths.size();
        rows.push_back({static_cast<int>(i), "r" + std::to_string(i), i % 2 == 0,
                        std::string(length, static_cast<char>('a' + i % 26))});
    }
    makeRowTable(dir.file("ROWS.DBF"), rows)->close();
    auto t = Table::open(dir.file("ROWS.DBF"));
    EXPECT_EQ(allRows(*t), rows);
    // Goes backwards in steps of three (120, 117, ... 3), against the direction reading ahead
    // favours. The counter is unsigned, so the break at 3 or below keeps a step from 1 or 2 from
    // wrapping round to a huge number if the number of rows is changed.
    for (std::uint32_t n = t->recordCount(); n >= 1; n -= 3) {
        t->goTo(n);
        ASSERT_EQ(t->readText("FCM"), rows[n - 1].memo) << "record " << n;
        if (n <= 3)
            break;
    }
    // After a zap the new memos take the blocks from 1 on again, where the first records'
    // memos were read last.
    EXPECT_EQ(allRows(*t), rows);
    // Makes the first record's memo the last one read, so the blocks most likely to be still held
    // in memory are those the new memos will overwrite after the zap.
    t->goTo(1);
    EXPECT_EQ(t->readText("FCM"), rows[0].memo);
    t->zap();
    std::vector<Row> after;
    after.reserve(40);
    // Memos from 300 to 300 + 97 * 39 = 4083 bytes, in capital letters. The old ones were in small
    // letters, so leftover text shows at once.
    for (int i = 0; i < 40; ++i)
        after.push_back(
            {i, "z", false, std::string(300 + 97 * i, static_cast<char>('A' + i % 26))});
    for (const Row& r : after)
        appendRow(*t, r);
    // The same rows are compared at three stages: while changes are pending, after the commit and
    // from a reopened file. A stale piece kept from before the zap could show in the first two and
    // be gone in the third.
    EXPECT_EQ(allRows(*t), after) << "before the commit";
    t->commit();
    EXPECT_EQ(allRows(*t), after) << "after the commit";
    t->close();
    t = Table::open(dir.file("ROWS.DBF"));
    EXPECT_EQ(allRows(*t), after);
}

// Needs a file system that tells upper from lower case; elsewhere both spellings name one file and
// the last check could not hold.
TEST_F(TableTest, MemoFileIsFoundWithoutRegardToCase) {
    makeRowTable(dir.file("Lower.dbf"), {{1, "a", false, "memo text"}});
    ASSERT_TRUE(std::filesystem::exists(dir.file("Lower.dbt")))
        << "a new memo file takes the table's case";
    makeRowTable(dir.file("UPPER.DBF"), {{1, "a", false, "memo text"}});
    ASSERT_TRUE(std::filesystem::exists(dir.file("UPPER.DBT")));
    // Leaves an upper-case table beside a lower-case memo file, as copying between systems can do.
    std::filesystem::rename(dir.file("UPPER.DBT"), dir.file("UPPER.dbt"));
    auto t = Table::open(dir.file("UPPER.DBF"));
    EXPECT_EQ(t->readText("FCM"), "memo text");
    t->write("FCM", "more");
    t->commit();
    // The commit must have gone to the memo file that was found. A second file under the
    // upper-case name would split the memos between the two.
    EXPECT_FALSE(std::filesystem::exists(dir.file("UPPER.DBT")));
}

// The extension does not decide what a file is: a table whose full name ends in .NTX or .DBT is
// created, opened and identified as a table.
TEST_F(TableTest, TablesNamedLikeMemoOrIndexFilesOpenByFullName) {
    const std::vector<FieldSpec> fields = {{"BOOK_URL", FieldType::Character, 256},
                                           {"WHEN", FieldType::Character, 10}};
    for (const char* name : {"QUIST.NTX", "QUIST.DBT", "DRUME.DBT"}) {
        SCOPED_TRACE(name);
        {
            auto t = Table::create(dir.file(name), fields);
            t->append();
            t->write("BOOK_URL", std::string("a page | http://127.0.0.1/") + name);
            t->commit();
        }
        auto t = Table::open(dir.file(name));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->readText("BOOK_URL").substr(0, 7), "a page ");
        EXPECT_EQ(t->readText("BOOK_URL").size(), 256u);
        // Lets go of the file before identifyFile looks at it. The name would suggest an index or
        // a memo file, so the answer Table has to come from the content.
        t.reset();
        EXPECT_EQ(identifyFile(dir.file(name)), FileKind::Table);
    }
    // Installed only now, so an unexpected error in the loop above would have met the default hook
    // and thrown. From here on, refused opens and creates return null and are recorded.
    RecordingHook hook;
    EXPECT_EQ(Table::create(dir.file("MORVEL.DBT"), rowFields()), nullptr)
        << "a table X.DBT cannot have memo fields: the memo file would be itself";
    ASSERT_EQ(hook.errors.size(), 1u);
    EXPECT_EQ(hook.errors[0].kind, TableError::Kind::Usage);
    // One made elsewhere is refused when opened, and nothing is written to it.
    makeRowTable(dir.file("OTHER.DBF"), {{1, "a", false, "memo"}});
    // Renaming gets round the refusal in create: the result is a table with a memo field whose
    // memo file name is its own.
    std::filesystem::rename(dir.file("OTHER.DBF"), dir.file("SELF.DBT"));
    const auto before = fileBytes(dir.file("SELF.DBT"));
    EXPECT_EQ(Table::open(dir.file("SELF.DBT")), nullptr);
    ASSERT_EQ(hook.errors.size(), 2u);
    EXPECT_EQ(hook.errors[1].kind, TableError::Kind::Damaged);
    EXPECT_NE(hook.errors[1].message.find("would be the table itself"), std::string::npos);
    EXPECT_EQ(fileBytes(dir.file("SELF.DBT")), before);
}

TEST_F(TableTest, MissingFilesAreReported) {
    RecordingHook hook;
    EXPECT_EQ(Table::open(dir.file("NONE.DBF")), nullptr);
    makeRowTable(dir.file("ROWS.DBF"), {{1, "a", false, "m"}});
    // A missing memo file is reported when the table is opened, under the memo file's own name,
    // and not later when some memo is first read.
    std::filesystem::remove(dir.file("ROWS.DBT"));
    EXPECT_EQ(Table::open(dir.file("ROWS.DBF")), nullptr);
    ASSERT_EQ(hook.errors.size(), 2u);
    EXPECT_EQ(hook.errors[0].kind, TableError::Kind::NotFound);
    EXPECT_NE(hook.errors[0].message.find("NONE.DBF"), std::string::npos);
    EXPECT_EQ(hook.errors[1].kind, TableError::Kind::NotFound);
    EXPECT_NE(hook.errors[1].message.find("ROWS.DBT"), std::string::npos);
}

TEST_F(TableTest, SecondOpenerGetsInUseAndTheFileIsUntouched) {
    auto t = makeRowTable(dir.file("ROWS.DBF"), {{1, "a", false, "m"}});
    // The bytes to compare with at the end. create is among the refused calls, and it must notice
    // the holder before it empties or rewrites anything.
    const auto before = fileBytes(dir.file("ROWS.DBF"));
    {
        RecordingHook hook;
        EXPECT_EQ(Table::open(dir.file("ROWS.DBF")), nullptr);
        EXPECT_EQ(Table::create(dir.file("ROWS.DBF"), rowFields()), nullptr);
        ASSERT_EQ(hook.errors.size(), 2u);
        for (const TableError& e : hook.errors) {
            EXPECT_EQ(e.kind, TableError::Kind::InUse);
            EXPECT_EQ(e.message, dir.file("ROWS.DBF") + " is in use by another program");
            EXPECT_TRUE(e.canRetry);
        }
    }
    // Another process.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code: 0 for the expected refusal, 3 if the hook was not
    // called, 4 for an error of another kind, and 5 if the table opened after all.
    if (child == 0) {
        int code = 3;
        setErrorHook([&](const TableError& e) {
            code = e.kind == TableError::Kind::InUse ? 0 : 4;
            return ErrorAnswer::Ignore;
        });
        auto other = Table::open(dir.file("ROWS.DBF"));
        // _exit ends the child without running destructors or exit handlers. A normal return would
        // close the parent's inherited table and clean up the test directory while the parent
        // still uses both.
        _exit(other ? 5 : code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // WEXITSTATUS has a meaning only after a normal exit, so a child ended by a signal is ruled
    // out first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(fileBytes(dir.file("ROWS.DBF")), before);
    t->close();
    EXPECT_NE(Table::open(dir.file("ROWS.DBF")), nullptr) << "free again once closed";
}

// A file opened only to be read shares it with other readers, not with a writer, either way
// round, and takes no write.
TEST_F(TableTest, ReadersShareAFileAndAWriterHasItAlone) {
    makeRowTable(dir.file("ROWS.DBF"), {{1, "a", false, "m"}});
    const auto before = fileBytes(dir.file("ROWS.DBF"));
    FileIO& io = *defaultFileIO();
    FileIO::OpenResult result;
    std::string why;
    auto reader = io.openToRead(dir.file("ROWS.DBF"), result, why);
    ASSERT_NE(reader, nullptr) << why;
    // This second reader is a temporary and is closed again within the statement; the refusal on
    // the next line is thus due to the first reader alone.
    EXPECT_NE(io.openToRead(dir.file("ROWS.DBF"), result, why), nullptr) << "a second reader";
    EXPECT_EQ(io.open(dir.file("ROWS.DBF"), false, result, why), nullptr);
    EXPECT_EQ(result, FileIO::OpenResult::InUse);
    EXPECT_FALSE(reader->write(0, "x", 1));
    EXPECT_FALSE(reader->truncate(0));
    // The writer can open the file only once no reader is left.
    reader.reset();

    auto writer = io.open(dir.file("ROWS.DBF"), false, result, why);
    ASSERT_NE(writer, nullptr) << why;
    EXPECT_EQ(io.openToRead(dir.file("ROWS.DBF"), result, why), nullptr);
    EXPECT_EQ(result, FileIO::OpenResult::InUse);
    writer.reset();
    EXPECT_EQ(fileBytes(dir.file("ROWS.DBF")), before);
}

TEST_F(TableTest, RetryRunsTheOperationAgain) {
    auto first = makeRowTable(dir.file("ROWS.DBF"), {{1, "a", false, ""}});
    int calls = 0;
    // The hook frees the file itself and then answers Retry, so the second attempt meets a free
    // file. Exactly one call proves that the open was run again and did not fail twice.
    setErrorHook([&](const TableError& e) {
        ++calls;
        EXPECT_EQ(e.kind, TableError::Kind::InUse);
        first->close(); // the other holder lets go, as a user would before pressing Retry
        return ErrorAnswer::Retry;
    });
    auto second = Table::open(dir.file("ROWS.DBF"));
    // The hook refers to locals of this test, so it is removed before they go out of scope and
    // before anything else can report an error.
    setErrorHook({});
    EXPECT_EQ(calls, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->readText("NAME"), "a           ");
}

TEST_F(TableTest, RetryAfterAFailedWriteCommitsTheChange) {
    makeRowTable(dir.file("ROWS.DBF"), {{1, "a", false, "m"}});
    auto io = std::make_shared<FaultyFileIO>();
    // Only this table works through the fault-injecting file layer; the check at the end reopens
    // the file through the default one.
    auto t = Table::open(dir.file("ROWS.DBF"), io);
    // The new row and its memo are still pending here, so the commit below has both memo and table
    // data to write.
    appendRow(*t, {2, "b", true, "second"});
    std::vector<TableError> seen;
    setErrorHook([&](const TableError& e) {
        seen.push_back(e);
        return ErrorAnswer::Retry;
    });
    // Armed after the append, so that file calls made while opening the table and adding the row
    // do not use up the count.
    io->arm(2); // the commit's second file call: the table's records
    t->commit();
    setErrorHook({});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, TableError::Kind::Io);
    EXPECT_TRUE(seen[0].canRetry);
    EXPECT_EQ(seen[0].operation, "commit");
    // "ROWS.D" matches the table as well as its memo file, so the check does not depend on which
    // of the two the message names.
    EXPECT_NE(seen[0].message.find("ROWS.D"), std::string::npos) << seen[0].message;
    t->close();
    // The appended row must be there once and complete: the repeated commit may neither lose it
    // nor add it twice.
    t = Table::open(dir.file("ROWS.DBF"));
    EXPECT_EQ(allRows(*t), (std::vector<Row>{{1, "a", false, "m"}, {2, "b", true, "second"}}));
}

// --- the index -------------------------------------------------------------------------------

// Verifies the index against its table; the table is closed for it and opened again after.
std::string indexProblems(std::unique_ptr<Table>& t, const std::string& index) {
    // Path and index state are noted before the close. The caller's pointer is then given a new
    // table, so references to the old object are no longer valid and the current record is no
    // longer the one the caller had.
    const std::string path = t->path();
    const bool attached = t->hasIndex();
    t->close();
    std::string problems = problemsText(verifyIndex(index, path));
    t = Table::open(path);
    // A table that had no index is left without one, so the order of a later scan is the same as
    // before the check.
    if (attached)
        t->attachIndex(index);
    return problems;
}

// Scans from goTop, so the numbers come in index order when an index is attached and in record
// order otherwise. The table is left at end of file.
std::vector<int> numbersInOrder(Table& t) {
    std::vector<int> out;
    for (t.goTop(); !t.eof(); t.skip())
        out.push_back(static_cast<int>(t.readNumber("ANN_NO")));
    return out;
}

TEST_F(TableTest, IndexOrdersNavigationAndSeeks) {
    // Keys by record are 1: 30, 2: 10, 3: 20, 4: 10. Index order is therefore records 2, 4, 3, 1,
    // which the checks below follow step by step.
    auto t = makeRowTable(
        dir.file("ROWS.DBF"),
        {{30, "c", false, ""}, {10, "a", false, ""}, {20, "b", false, ""}, {10, "a2", false, ""}});
    t->createIndex(dir.file("ROWS.NTX"), "ann_no");
    EXPECT_TRUE(t->hasIndex());
    EXPECT_EQ(numbersInOrder(*t), (std::vector<int>{10, 10, 20, 30}));
    ASSERT_TRUE(t->seek(10));
    EXPECT_EQ(t->recordNumber(), 2u) << "the first of equal keys is the lowest record number";
    t->skip();
    EXPECT_EQ(t->recordNumber(), 4u);
    t->skip();
    EXPECT_EQ(t->recordNumber(), 3u);
    ASSERT_TRUE(t->seek(30));
    t->skip();
    EXPECT_TRUE(t->eof());
    // seek wants an exact match: 15 lies between two keys and 31 behind the last, and neither
    // settles for the nearest record.
    EXPECT_FALSE(t->seek(15));
    EXPECT_FALSE(t->seek(31));
    // goTo moves by record number, yet the index has to take up its place there: after record 3
    // (key 20) comes record 1 (key 30), not record 4.
    t->goTo(3);
    t->skip();
    EXPECT_EQ(t->recordNumber(), 1u) << "skip after go to continues in index order";
}

TEST_F(TableTest, AppendAndKeyWritesKeepTheIndexInStep) {
    auto t = makeRowTable(dir.file("ROWS.DBF"), {{5, "e", false, ""}, {1, "a", false, ""}});
    t->createIndex(dir.file("ROWS.NTX"), "ANN_NO");
    // An appended record starts out blank and gets its key by a write, so the index has to hold it
    // under the final key, 3.
    appendRow(*t, {3, "c", false, ""});
    EXPECT_TRUE(t->seek(3));
    EXPECT_EQ(t->recordNumber(), 3u);
    t->seek(5);
    // Changing the key of the current record has to take the old entry out and put a new one in: 5
    // is no longer found, and 0 now comes first.
    t->write("ANN_NO", 0);
    EXPECT_FALSE(t->seek(5));
    EXPECT_TRUE(t->seek(0));
    EXPECT_EQ(numbersInOrder(*t), (std::vector<int>{0, 1, 3}));
    t->close();
    EXPECT_TRUE(verifyIndex(dir.file("ROWS.NTX"), dir.file("ROWS.DBF")).empty())
        << problemsText(verifyIndex(dir.file("ROWS.NTX"), dir.file("ROWS.DBF")));
    t = Table::open(dir.file("ROWS.DBF"));
    // The bare name is enough: the index is looked for beside the table, without regard to case,
    // and the extension is added.
    t->attachIndex("rows");
    EXPECT_EQ(numbersInOrder(*t), (std::vector<int>{0, 1, 3}));
    EXPECT_TRUE(t->seek(3));
    EXPECT_EQ(readRow(*t).name, "c");
}

TEST_F(TableTest, PackAndZapRebuildTheAttachedIndex) {
    auto t = makeRowTable(dir.file("ROWS.DBF"),
                          {{5, "e", false, ""}, {1, "a", false, ""}, {3, "c", false, ""}});
    t->createIndex(dir.file("ROWS.NTX"), "ANN_NO");
    t->seek(1);
    t->deleteRecord();
    // Record 2 (key 1) goes, so the record with key 3 moves from number 3 to 2. The old index
    // entries would now point at wrong records, which is why pack has to rebuild the index.
    t->pack();
    EXPECT_EQ(numbersInOrder(*t), (std::vector<int>{3, 5}));
    ASSERT_TRUE(t->seek(3));
    EXPECT_EQ(t->recordNumber(), 2u);
    EXPECT_EQ(indexProblems(t, dir.file("ROWS.NTX")), "");
    t->zap();
    // After a zap the index has to be empty too; an entry left over would lead seek to a record
    // that no longer exists.
    EXPECT_FALSE(t->seek(3));
    EXPECT_EQ(indexProblems(t, dir.file("ROWS.NTX")), "");
}

TEST_F(TableTest, AttachFindsTheIndexByBaseNameInAnyCase) {
    auto t = makeRowTable(dir.file("Morvel.DBF"), {{2, "b", false, ""}, {1, "a", false, ""}});
    t->createIndex(dir.file("MORVEL.NTX"), "ANN_NO");
    t->close();
    // Spellings that differ from the file name in case or in having an extension all have to lead
    // to MORVEL.NTX.
    for (const char* base : {"Morvel", "MORVEL", "morvel.ntx"}) {
        SCOPED_TRACE(base);
        t = Table::open(dir.file("Morvel.DBF"));
        t->attachIndex(base);
        EXPECT_EQ(numbersInOrder(*t), (std::vector<int>{1, 2}));
        t->close();
    }
    RecordingHook hook;
    t = Table::open(dir.file("Morvel.DBF"));
    // A failed attach leaves the table open and without an index; the error tells that the file
    // was not found.
    t->attachIndex("OTHER");
    ASSERT_EQ(hook.errors.size(), 1u);
    EXPECT_EQ(hook.errors[0].kind, TableError::Kind::NotFound);
    EXPECT_FALSE(t->hasIndex());
}

TEST_F(TableTest, AnIndexOutOfStepIsFollowedAtOnceAndWrittenOnlyByTheRepair) {
    auto t = makeRowTable(dir.file("ROWS.DBF"), {{2, "b", false, ""}, {1, "a", false, ""}});
    t->createIndex(dir.file("ROWS.NTX"), "ANN_NO");
    t->close();
    // Copies of the files' bytes show later exactly who wrote: attaching must change nothing, the
    // repair must change the index, and the table must stay the same throughout.
    const auto staleIndex = fileBytes(dir.file("ROWS.NTX"));
    t = Table::open(dir.file("ROWS.DBF"));
    // Reopening did not attach the index by itself, so this key goes into the table alone and
    // ROWS.NTX still knows just two records.
    appendRow(*t, {0, "z", false, ""}); // a change made without the index
    t->close();
    const auto tableBytes = fileBytes(dir.file("ROWS.DBF"));
    t = Table::open(dir.file("ROWS.DBF"));
    t->attachIndex("ROWS");
    // The scan already gives the new key in its place, although the file on disk lacks it; the
    // difference is reported as a finding instead of being mended unasked.
    EXPECT_EQ(numbersInOrder(*t), (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(t->findings().size(), 1u);
    EXPECT_EQ(t->findings()[0].kind, Finding::Kind::IndexOutOfStep);
    EXPECT_EQ(t->findings()[0].file, dir.file("ROWS.NTX"));
    EXPECT_EQ(fileBytes(dir.file("ROWS.NTX")), staleIndex) << "attaching writes nothing";

    // repair takes one finding, returns a sentence that names the file, and removes the finding
    // from the list.
    const std::string done = t->repair(t->findings()[0]);
    EXPECT_NE(done.find("ROWS.NTX"), std::string::npos) << done;
    EXPECT_TRUE(t->findings().empty());
    EXPECT_NE(fileBytes(dir.file("ROWS.NTX")), staleIndex);
    EXPECT_EQ(indexProblems(t, dir.file("ROWS.NTX")), "");
    EXPECT_EQ(numbersInOrder(*t), (std::vector<int>{0, 1, 2}));
    t->close();
    EXPECT_EQ(fileBytes(dir.file("ROWS.DBF")), tableBytes);
}

// A table of `rows` records of 256 bytes, KEY n in record n (n from 1), TEXT naming it.
std::unique_ptr<Table> makeWideTable(const std::string& path, std::uint32_t rows) {
    // A record is 1 byte for the delete mark, 5 for KEY and 250 for TEXT, 256 in all, which makes
    // record offsets easy to work out when a test edits the bytes.
    auto t =
        Table::create(path, {{"KEY", FieldType::Numeric, 5}, {"TEXT", FieldType::Character, 250}});
    for (std::uint32_t n = 1; n <= rows; ++n) {
        t->append();
        t->write("KEY", static_cast<double>(n));
        t->write("TEXT", "row " + std::to_string(n));
    }
    t->commit();
    return t;
}

// Counts for the whole process, so a single value says little; callers take one before the work
// and compare the difference.
std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

// A table that is opened and counted (the histories at start-up), or read in record order to
// the end, keeps its records on disk; what opening and attaching check in them is still checked
// over every record, and the records read, written and appended later are those of the file.
TEST_F(TableTest, ALargeTableKeepsItsRecordsOnDiskUntilTheyAreChangedOrSoughtIn) {
    constexpr std::uint32_t kRows = 8000; // 2 MB: several read windows
    constexpr double kAppended = kRows + 1;
    // The table, still open when the index is made, is a temporary; it is closed at the end of
    // this statement, before the first measurement.
    makeWideTable(dir.file("WIDE.DBF"), kRows)->createIndex(dir.file("WIDE.NTX"), "KEY");
    const std::uintmax_t fileSize = std::filesystem::file_size(dir.file("WIDE.DBF"));
    {
        const std::size_t before = heapInUse();
        auto t = Table::open(dir.file("WIDE.DBF"));
        t->attachIndex("WIDE");
        EXPECT_EQ(t->recordCount(), kRows);
        EXPECT_TRUE(t->findings().empty());
        // The records take about 2 MB, so the limit is about half a megabyte. Keeping them all in
        // memory would go well over it.
        EXPECT_LT(heapInUse() - before, fileSize / 4) << "opened and counted, not read in";
        // A read in record order to the end (the index leaves it, as KEY n is in record n).
        std::uint32_t n = 0;
        // One flag gathers the result of 8000 records. The blank at the end of the compared text
        // matters: without it "row 1" would also match "row 10". Once the flag is false, n is no
        // longer raised, so the count check below fails as well.
        bool inOrder = true;
        for (t->goTop(); !t->eof(); t->skip())
            inOrder = inOrder && t->recordNumber() == ++n &&
                      t->readText("TEXT").substr(0, 4 + std::to_string(n).size() + 1) ==
                          "row " + std::to_string(n) + " ";
        EXPECT_TRUE(inOrder);
        EXPECT_EQ(n, kRows);
        EXPECT_LT(heapInUse() - before, fileSize / 4) << "read to the end, not kept";
        ASSERT_TRUE(t->seek(2999));
        EXPECT_EQ(t->readText("TEXT").substr(0, 9), "row 2999 ");
        // Changes a record in the middle and adds one at the end, after the table was scanned
        // without being kept, so that both have to be merged correctly with records still on disk.
        t->goTo(1500);
        t->write("TEXT", "changed");
        t->append();
        t->write("KEY", kAppended);
        t->commit();
    }
    EXPECT_TRUE(verifyTable(dir.file("WIDE.DBF")).empty());
    auto t = Table::open(dir.file("WIDE.DBF"));
    t->attachIndex("WIDE");
    EXPECT_TRUE(t->findings().empty());
    ASSERT_EQ(t->recordCount(), kRows + 1);
    t->goTo(1500);
    EXPECT_EQ(t->readText("TEXT").substr(0, 8), "changed ");
    ASSERT_TRUE(t->seek(kAppended));
    EXPECT_EQ(t->recordNumber(), kRows + 1);
    t->close();

    // An append cut short between its record count and its end mark: the first new record
    // still begins with the end mark, far past the first read window.
    std::vector<unsigned char> bytes = fileBytes(dir.file("WIDE.DBF"));
    // Bytes 8 and 9 of the header give its length, low byte first; the records start right behind
    // it.
    const std::size_t headerLength = bytes[8] | (bytes[9] << 8);
    // Overwrites the first byte of record 8001, its delete mark, with the end mark 0x1A, while the
    // header goes on counting 8001 records.
    bytes[headerLength + static_cast<std::size_t>(kRows) * 256] = 0x1A;
    writeBytes(dir.file("WIDE.DBF"), bytes);
    t = Table::open(dir.file("WIDE.DBF"));
    // The end mark wins over the header's count: the table goes by 8000 records, and the bytes
    // behind them are reported, not taken as data.
    EXPECT_EQ(t->recordCount(), kRows);
    ASSERT_EQ(t->findings().size(), 2u);
    EXPECT_EQ(t->findings()[0].kind, Finding::Kind::InterruptedCommit);
    EXPECT_EQ(t->findings()[1].kind, Finding::Kind::UnfinishedAppend); // the record past the count
    // The index names a record the table no longer counts: out of step, found over the keys of
    // every record.
    t->attachIndex("WIDE");
    ASSERT_EQ(t->findings().size(), 3u);
    EXPECT_EQ(t->findings()[2].kind, Finding::Kind::IndexOutOfStep);
    // The index file still has the key 8001, but a seek must not lead to a record outside the
    // count. Keys that remain, such as 2000, are found as before.
    EXPECT_FALSE(t->seek(kAppended));
    ASSERT_TRUE(t->seek(2000));
    EXPECT_EQ(t->readText("TEXT").substr(0, 9), "row 2000 ");
}

TEST_F(TableTest, RebuildIndexRestoresADeletedKeyOrder) {
    auto t = makeRowTable(dir.file("ROWS.DBF"), {{9, "i", false, ""}, {4, "d", false, ""}});
    t->createIndex(dir.file("ROWS.NTX"), "ANN_NO");
    const auto sizeBefore = std::filesystem::file_size(dir.file("ROWS.NTX"));
    // Several rebuilds in a row, because a rebuild that merely added new pages behind the old ones
    // would show its growth here.
    for (int i = 0; i < 3; ++i)
        t->rebuildIndex();
    EXPECT_LE(std::filesystem::file_size(dir.file("ROWS.NTX")), 2 * sizeBefore)
        << "rebuilding again and again does not grow the file";
    EXPECT_EQ(numbersInOrder(*t), (std::vector<int>{4, 9}));
    EXPECT_EQ(indexProblems(t, dir.file("ROWS.NTX")), "");
}

TEST_F(TableTest, NegativeAndDecimalKeysSortNumerically) {
    auto t = Table::create(dir.file("K.DBF"), {{"K", FieldType::Numeric, 7, 2}});
    // Signs and decimals chosen so that comparing the keys as plain text would give a wrong order,
    // -10 against -2.25 for instance. The fractions are exact in binary, so the doubles can be
    // compared with ==.
    const std::vector<double> values = {3.5, -2.25, 0, -10, 12.75, -0.5, 1000};
    for (double v : values) {
        t->append();
        t->write("K", v);
    }
    t->createIndex(dir.file("K.NTX"), "K");
    std::vector<double> order;
    for (t->goTop(); !t->eof(); t->skip())
        order.push_back(t->readNumber("K"));
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(order, sorted);
    for (double v : values) {
        EXPECT_TRUE(t->seek(v)) << v;
        EXPECT_EQ(t->readNumber("K"), v);
    }
}

// An index built on numbers stored in any of the forms other programs write (left-aligned,
// with zeros, blank, signed) orders the records by their numbers, equal numbers by record.
TEST_F(TableTest, KeysOfNumbersInEveryStoredFormFollowTheirValues) {
    const std::vector<std::string> forms = {"  42", "42  ", "0042", " 42 ", "    ", "0000", "   0",
                                            "7   ", "+7  ", "  -3", "-3  ", "  +1", "9999", "0   "};
    {
        auto t = Table::create(dir.file("K.DBF"), {{"K", FieldType::Numeric, 4}});
        for (std::size_t i = 0; i < forms.size() * 3; ++i) {
            t->append();
            // Any number would do; this only makes records of the right shape, whose field bytes
            // are replaced below.
            t->write("K", 1);
        }
    }
    // Each form three times, set in the records' bytes (header 32 + 32 + 1, records of 5).
    auto bytes = fileBytes(dir.file("K.DBF"));
    // Record i starts at 65 + 5 * i, and the 1 added passes over its delete mark. For i = 2 the
    // form "0042" goes to bytes 76 to 79.
    for (std::size_t i = 0; i < forms.size() * 3; ++i)
        std::memcpy(bytes.data() + 65 + 5 * i + 1, forms[i % forms.size()].data(), 4);
    writeBytes(dir.file("K.DBF"), bytes);
    auto t = Table::open(dir.file("K.DBF"));
    t->createIndex(dir.file("K.NTX"), "K");
    std::vector<std::pair<double, std::uint32_t>> order;
    for (t->goTop(); !t->eof(); t->skip())
        order.emplace_back(t->readNumber("K"), t->recordNumber());
    ASSERT_EQ(order.size(), forms.size() * 3);
    // Pairs compare by number first and then by record, so this one check covers both the order of
    // the values and the order among equal ones. A blank field counts as 0 and stands with "0000",
    // "   0" and "0   ".
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(order.front().first, -3);
    EXPECT_EQ(order.back().first, 9999);
    EXPECT_EQ(indexProblems(t, dir.file("K.NTX")), "");
    // A seek goes by value: 42 is found although it is stored in four different forms.
    for (double v : {-3.0, 0.0, 1.0, 7.0, 42.0}) {
        ASSERT_TRUE(t->seek(v)) << v;
        EXPECT_EQ(t->readNumber("K"), v);
    }
}

TEST_F(TableTest, AttachRefusesAnIndexOnAnotherField) {
    auto t = makeRowTable(dir.file("ROWS.DBF"), {{1, "a", false, ""}});
    t->close();
    // Supplies two indexes that do not fit ROWS.DBF: one on a field of the same name but another
    // width, and one on a field the table does not have.
    auto other = Table::create(dir.file("OTHER.DBF"),
                               {{"ANN_NO", FieldType::Numeric, 6}, {"X", FieldType::Numeric, 4}});
    other->createIndex(dir.file("WIDE.NTX"), "ANN_NO");
    other->createIndex(dir.file("XKEY.NTX"), "X");
    other->close();
    t = Table::open(dir.file("ROWS.DBF"));
    RecordingHook hook;
    for (const char* base : {"WIDE", "XKEY"}) {
        // Both attaches are tried on the same open table, so the second also shows that a refused
        // index leaves nothing attached.
        hook.errors.clear();
        t->attachIndex(base);
        ASSERT_EQ(hook.errors.size(), 1u) << base;
        EXPECT_EQ(hook.errors[0].kind, TableError::Kind::Damaged);
        EXPECT_NE(hook.errors[0].message.find(base), std::string::npos) << hook.errors[0].message;
        EXPECT_FALSE(t->hasIndex());
    }
}

// --- the start-up repairs --------------------------------------------------------------------

// A table of two rows whose file goes on past its record count with a copy of its last record
// and an end mark, as an append killed before its commit point leaves it. Gives its bytes.
std::vector<unsigned char> tableWithUnfinishedAppend(const std::string& path) {
    makeRowTable(path, {{1, "a", false, ""}, {2, "b", true, ""}})->close();
    std::vector<unsigned char> bytes = fileBytes(path);
    // Bytes 10 and 11 of the header give the record length, low byte first.
    const std::size_t recordLength = bytes[10] | bytes[11] << 8;
    // The last record ends one byte before the end of the file, because the end mark stands behind
    // it.
    const std::vector<unsigned char> last(
        bytes.end() - 1 - static_cast<std::ptrdiff_t>(recordLength), bytes.end() - 1);
    // The old end mark has to go first, or it would stand between the counted records and the
    // copy. The header is not touched: it still says 2 records, while the file now holds 3.
    bytes.pop_back();
    bytes.insert(bytes.end(), last.begin(), last.end());
    bytes.push_back(0x1A);
    writeBytes(path, bytes);
    return bytes;
}

// The plan makes its repairs in the order they were added, whatever the tables' names, and
// tells each one made in that order; a repair that fails ends the run, the repairs after it are
// not made and their files stay as they were.
TEST_F(TableTest, RepairPlanRepairsInTheOrderAddedAndStopsAtAFailure) {
    // Not in alphabetical order, so a plan that sorted its tables by name would be caught.
    const std::vector<std::string> names = {"C.DBF", "A.DBF", "B.DBF"};
    {
        // Declared before the plan, so the tables outlive it; run works on them and clears their
        // findings.
        std::vector<std::unique_ptr<Table>> tables;
        RepairPlan plan;
        for (const std::string& name : names) {
            tableWithUnfinishedAppend(dir.file(name));
            tables.push_back(Table::open(dir.file(name)));
            ASSERT_EQ(tables.back()->findings().size(), 1u) << name;
            plan.addFindings(*tables.back());
        }
        ASSERT_EQ(plan.repairs().size(), 3u);
        std::vector<std::string> told;
        plan.run([&](const std::string& done) { told.push_back(done); });
        ASSERT_EQ(told.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            // rfind with start position 0 can match only at the beginning, so this asks whether
            // the sentence starts with the expected text.
            EXPECT_EQ(told[i].rfind("Rolled back an append that did not finish in " +
                                        dir.file(names[i]) + ":",
                                    0),
                      0u)
                << i << ": " << told[i];
            EXPECT_TRUE(tables[i]->findings().empty()) << names[i];
        }
    }

    // The second of three fails (its file layer refuses the first call of the repair).
    std::vector<std::vector<unsigned char>> bytes;
    bytes.reserve(std::size(names));
    for (const std::string& name : names)
        bytes.push_back(tableWithUnfinishedAppend(dir.file("F" + name)));
    auto failing = std::make_shared<FaultyFileIO>();
    std::vector<std::unique_ptr<Table>> tables;
    RepairPlan plan;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Only the middle table gets the failing file layer, so the first repair can succeed and
        // the third would succeed too if it were wrongly reached.
        tables.push_back(i == 1 ? Table::open(dir.file("F" + names[i]), failing)
                                : Table::open(dir.file("F" + names[i])));
        plan.addFindings(*tables.back());
    }
    // Armed after all tables are open; otherwise the first call made by the opening would fail
    // instead of the repair.
    failing->arm(1);
    // Abort makes the failing repair throw TableAbort out of run, which is what ends the plan
    // early.
    RecordingHook hook(ErrorAnswer::Abort);
    std::vector<std::string> told;
    EXPECT_THROW(plan.run([&](const std::string& done) { told.push_back(done); }), TableAbort);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(dir.file("FC.DBF")), std::string::npos) << told[0];
    ASSERT_EQ(hook.errors.size(), 1u);
    EXPECT_EQ(hook.errors[0].operation, "repair");
    EXPECT_TRUE(tables[0]->findings().empty());
    EXPECT_NE(fileBytes(dir.file("FC.DBF")), bytes[0]) << "the first repair was made";
    // Table 1 failed at its first file call and table 2 was not reached, so both keep their
    // finding and their bytes, and neither has a ".rolled-back" file beside it.
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(tables[i]->findings().size(), 1u) << names[i];
        EXPECT_EQ(fileBytes(dir.file("F" + names[i])), bytes[i]) << names[i];
        EXPECT_FALSE(std::filesystem::exists(dir.file("F" + names[i] + ".rolled-back")))
            << names[i];
    }
}

} // namespace
} // namespace corvanth::table::test
