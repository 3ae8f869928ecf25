// Tests of the pass over every record (table/Scan.h): it reads every field as Table::read does,
// in every state a table is in, over window and memo run boundaries, and reports a damaged or
// failing file as a read does.
#include "TableTestSupport.h"

#include "table/Bytes.h"
#include "table/FaultyFileIO.h"
#include "table/Scan.h"
#include "table/ShortNumbers.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace corvanth::table::test {
namespace {

class ScanTest : public ::testing::Test {
protected:
    TempDir dir;
};

// N fields short and long (with decimals, and of one byte at the end), a run of eleven L fields
// and a lone one, C, D and two memos.
std::vector<FieldSpec> mixedFields() {
    std::vector<FieldSpec> f = {{"NUM", FieldType::Numeric, 5},
                                {"BIG", FieldType::Numeric, 8},
                                {"WIDE", FieldType::Numeric, 12, 2}};
    for (int i = 1; i <= 11; ++i)
        f.push_back({"A" + std::to_string(i), FieldType::Logical, 1});
    f.push_back({"NAME", FieldType::Character, 7});
    f.push_back({"FLAG", FieldType::Logical, 1});
    f.push_back({"DAY", FieldType::Date, 8});
    f.push_back({"MEMO", FieldType::Memo, 10});
    f.push_back({"NOTE", FieldType::Memo, 10});
    f.push_back({"ONE", FieldType::Numeric, 1});
    return f;
}

// Records enough for three windows of records; memos of every length, some longer than a run.
constexpr std::uint32_t kRecords = 9000;

std::string memoFor(std::uint32_t n) {
    if (n % 7 == 0)
        return {};
    std::string text = "memo " + std::to_string(n) + std::string(n % 1300, 'm');
    text[text.size() / 2] = '\x1A'; // a lone end byte belongs to the text
    return text;
}
std::string noteFor(std::uint32_t n) {
    if (n == 4321)
        return std::string(300000, 'L'); // longer than a run of memo blocks
    if (n % 1000 == 17)
        return std::string(70000, 'n');
    return n % 3 ? "note " + std::to_string(n) : std::string();
}

void fillMixed(Table& t) {
    for (std::uint32_t n = 1; n <= kRecords; ++n) {
        t.append();
        t.write("NUM", static_cast<int>(n % 99999));
        t.write("BIG", (n % 11 ? 1 : -1) * static_cast<int>(n * 997 % 10000000));
        t.write("WIDE", static_cast<double>(n) * 10007 / 4);
        t.write("ONE", static_cast<int>(n % 10));
        for (int i = 1; i <= 11; ++i)
            t.write("A" + std::to_string(i), (n + static_cast<std::uint32_t>(i)) % 3 == 0);
        t.write("NAME", "n" + std::to_string(n % 1000));
        t.write("FLAG", n % 2 == 0);
        t.write("DAY", "2026" + std::to_string(1000 + n % 1000).substr(1) + "1");
        t.write("MEMO", memoFor(n));
        t.write("NOTE", noteFor(n));
        if (n % 500 == 0)
            t.deleteRecord();
    }
}

// Bytes the engine never writes but a file may hold: numbers in other forms, logicals in
// every case and unknown ones.
void plantOddBytes(const std::string& path) {
    std::vector<unsigned char> bytes = fileBytes(path);
    const std::size_t fields = mixedFields().size();
    const std::size_t headerLength = 32 + 32 * fields + 1;
    const std::size_t recordLength = 1 + 5 + 8 + 12 + 11 + 7 + 1 + 8 + 10 + 10 + 1;
    const auto put = [&](std::uint32_t n, std::size_t offset, const char* text) {
        std::memcpy(bytes.data() + headerLength + (n - 1) * recordLength + offset, text,
                    std::strlen(text));
    };
    put(2, 1, "  -42");         // NUM: a sign
    put(3, 1, "1 2  ");         // a blank between digits
    put(4, 1, "     ");         // blank
    put(5, 1, "12abc");         // no number
    put(6, 1, " 3.5 ");         // a point and a trailing blank
    put(7, 6, "  -12345");      // BIG: a sign
    put(8, 14, "           1"); // WIDE without its point
    put(9, 26, "tTyYfF? n");    // A1 .. A9
    put(10, 36, "y");           // A11, the last of the run
    put(11, 44, "t");           // FLAG
    writeBytes(path, bytes);
}

// Every field of every record as the scan gives it.
std::vector<std::vector<FieldValue>> scanned(const Table& t, std::vector<bool>* deleted = nullptr) {
    std::vector<std::vector<FieldValue>> records;
    Scan scan(t);
    const int fields = static_cast<int>(t.fields().size());
    while (scan.next()) {
        EXPECT_EQ(scan.recordNumber(), records.size() + 1);
        std::vector<FieldValue>& values = records.emplace_back();
        for (int i = 1; i <= fields; ++i) {
            values.push_back(scan.value(i));
            EXPECT_EQ(scan.number(i), values.back().number());
            EXPECT_EQ(scan.logical(i), values.back().logical());
        }
        // The arrays hold each field of their kind once, in field order, as the accessors.
        std::vector<int> positions;
        for (std::size_t k = 0; k < scan.numbers().size(); ++k) {
            positions.push_back(scan.numberFields().at(k));
            EXPECT_EQ(scan.numbers()[k], scan.number(positions.back()));
            EXPECT_EQ(t.fields()[positions.back() - 1].type, FieldType::Numeric);
        }
        for (std::size_t k = 0; k < scan.logicals().size(); ++k) {
            positions.push_back(scan.logicalFields().at(k));
            EXPECT_EQ(scan.logicals()[k] != 0, scan.logical(positions.back()));
            EXPECT_EQ(t.fields()[positions.back() - 1].type, FieldType::Logical);
        }
        for (std::size_t k = 0; k < scan.texts().size(); ++k) {
            positions.push_back(scan.textFields().at(k));
            EXPECT_EQ(scan.texts()[k], scan.text(positions.back()));
        }
        EXPECT_EQ(scan.numberFields().size(), scan.numbers().size());
        EXPECT_EQ(scan.logicalFields().size(), scan.logicals().size());
        EXPECT_EQ(scan.textFields().size(), scan.texts().size());
        for (const auto* kind : {&scan.numberFields(), &scan.logicalFields(), &scan.textFields()})
            EXPECT_TRUE(std::is_sorted(kind->begin(), kind->end()));
        std::sort(positions.begin(), positions.end());
        std::vector<int> every(static_cast<std::size_t>(fields));
        std::iota(every.begin(), every.end(), 1);
        EXPECT_EQ(positions, every);
        if (deleted)
            deleted->push_back(scan.isDeleted());
    }
    EXPECT_EQ(scan.recordNumber(), 0u);
    return records;
}

// The same through the record pointer, a field at a time.
std::vector<std::vector<FieldValue>> readOneByOne(Table& t, std::vector<bool>* deleted = nullptr) {
    std::vector<std::vector<FieldValue>> records;
    const int fields = static_cast<int>(t.fields().size());
    for (std::uint32_t n = 1; n <= t.recordCount(); ++n) {
        t.goTo(n);
        std::vector<FieldValue>& values = records.emplace_back();
        for (int i = 1; i <= fields; ++i)
            values.push_back(t.read(i));
        if (deleted)
            deleted->push_back(t.isDeleted());
    }
    return records;
}

void expectSame(const std::vector<std::vector<FieldValue>>& got,
                const std::vector<std::vector<FieldValue>>& wanted, const Table& t) {
    ASSERT_EQ(got.size(), wanted.size());
    for (std::size_t n = 0; n < got.size(); ++n)
        for (std::size_t i = 0; i < got[n].size(); ++i)
            if (got[n][i] != wanted[n][i]) {
                ADD_FAILURE() << "record " << n + 1 << ", field " << t.fields()[i].name << ": "
                              << got[n][i].text().substr(0, 40) << " (" << got[n][i].text().size()
                              << " bytes) / " << got[n][i].number() << " instead of "
                              << wanted[n][i].text().substr(0, 40) << " ("
                              << wanted[n][i].text().size() << " bytes) / "
                              << wanted[n][i].number();
                return;
            }
}

TEST_F(ScanTest, EveryFieldReadsAsTableReadGivesItInEveryStateOfTheTable) {
    const std::string path = dir.file("MIXED.DBF");
    {
        auto t = Table::create(path, mixedFields());
        fillMixed(*t);
        t->commit();
        t->createIndex(dir.file("MIXED.NTX"), "NUM");
    }
    plantOddBytes(path);
    struct Case {
        const char* what;
        std::function<void(Table&)> prepare;
    };
    const std::vector<Case> cases = {
        {"records still on disk", [](Table&) {}},
        {"an index attached: record order all the same",
         [](Table& t) {
             t.attachIndex("MIXED");
             t.goTop();
         }},
        {"changes not yet committed, a new memo among them",
         [](Table& t) {
             t.goTo(5000);
             t.write("NAME", "changed");
             t.write("MEMO", "a memo not yet on disk");
             t.append();
             t.write("NOTE", std::string(5000, 'p'));
             t.write("NUM", 77);
         }},
        {"after a commit",
         [](Table& t) {
             t.goTo(9);
             t.write("NOTE", "rewritten");
             t.commit();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = Table::open(path);
        c.prepare(*t);
        const std::uint32_t before = t->recordNumber();
        std::vector<bool> scanDeleted, readDeleted;
        const auto got = scanned(*t, &scanDeleted);
        EXPECT_EQ(t->recordNumber(), before); // the record pointer stays
        const auto wanted = readOneByOne(*t, &readDeleted);
        expectSame(got, wanted, *t);
        EXPECT_EQ(scanDeleted, readDeleted);
    }
    // The planted forms read as numbers and logicals the usual way does.
    auto t = Table::open(path);
    const auto values = scanned(*t);
    EXPECT_EQ(values[1][0], FieldValue(-42.0));
    EXPECT_EQ(values[5][0], FieldValue(3.5));
    EXPECT_EQ(values[6][1], FieldValue(-12345.0));
    EXPECT_EQ(values[7][2], FieldValue(1.0));
    const std::vector<bool> a = {true, true, true, true, false, false, false, false, false};
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(values[8][3 + i].logical(), a[i]) << "A" << i + 1;
    EXPECT_TRUE(values[9][13].logical());
    EXPECT_TRUE(values[10][15].logical());
    EXPECT_EQ(values[4320][18].text().size(), 300000u);
    EXPECT_EQ(values[4320][18].text().find_first_not_of('L'), std::string::npos);
}

// Number fields of every width from one to eight bytes, in pairs of neighbouring fields and
// alone, so that the numbers are read several at a time in every arrangement; each odd form
// planted into each of them in turn, among records in the usual form.
TEST_F(ScanTest, ShortNumbersReadAsTableReadGivesThemWhereverTheyStand) {
    const std::vector<FieldSpec> fields = {
        {"N1", FieldType::Numeric, 1},     {"N2", FieldType::Numeric, 2},
        {"N3", FieldType::Numeric, 3},     {"N4", FieldType::Numeric, 4},
        {"N5", FieldType::Numeric, 5},     {"N6", FieldType::Numeric, 6},
        {"N7", FieldType::Numeric, 7},     {"N8", FieldType::Numeric, 8},
        {"GAP", FieldType::Character, 3},  {"ODD", FieldType::Numeric, 4},
        {"GAP2", FieldType::Character, 2}, {"LONE", FieldType::Numeric, 6},
        {"P1", FieldType::Numeric, 5},     {"P2", FieldType::Numeric, 8},
        {"FLAG", FieldType::Logical, 1},   {"LAST", FieldType::Numeric, 3}};
    const std::vector<std::string> forms = {"-1", "1 2",  "3.5", "ab", "7 ",
                                            "",   "0042", "+5",  "9-", "1e3"};
    std::vector<std::size_t> numeric, offsets;
    std::size_t recordLength = 1;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].type == FieldType::Numeric)
            numeric.push_back(i);
        offsets.push_back(recordLength);
        recordLength += static_cast<std::size_t>(fields[i].length);
    }
    const std::string path = dir.file("SHORT.DBF");
    const std::uint32_t records = static_cast<std::uint32_t>(forms.size() * numeric.size() * 2);
    {
        auto t = Table::create(path, fields);
        std::uint64_t value = 1;
        for (std::uint32_t n = 1; n <= records; ++n) {
            t->append();
            for (const std::size_t i : numeric) {
                value = value * 6364136223846793005ull + 1442695040888963407ull;
                std::uint64_t most = 1;
                for (int d = 0; d < fields[i].length; ++d)
                    most *= 10;
                // The widest number the field holds now and then, else any that fits.
                t->write(fields[i].name,
                         static_cast<double>(n % 5 == 0 ? most - 1 : (value >> 33) % most));
            }
            t->write("GAP", "g" + std::to_string(n % 100));
            t->write("FLAG", n % 2 == 0);
        }
        t->commit();
    }
    // Record 2k + 1 keeps the usual form; record 2k + 2 holds form k % forms in numeric field
    // k / forms, right-aligned, where it fits.
    std::vector<unsigned char> bytes = fileBytes(path);
    const std::size_t headerLength = 32 + 32 * fields.size() + 1;
    for (std::size_t k = 0; k < forms.size() * numeric.size(); ++k) {
        const std::string& form = forms[k % forms.size()];
        const std::size_t field = numeric[k / forms.size()];
        const auto width = static_cast<std::size_t>(fields[field].length);
        if (form.size() > width)
            continue;
        const std::string text = std::string(width - form.size(), ' ') + form;
        std::memcpy(bytes.data() + headerLength + (2 * k + 1) * recordLength + offsets[field],
                    text.data(), width);
    }
    writeBytes(path, bytes);
    auto t = Table::open(path);
    expectSame(scanned(*t), readOneByOne(*t), *t);
}

TEST_F(ScanTest, AtTheEndFieldsReadEmptyAndAPositionOutsideIsAUsageError) {
    auto t = Table::create(dir.file("E.DBF"), {{"C", FieldType::Character, 6},
                                               {"N", FieldType::Numeric, 5, 1},
                                               {"L", FieldType::Logical, 1},
                                               {"M", FieldType::Memo, 10}});
    t->append();
    t->write("C", "full");
    t->write("N", 9.5);
    t->write("L", true);
    t->write("M", "memo");
    t->commit();
    Scan scan(*t);
    ASSERT_TRUE(scan.next());
    EXPECT_EQ(scan.value(1), FieldValue("full  "));
    EXPECT_EQ(scan.value(4), FieldValue("memo"));
    EXPECT_FALSE(scan.next());
    EXPECT_FALSE(scan.next());
    EXPECT_EQ(scan.recordNumber(), 0u);
    EXPECT_EQ(scan.value(1), FieldValue("      "));
    EXPECT_EQ(scan.value(2), FieldValue(0.0));
    EXPECT_EQ(scan.value(3), FieldValue(false));
    EXPECT_EQ(scan.value(4), FieldValue(""));
    RecordingHook hook(ErrorAnswer::Ignore);
    for (const int position : {0, 5}) {
        hook.errors.clear();
        EXPECT_EQ(scan.text(position), "");
        ASSERT_EQ(hook.errors.size(), 1u);
        EXPECT_EQ(hook.errors[0].kind, TableError::Kind::Usage);
        EXPECT_NE(hook.errors[0].message.find("no field at position"), std::string::npos);
    }
}

// A damaged memo is the error a read of it gives; with Ignore its text is empty and the pass
// goes on. So does a read that fails.
TEST_F(ScanTest, DamageAndFailuresGoThroughTheHook) {
    const std::string path = dir.file("D.DBF");
    {
        auto t = Table::create(path, {{"N", FieldType::Numeric, 4}, {"M", FieldType::Memo, 10}});
        for (int n = 1; n <= 3; ++n) {
            t->append();
            t->write("N", n);
            t->write("M", "text " + std::to_string(n));
        }
        t->commit();
    }
    std::vector<unsigned char> bytes = fileBytes(path);
    const std::size_t records = 32 + 2 * 32 + 1;
    std::memcpy(bytes.data() + records + 15 + 5, "  12x", 5); // record 2's memo field
    writeBytes(path, bytes);
    // The memo file ends inside the last memo: no end mark.
    const std::string memoPath = dir.file("D.DBT");
    std::vector<unsigned char> memo = fileBytes(memoPath);
    memo.resize(3 * 512 + 4);
    writeBytes(memoPath, memo);

    std::vector<TableError> fromRead;
    {
        RecordingHook hook(ErrorAnswer::Ignore);
        auto t = Table::open(path);
        for (std::uint32_t n : {2u, 3u}) {
            t->goTo(n);
            EXPECT_EQ(t->read("M"), FieldValue(""));
        }
        fromRead = hook.errors;
    }
    ASSERT_EQ(fromRead.size(), 2u);
    RecordingHook hook(ErrorAnswer::Ignore);
    auto t = Table::open(path);
    ASSERT_NE(t, nullptr);
    Scan scan(*t);
    std::vector<std::string> texts;
    while (scan.next())
        texts.emplace_back(scan.text(2));
    EXPECT_EQ(texts, (std::vector<std::string>{"text 1", "", ""}));
    ASSERT_EQ(hook.errors.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(hook.errors[i].kind, TableError::Kind::Damaged);
        EXPECT_EQ(hook.errors[i].message, fromRead[i].message);
        EXPECT_EQ(hook.errors[i].offset, fromRead[i].offset);
    }

    t->close();
    auto io = std::make_shared<FaultyFileIO>();
    auto failing = Table::open(path, io);
    ASSERT_NE(failing, nullptr);
    hook.errors.clear();
    io->arm(1); // the first read of the memo file (the records came with the header)
    Scan cut(*failing);
    ASSERT_TRUE(cut.next());
    EXPECT_EQ(cut.text(2), "");
    ASSERT_EQ(hook.errors.size(), 1u);
    EXPECT_EQ(hook.errors[0].kind, TableError::Kind::Io);
    EXPECT_EQ(hook.errors[0].operation, "scan");
}

} // namespace
} // namespace corvanth::table::test

namespace corvanth::table::test {
namespace {

// A record layout for the short numbers' reader: fields of the given widths (0 stands for a
// text field of three bytes between them), one after the other from offset 1.
struct Layout {
    const char* name;
    std::vector<std::uint32_t> widths;
};

// Every width at every count of fields read at a time, and what a record holds where the usual
// form is broken: each field's number as parseNumberInRecord reads it, in its slot, and no other
// slot touched. The widths: one, four and eight at a time where the processor has them.
TEST(ShortNumbersTest, EachWidthReadsEveryFieldAsParseNumberInRecordDoes) {
    std::vector<Layout> layouts = {
        {"every width, with texts between", {1, 2, 3, 4, 5, 6, 7, 8, 0, 4, 0, 6, 5, 8, 0, 3}},
        {"a wide field among them", {5, 5, 5, 12, 5, 5, 5, 5, 5, 5, 10, 5, 5, 5, 5, 5, 5, 5}},
    };
    for (std::uint32_t count = 1; count <= 19; ++count) // every count of eights, fours and ones
        layouts.push_back({"fields of five", std::vector<std::uint32_t>(count, 5)});
    const std::vector<std::string> forms = {"-1", "1 2", "3.5", "ab", "7 ", "", "0042", "+5", "9-"};
    std::uint64_t random = 7;
    for (const Layout& layout : layouts) {
        std::vector<ShortNumbers::Field> fields;
        std::uint32_t length = 1, slots = 0;
        for (const std::uint32_t width : layout.widths) {
            if (width == 0) {
                length += 3;
                continue;
            }
            fields.push_back({length, width, slots++});
            length += width;
        }
        // Records: the usual form with widths' widest numbers now and then, then each form in
        // each field in turn. Eight bytes before each that the reader may look at.
        std::vector<std::string> records;
        for (int r = 0; r < 20; ++r) {
            std::string record(length, 'x');
            for (const auto& f : fields) {
                random = random * 6364136223846793005ull + 1442695040888963407ull;
                std::uint64_t most = 1;
                for (std::uint32_t d = 0; d < f.length; ++d)
                    most *= 10;
                const std::string digits =
                    std::to_string(r % 4 == 0 ? most - 1 : (random >> 33) % most);
                record.replace(f.offset, f.length,
                               std::string(f.length - digits.size(), ' ') + digits);
            }
            records.push_back(record);
        }
        for (const auto& f : fields)
            for (const std::string& form : forms)
                if (form.size() <= f.length) {
                    std::string record = records[records.size() % 20];
                    record.replace(f.offset, f.length,
                                   std::string(f.length - form.size(), ' ') + form);
                    records.push_back(record);
                }
        for (const auto width :
             {ShortNumbers::Width::One, ShortNumbers::Width::Four, ShortNumbers::Width::Eight}) {
            ShortNumbers reader(fields, width);
            EXPECT_LE(static_cast<int>(reader.width()), static_cast<int>(width));
            for (std::size_t r = 0; r < records.size(); ++r) {
                const std::string bytes = "12345678" + records[r];
                std::vector<double> numbers(slots + 1, -0.5); // one slot past them, untouched
                reader.read(bytes.data() + 8, numbers.data());
                std::vector<double> expected(slots + 1, -0.5);
                for (const auto& f : fields)
                    if (ShortNumbers::fits(f.length))
                        expected[f.slot] =
                            parseNumberInRecord(bytes.data() + 8 + f.offset, f.length);
                ASSERT_EQ(numbers, expected)
                    << layout.name << ", " << layout.widths.size() << " fields, width "
                    << static_cast<int>(reader.width()) << ", record " << r << ": " << records[r];
            }
        }
    }
}

} // namespace
} // namespace corvanth::table::test

namespace corvanth::table::test {
namespace {

// A memo written while a pass goes on, to a record in a window of records the pass reads after
// the write, in a memo file that holds bytes past its committed blocks (as one that a crash left
// longer may): the pass gives the memo as written, not the bytes on disk where it is to go,
// though the run of memo blocks the pass holds was read with them.
TEST_F(ScanTest, AMemoWrittenDuringThePassNeverReadsAsTheBytesWhereItIsToGo) {
    const std::string path = dir.file("LATE.DBF");
    constexpr std::uint32_t records = 30000; // more than a window of records
    {
        auto t = Table::create(path, {{"N", FieldType::Numeric, 8}, {"M", FieldType::Memo, 10}});
        for (std::uint32_t n = 1; n <= records; ++n) {
            t->append();
            t->write("N", static_cast<int>(n));
        }
        t->goTo(1);
        t->write("M", "the first");
        t->commit();
    }
    // Past the committed blocks: a block that reads as a memo of its own.
    const std::string memoPath = dir.file("LATE.DBT");
    std::vector<unsigned char> memo = fileBytes(memoPath);
    std::uint32_t next = 0;
    std::memcpy(&next, memo.data(), sizeof next);
    memo.resize(std::size_t{next} * 512, 0);
    const std::string junk = "bytes past the committed blocks\x1A\x1A";
    memo.insert(memo.end(), junk.begin(), junk.end());
    memo.resize(memo.size() + 512 - junk.size(), 0);
    writeBytes(memoPath, memo);

    auto t = Table::open(path);
    ASSERT_NE(t, nullptr);
    Scan scan(*t);
    ASSERT_TRUE(scan.next());
    EXPECT_EQ(scan.text(2), "the first"); // the run of memo blocks read, to the file's end
    t->goTo(records);
    t->write("M", "written during the pass");
    std::string last;
    while (scan.next())
        if (scan.recordNumber() == records)
            last = std::string(scan.text(2));
    EXPECT_EQ(last, "written during the pass");
}

} // namespace
} // namespace corvanth::table::test
