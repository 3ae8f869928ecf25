// Interoperability of the table engine with independent tools, both ways: tables the engine
// writes are read value for value by python3-dbfread and by dbf_dump (libdbd-xbase-perl); tables
// python3-dbf writes are read by the engine; indexes the engine writes are walked by index_dump
// with the same keys and record numbers in the same order. A missing tool fails the test.
#include "TableTestSupport.h"

#include <array>
#include <cstdio>
#include <random>
#include <sys/wait.h>

namespace corvanth::table::test {
namespace {

// Builds small tables and indexes, hands them to outside programs through shell commands and
// compares the values on both sides. For tables the engine writes, a tool prints the values joined
// by the two separators here, split() cuts that text into records, and expectSamples() holds them
// against samples(). In the other direction a generated python script writes the table, and the
// engine reads it and then appends to it. Each test calls requireTool() before it builds anything.
constexpr char kFieldSep = '\x01';
// Both bytes are needed to end a record, so the line break inside the first sample's note does not
// cut that record in two.
constexpr const char* kRecordSep = "\x02\n";

// A python script, given as text, run by /usr/bin/python3 with arguments.
CommandOutput python(const TempDir& dir, const std::string& script, const std::string& args) {
    // The script travels as a file, so its quotes and line breaks need no escaping for the shell;
    // args goes into the command line as it is.
    const std::string file = dir.file("script.py");
    writeBytes(file, std::vector<unsigned char>(script.begin(), script.end()));
    return runCommand("/usr/bin/python3 " + file + " " + args);
}

void requireTool(const std::string& check, const std::string& what) {
    // ASSERT_EQ returns from this helper, not from the test that called it: the failure is
    // recorded and the test goes on to its own check of the tool's status.
    const CommandOutput o = runCommand(check);
    ASSERT_EQ(o.status, 0) << what << " is needed by this test and is missing (install it with "
                           << "scripts/install-deps): " << o.text;
}

// A record counts once its separator has been seen: text behind the last one is dropped, and empty
// text gives no records. Within a record, n separators give n + 1 fields, so "a\x01\x01b" becomes
// "a", "" and "b".
std::vector<std::vector<std::string>> split(const std::string& text) {
    std::vector<std::vector<std::string>> records;
    std::size_t at = 0;
    const std::string rs = kRecordSep;
    while (true) {
        std::size_t end = text.find(rs, at);
        if (end == std::string::npos)
            break;
        std::vector<std::string> fields;
        std::string record = text.substr(at, end - at);
        std::size_t f = 0;
        while (true) {
            std::size_t g = record.find(kFieldSep, f);
            // The last field runs to the end of the record. If it is empty, f equals
            // record.size(), for which substr gives an empty string, so the field is still
            // counted.
            fields.push_back(record.substr(f, g == std::string::npos ? std::string::npos : g - f));
            if (g == std::string::npos)
                break;
            f = g + 1;
        }
        records.push_back(fields);
        at = end + rs.size();
    }
    return records;
}

std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // As unsigned char, 0xE9 gives the indexes 14 and 9, thus "e9", the same form as python's
    // hex(); a signed char would be negative and point before the digits.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The records every test here writes: C, N (with and without decimals), L and M, with 8-bit
// text, a memo over several blocks, an empty memo and a text field longer than 255.
struct Sample {
    int id;
    std::string name;
    double price;
    bool ok;
    std::string note;
    std::string url;
};

// Several values sit at the edge of their field: 99999 fills the five digits of ID and the 256
// letters fill URL. Prices have at most two decimals, so PRICE can hold them without rounding.
std::vector<Sample> samples() {
    return {
        {1, "caf\xE9 cr\xE8me", -3.25, true, "{\\rtf1\\ansi first}\r\nsecond line",
         "home | http://127.0.0.1/"},
        {2, "plain", 1234.5, false, std::string(1400, 'm') + "end", std::string(256, 'u')},
        {99999, "", 0, true, "", "x"},
        {42, "forty-two", 0.01, false, "short", ""},
    };
}

// expectSamples() relies on this order: ID is r[0], PRICE is r[2], and the number of fields is the
// 6 it asks for.
const std::vector<FieldSpec> kSampleFields = {
    {"ID", FieldType::Numeric, 5},       {"NAME", FieldType::Character, 20},
    {"PRICE", FieldType::Numeric, 8, 2}, {"OK", FieldType::Logical, 1},
    {"NOTE", FieldType::Memo, 10},       {"URL", FieldType::Character, 256}};

void writeSamples(const std::string& path) {
    auto t = Table::create(path, kSampleFields);
    for (const Sample& s : samples()) {
        t->append();
        t->write("ID", s.id);
        t->write("NAME", s.name);
        t->write("PRICE", s.price);
        t->write("OK", s.ok);
        t->write("NOTE", s.note);
        t->write("URL", s.url);
    }
    t->commit();
}

std::string rstrip(std::string s) {
    // For an empty or all-blank text find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole text is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Compares a tool's output with the samples: the numbers by value, the other fields (NAME, OK,
// NOTE, URL) as the tool shows them, which `shown` gives for each sample.
void expectSamples(const CommandOutput& o,
                   const std::function<std::vector<std::string>(const Sample&)>& shown) {
    ASSERT_EQ(o.status, 0) << o.text;
    const auto records = split(o.text);
    const auto expected = samples();
    ASSERT_EQ(records.size(), expected.size()) << o.text;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i + 1));
        const Sample& s = expected[i];
        const auto& r = records[i];
        ASSERT_EQ(r.size(), 6u) << hex(o.text);
        // Compared as numbers because the tools write them differently: the dbfread script prints
        // 1 as "1.0".
        EXPECT_DOUBLE_EQ(std::stod(r[0]), s.id);
        EXPECT_DOUBLE_EQ(std::stod(r[2]), s.price);
        EXPECT_EQ((std::vector<std::string>{r[1], r[3], r[4], r[5]}), shown(s));
    }
}

class Interop : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(Interop, EngineTablesReadByDbfread) {
    requireTool("/usr/bin/python3 -c 'import dbfread'", "python3-dbfread");
    writeSamples(dir.file("SAMPLE.DBF"));
    // In python bool is a kind of int, so it is tested first; otherwise True would come out as
    // 1.0. Text is printed as hex, which keeps line breaks and separators in a value out of the
    // output's structure, and latin-1 turns each byte into one character and back.
    const std::string script = R"(
import sys, dbfread
for r in dbfread.DBF(sys.argv[1], load=True, encoding='latin-1').records:
    out = []
    for v in r.values():
        if v is None: out.append('None')
        elif isinstance(v, bool): out.append('T' if v else 'F')
        elif isinstance(v, (int, float)): out.append(repr(float(v)))
        else: out.append(v.encode('latin-1').hex())
    sys.stdout.write('\x01'.join(out) + '\x02\n')
)";
    const CommandOutput o = python(dir, script, dir.file("SAMPLE.DBF"));
    expectSamples(o, [](const Sample& s) {
        // An empty memo arrives as None, but an empty text field as an empty string, so just the
        // note has this special case.
        return std::vector<std::string>{hex(rstrip(s.name)), s.ok ? "T" : "F",
                                        s.note.empty() ? "None" : hex(s.note), hex(rstrip(s.url))};
    });
}

TEST_F(Interop, EngineTablesReadByDbfDump) {
    // The script being there is not enough: it also needs the perl module, so both are tried.
    requireTool("test -x /usr/bin/dbf_dump && perl -MXBase -e 1", "libdbd-xbase-perl (dbf_dump)");
    writeSamples(dir.file("SAMPLE.DBF"));
    const CommandOutput o =
        runCommand("/usr/bin/dbf_dump --fs '\x01' --rs '\x02\n' " + dir.file("SAMPLE.DBF"));
    expectSamples(o, [](const Sample& s) {
        return std::vector<std::string>{rstrip(s.name), s.ok ? "1" : "0", s.note, rstrip(s.url)};
    });
}

TEST_F(Interop, TablesWrittenByPythonDbfAreReadByTheEngine) {
    requireTool("/usr/bin/python3 -c 'import dbf'", "python3-dbf");
    std::string rows;
    for (const Sample& s : samples()) {
        if (s.url.size() > 254)
            continue; // python3-dbf writes text fields of at most 254 bytes
        char price[32];
        std::snprintf(price, sizeof price, "%.2f", s.price);
        // Name and note pass as hex because backslashes and line breaks would change meaning
        // inside a python literal. The url is pasted between quotes as it stands, so a sample's
        // url must hold neither a quote nor a backslash.
        rows += "(" + std::to_string(s.id) + ", bytes.fromhex('" + hex(s.name) +
                "').decode('latin-1'), " + price + ", " + (s.ok ? "True" : "False") +
                ", bytes.fromhex('" + hex(s.note) + "').decode('latin-1'), '" + s.url + "'),\n";
    }
    const std::string script = "import sys, dbf\nrows = [\n" + rows + R"(]
t = dbf.Table(sys.argv[1], 'ID N(5,0); NAME C(20); PRICE N(8,2); OK L; NOTE M; URL C(254)',
              dbf_type='db3', codepage='cp1252')
t.open(dbf.READ_WRITE)
for r in rows:
    t.append(r)
t.close()
)";
    const CommandOutput o = python(dir, script, dir.file("PYDBF.DBF"));
    ASSERT_EQ(o.status, 0) << o.text;
    // Checked before the engine opens the table, so the verdict is on the files as python left
    // them.
    EXPECT_EQ(problemsText(verifyTable(dir.file("PYDBF.DBF"))), "");
    auto t = Table::open(dir.file("PYDBF.DBF"));
    ASSERT_NE(t, nullptr);
    std::size_t i = 0;
    for (const Sample& s : samples()) {
        // Must skip the same samples as the loop that built the rows, or i would point at the
        // wrong record: samples 1, 3 and 4 are records 1, 2 and 3.
        if (s.url.size() > 254)
            continue;
        SCOPED_TRACE("sample " + std::to_string(s.id));
        t->goTo(static_cast<std::uint32_t>(++i));
        EXPECT_EQ(t->readNumber("id"), s.id);
        EXPECT_EQ(rstrip(t->readText("NAME")), rstrip(s.name));
        // The engine gives text at the full width of the field, blanks included, which is why the
        // other comparisons strip it.
        EXPECT_EQ(t->readText("NAME").size(), 20u);
        EXPECT_DOUBLE_EQ(t->readNumber("PRICE"), s.price);
        EXPECT_EQ(t->readLogical("OK"), s.ok);
        EXPECT_EQ(t->readText("NOTE"), s.note);
        EXPECT_EQ(rstrip(t->readText("URL")), s.url);
    }
    EXPECT_EQ(t->recordCount(), i);
    // The engine appends to it, and python3-dbf's file stays sound for the engine.
    t->append();
    t->write("ID", 7);
    t->write("NOTE", "added by the engine");
    t->close();
    EXPECT_EQ(problemsText(verifyTable(dir.file("PYDBF.DBF"))), "");
}

TEST_F(Interop, EngineIndexesWalkedByIndexDump) {
    requireTool("test -x /usr/bin/index_dump && perl -MXBase -e 1",
                "libdbd-xbase-perl (index_dump)");
    // 0 and 1 test an index with no key and with a single one; the larger counts spread the keys
    // over many pages. The count is part of the file names, so the rounds do not share files.
    for (int records : {0, 1, 500, 12000}) {
        SCOPED_TRACE(std::to_string(records) + " records");
        const std::string table = dir.file("IDX" + std::to_string(records) + ".DBF");
        const std::string index = dir.file("IDX" + std::to_string(records) + ".NTX");
        auto t = Table::create(table, {{"ANN_NO", FieldType::Numeric, 5}});
        // Seeded with the count, so a failing round can be repeated with the same keys.
        std::mt19937 random(static_cast<unsigned>(records));
        std::vector<std::pair<int, std::uint32_t>> expected;
        for (int i = 1; i <= records; ++i) {
            // For 500 records the keys run from 1 to 500 / 3 + 1 = 167, about three records to a
            // key.
            const int key =
                std::uniform_int_distribution<int>(1, records / 3 + 1)(random); // with duplicates
            t->append();
            t->write("ANN_NO", key);
            expected.emplace_back(key, static_cast<std::uint32_t>(i));
        }
        t->createIndex(index, "ANN_NO");
        t->close();
        // Pairs sort by key and then by record number, the order the index must give to equal
        // keys.
        std::sort(expected.begin(), expected.end());
        const CommandOutput o = runCommand("/usr/bin/index_dump --type=num " + index + " X");
        ASSERT_EQ(o.status, 0) << o.text.substr(0, 2000);
        EXPECT_EQ(o.text.find("isn't numeric"), std::string::npos) << o.text.substr(0, 2000);
        std::string want;
        for (const auto& [key, record] : expected)
            want += std::to_string(key) + " " + std::to_string(record) + "\n";
        // Comparing the whole output catches missing, extra and misplaced keys alike; for 0
        // records it must be empty.
        EXPECT_EQ(o.text, want);
    }
}

} // namespace
} // namespace corvanth::table::test
