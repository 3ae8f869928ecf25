// Tests of the knowledge-base data: the sample knowledge base as built into the build tree
// (read back with independent tools and checked against its sources and its promises), the
// builder's refusals, the synthetic knowledge base, and `corvanth-kb verify` on both.
#include "SampleSources.h"
#include "views/PlainText.h"

#include "kbdata/KbData.h"
#include "kbdata/KbModel.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sys/wait.h>

namespace fs = std::filesystem;
using kbtest::rtrim;
using kbtest::split;
using Rows = std::vector<std::vector<std::string>>;

namespace {

// Checks built knowledge bases from the outside: shell commands dump the tables through a Python
// and a Perl reader, and parseDump turns the output into rows of strings. The SampleKb tests hold
// those rows against the sources that readSampleSources has read, so the sample must be built
// before they run. The other tests call the builder, the synthesizer or the converter directly, or
// run the command line tool, and write into TempDir folders that vanish afterwards. The source and
// build folders come from environment variables, and an unset one reads as an empty string.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
std::string sourceDir() {
    return env("CORVANTH_SOURCE_DIR") + "/data/sample";
}
std::string sampleDir() {
    return env("CORVANTH_BUILD_DIR") + "/kb/sample";
}

// The status is what pclose returns, a wait status and not an exit code: 0 still means success,
// but an exit code of 1 arrives as 256, so tests that need the code itself apply WEXITSTATUS. It
// stays -1 if the command could not be started.
struct CommandResult {
    int status;
    std::string output;
};

CommandResult run(const std::string& command) {
    CommandResult r{-1, {}};
    // Error output is merged into the same pipe so that a failed check can print what the command
    // complained about.
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return r;
    std::array<char, 65536> buffer;
    // Appends by length, since the output is raw bytes with control characters as separators. The
    // pipe is read to its end before pclose waits for the command.
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), p)) > 0;)
        r.output.append(buffer.data(), n);
    r.status = pclose(p);
    return r;
}

// Keeps the shell from splitting or expanding a path. The text must not contain a single quote
// itself.
std::string quote(const std::string& s) {
    return "'" + s + "'";
}

Rows parseDump(const std::string& text) {
    Rows rows;
    // An empty dump means a table without records. Without this test split would give one empty
    // field, and the table would seem to hold one record.
    if (text.empty())
        return rows;
    for (const std::string& record : split(text, '\x1e'))
        rows.push_back(split(record, '\x1f'));
    return rows;
}

// A table as the independent reader dbfread sees it.
Rows pythonDump(const std::string& table) {
    const CommandResult r = run(
        "/usr/bin/python3 " + quote(env("CORVANTH_SOURCE_DIR") + "/tests/kbdata/dbfread_dump.py") +
        " " + quote(table));
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
    // function that returns rows. The output is parsed even after a failure.
    EXPECT_EQ(r.status, 0) << r.output;
    return parseDump(r.output);
}

// The same table as the Perl reader (DBD::XBase's dbf_dump) sees it; its logicals read 1 / 0.
Rows perlDump(const std::string& table) {
    // Octal 036 and 037 are the 0x1E and 0x1F that parseDump splits on. The conversion to UTF-8
    // brings the values into the encoding of the sources.
    const CommandResult r = run("dbf_dump --rs \"$(printf '\\036')\" --fs \"$(printf '\\037')\" " +
                                quote(table) + " | iconv -f CP1252 -t UTF-8");
    EXPECT_EQ(r.status, 0) << r.output;
    Rows rows = parseDump(r.output);
    if (!rows.empty() && rows.back() == std::vector<std::string>{""})
        rows.pop_back(); // after the separator that ends the last record
    // DBD::XBase looks for the memo end mark block by block, so it misses one that is split
    // across a block boundary and reads on into the next memo; cut there, as a reader should.
    for (auto& row : rows)
        for (auto& value : row)
            if (const size_t end = value.find("\x1a\x1a"); end != std::string::npos)
                value.resize(end);
    return rows;
}

// Owns a folder that starts empty and is removed when the object goes out of scope, also when an
// ASSERT leaves the test early. The process number keeps parallel test runs apart; within one
// process, two folders alive at the same time need different tags.
class TempDir {
public:
    explicit TempDir(const std::string& tag) {
        path = fs::temp_directory_path() /
               ("corvanth_kbdata_" + tag + "_" + std::to_string(::getpid()));
        // A run that was killed may have left a folder of the same name, and its files would upset
        // the tests that count files or expect none.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

// The element rows a table dump should hold, in table order, as dbfread prints them; the
// memo fields hold the plain text their rich text converts to.
Rows expectedElements(const kbtest::SampleSources& s) {
    Rows rows;
    for (const kbtest::SourceElement& e : s.elements) {
        // The row is built in column order: number, source, citation, so-what, then 50 flags in
        // columns 4 to 53, nine related links in 54 to 62 and 27 expanding links in 63 to 89,
        // counted from 0. An element without a source makes at() throw.
        std::vector<std::string> row{std::to_string(e.number), e.values.at("source")};
        row.push_back(kbtest::plainOf(e.paragraphs.count("citation") ? e.paragraphs.at("citation")
                                                                     : std::vector<std::string>{}));
        row.push_back(kbtest::plainOf(e.paragraphs.count("so-what") ? e.paragraphs.at("so-what")
                                                                    : std::vector<std::string>{}));
        // The source lists numbers while the table has one logical per metaphor: "3 7" puts T in
        // columns 6 and 10 and F in the other 48.
        std::set<int> flags;
        if (e.values.count("metaphors"))
            for (const std::string& t : split(e.values.at("metaphors"), ' '))
                if (!t.empty())
                    flags.insert(std::stoi(t));
        for (int k = 1; k <= 50; ++k)
            row.push_back(flags.count(k) ? "T" : "F");
        // The "!" mark exists in the sources alone, so it is taken off here. "12 !900" for related
        // becomes 12, 900 and seven zeros for the unused fields.
        for (const auto& [key, count] : {std::pair{"related", 9}, std::pair{"expanding", 27}}) {
            std::vector<std::string> links;
            if (e.values.count(key))
                for (const std::string& t : split(e.values.at(key), ' '))
                    if (!t.empty())
                        links.push_back(t[0] == '!' ? t.substr(1) : t);
            links.resize(count, "0");
            row.insert(row.end(), links.begin(), links.end());
        }
        rows.push_back(row);
    }
    return rows;
}

// Converts the memo columns of a dumped table to plain text, as text leaves the system.
Rows clearMemos(Rows rows, std::initializer_list<size_t> columns) {
    // A row that is too short is left as it is, so that a bad dump shows up in the comparison and
    // not as a read past the end.
    for (auto& row : rows)
        for (size_t c : columns)
            if (c < row.size())
                row[c] = corvanth::views::rtfClear(row[c]);
    return rows;
}

// The sources' reader strips trailing blanks from terms and settings, so the Perl reader's values
// must lose theirs before the comparison.
Rows rtrimAll(Rows rows) {
    for (auto& row : rows)
        for (auto& v : row)
            v = rtrim(v);
    return rows;
}

// Perl prints logicals as 1 / 0; the rest as dbfread does.
Rows logicalsAsLetters(Rows rows, size_t from, size_t to) {
    // The range runs from `from` up to but not including `to`, so 0, 0 changes nothing. It has to
    // be confined to the logical columns, since a number column may hold 1 or 0 as well.
    for (auto& row : rows)
        for (size_t c = from; c < to && c < row.size(); ++c)
            row[c] = row[c] == "1" ? "T" : row[c] == "0" ? "F" : row[c];
    return rows;
}

} // namespace

// The sources are parsed once for the whole suite and shared through a static pointer that the
// tests only read, so the order of the tests does not matter. Each test dumps the tables it needs
// itself.
class SampleKb : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(fs::exists(sampleDir() + "/HALVOREN.DBF"))
            << "the build did not build " << sampleDir();
        sources = new kbtest::SampleSources(kbtest::readSampleSources(sourceDir()));
    }
    static void TearDownTestSuite() { delete sources; }
    static std::string table(const char* name) { return sampleDir() + "/" + name; }
    static kbtest::SampleSources* sources;
};
kbtest::SampleSources* SampleKb::sources = nullptr;

TEST_F(SampleKb, IndependentReadersReadWhatTheSourcesSay) {
    const kbtest::SampleSources& s = *sources;
    // Column numbers count from 0. The memo columns hold rich text and are turned into plain text
    // before the comparison; the logical range ends before logicalTo.
    struct Case {
        const char* table;
        Rows expected;
        std::vector<size_t> memoColumns;
        size_t logicalFrom, logicalTo;
    };
    // The file extension does not tell what a file is: DRUME.DBT is read as a table of settings,
    // and QUIST.DBT, QUIST.NTX and MORVEL.DBT are read as tables that must hold no records.
    const Case cases[] = {
        {"DRUME.DBF", s.terms, {}, 0, 0},
        {"DRUME.DBT", s.settings, {}, 0, 0},
        {"MORVEL.DBF", s.views, {}, 0, 0},
        {"HALVOREN.DBF", expectedElements(s), {2, 3}, 4, 54},
        {"TESK.DBF",
         [&] {
             // Sources with no "text" paragraphs make at() throw, which fails the test.
             Rows rows;
             for (const auto& src : s.sources)
                 rows.push_back(
                     {std::to_string(src.number), kbtest::plainOf(src.paragraphs.at("text"))});
             return rows;
         }(),
         {1},
         0,
         0},
        {"QUIST.DBF", s.links, {}, 0, 0},
        {"QUIST.DBT", {}, {}, 0, 0},
        {"QUIST.NTX", {}, {}, 0, 0},
        {"MORVEL.DBT", {}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        Rows python = pythonDump(table(c.table));
        Rows perl = perlDump(table(c.table));
        for (size_t col : c.memoColumns) {
            python = clearMemos(python, {col});
            perl = clearMemos(perl, {col});
        }
        // Trimming and letters are applied to the Perl rows alone; the Python rows already print
        // logicals as T and F.
        perl = logicalsAsLetters(rtrimAll(perl), c.logicalFrom, c.logicalTo);
        // The loop below indexes both dumps by the expected row number, so a difference in length
        // has to stop the test here.
        ASSERT_EQ(python.size(), c.expected.size());
        ASSERT_EQ(perl.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(python[i], c.expected[i]) << "dbfread, record " << i + 1;
            EXPECT_EQ(perl[i], c.expected[i]) << "dbf_dump, record " << i + 1;
        }
    }
    // The Perl index reader walks each index in key order, and every key leads to the record
    // that holds it.
    for (const auto& [ntx, dbf] :
         {std::pair{"MORVEL.NTX", "MORVEL.DBF"}, std::pair{"HALVOREN.NTX", "HALVOREN.DBF"},
          std::pair{"TESK.NTX", "TESK.DBF"}}) {
        SCOPED_TRACE(ntx);
        const Rows records = pythonDump(table(dbf));
        const CommandResult r = run("index_dump --type=num " + quote(table(ntx)) + " X");
        ASSERT_EQ(r.status, 0) << r.output;
        std::vector<int> keys;
        for (const std::string& line : split(r.output, '\n')) {
            if (kbtest::trim(line).empty())
                continue;
            // Each line holds a key and a record number with one blank between them; a second
            // blank would give a third field and fail the next check.
            const std::vector<std::string> keyAndRecord = split(kbtest::trim(line), ' ');
            ASSERT_EQ(keyAndRecord.size(), 2u) << line;
            // Record numbers count from 1: the line "105 3" says that the third record,
            // records[2], has 105 in its first column. The two bounds are asserted first, because
            // the number is used as an index.
            const size_t record = std::stoul(keyAndRecord[1]);
            ASSERT_GE(record, 1u);
            ASSERT_LE(record, records.size());
            EXPECT_EQ(std::stoi(keyAndRecord[0]), std::stoi(records[record - 1][0])) << line;
            keys.push_back(std::stoi(keyAndRecord[0]));
        }
        // The loop shows that each key fits its record; the count shows that the index has as many
        // entries as the table has records.
        EXPECT_EQ(keys.size(), records.size());
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    }
}

namespace {

struct Term {
    std::string text;
    int number, focusedKey, fuzzyKey;
};

std::vector<Term> termsOf(const Rows& drume) {
    std::vector<Term> terms;
    for (const auto& r : drume)
        terms.push_back({r[0], std::stoi(r[1]), std::stoi(r[2]), std::stoi(r[3])});
    return terms;
}

// A row's member list: from ANN1 to the first value that is not positive.
std::vector<int> membersOf(const std::vector<std::string>& row) {
    std::vector<int> members;
    // Columns 0 and 1 are the key and the count, and the count is not consulted. A row 4, 3, 11,
    // 12, 13, 0 gives 11, 12, 13, and a positive value after the first zero would be ignored.
    for (size_t c = 2; c < row.size() && std::stoi(row[c]) > 0; ++c)
        members.push_back(std::stoi(row[c]));
    return members;
}

std::map<int, std::vector<int>> rowsByKey(const Rows& morvel) {
    std::map<int, std::vector<int>> rows;
    // emplace keeps the first row if a key occurs twice.
    for (const auto& r : morvel)
        rows.emplace(std::stoi(r[0]), membersOf(r));
    return rows;
}

bool contains(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

} // namespace

TEST_F(SampleKb, TermsAndViewsKeepTheirPromises) {
    const std::vector<Term> terms = termsOf(pythonDump(table("DRUME.DBF")));
    const std::map<int, std::vector<int>> rows = rowsByKey(pythonDump(table("MORVEL.DBF")));
    EXPECT_GE(terms.size(), 55u);
    EXPECT_LE(terms.size(), 65u);

    int empty = 0, qualified = 0, sameFirstWord = 0;
    std::set<std::string> firstWords;
    std::set<int> numbers;
    for (const Term& t : terms) {
        empty += t.text.empty() || t.text[0] == ' ';
        // The search comes first, so back() is not called on an empty text.
        qualified += t.text.find(" (") != std::string::npos && t.text.back() == ')';
        // insert reports false for a word already in the set, so the second and each later term
        // with the same first word adds one. A term without a blank counts as a whole.
        if (!t.text.empty() && t.text[0] != ' ')
            sameFirstWord += !firstWords.insert(t.text.substr(0, t.text.find(' '))).second;
        numbers.insert(t.number);
    }
    EXPECT_GE(empty, 1) << "a row whose text begins with a blank";
    EXPECT_GE(qualified, 3) << "terms with a bracketed qualifier";
    EXPECT_GE(sameFirstWord, 1) << "two terms that begin with the same word";
    // The set is sorted, so its last entry is the highest number. Terms numbered 1 to n would make
    // it equal to the count.
    EXPECT_NE(*numbers.rbegin(), static_cast<int>(terms.size())) << "term numbers are not 1..n";

    // The views as the builders make them: the Fuzzy view leaves out the Focused members.
    std::set<size_t> focusedSizes, fuzzySizes;
    bool shared = false, twice = false, full = false;
    for (const Term& t : terms) {
        // A key of 0 means that the term has no such row; the list then stays empty and counts as
        // a view of size 0.
        std::vector<int> focused, fuzzyRow, fuzzy;
        if (t.focusedKey > 0) {
            ASSERT_TRUE(rows.count(t.focusedKey)) << t.text;
            focused = rows.at(t.focusedKey);
        }
        if (t.fuzzyKey > 0) {
            ASSERT_TRUE(rows.count(t.fuzzyKey)) << t.text;
            fuzzyRow = rows.at(t.fuzzyKey);
        }
        // Focused 11, 12 and a Fuzzy row 12, 13, 13 leave a Fuzzy view of 13, 13: the shared 12
        // goes and the repeated 13 stays. The sizes below are those of what remains, not of the
        // stored row.
        for (int e : fuzzyRow) {
            if (contains(focused, e))
                shared = true;
            else
                fuzzy.push_back(e);
        }
        // Terms with a blank at the start still count towards `shared`, but not towards the sizes
        // of views.
        if (t.text.empty() || t.text[0] == ' ')
            continue;
        focusedSizes.insert(focused.size());
        fuzzySizes.insert(fuzzy.size());
    }
    for (const auto& [key, members] : rows) {
        std::set<int> distinct(members.begin(), members.end());
        twice = twice || distinct.size() < members.size();
        // 123 is the full width of a row, its 125 columns less the key and the count.
        full = full || members.size() == 123;
    }
    for (size_t size : {0, 1, 2, 3, 4, 17, 123}) {
        EXPECT_TRUE(focusedSizes.count(size)) << "a Focused view of " << size;
        EXPECT_TRUE(fuzzySizes.count(size)) << "a Fuzzy view of " << size;
    }
    EXPECT_TRUE(shared) << "an element in both the Focused and the Fuzzy row of a term";
    EXPECT_TRUE(twice) << "an element listed twice in one row";
    EXPECT_TRUE(full) << "a row with all 123 members positive";
}

TEST_F(SampleKb, ElementsAndLinksKeepTheirPromises) {
    const Rows halvoren = pythonDump(table("HALVOREN.DBF"));
    const std::vector<Term> terms = termsOf(pythonDump(table("DRUME.DBF")));
    ASSERT_GE(halvoren.size(), 50u);
    // The metaphors have to be the first 50 records, numbered in order, so that record n is
    // metaphor n. The assertion above keeps the index in range.
    for (size_t i = 0; i < 50; ++i)
        EXPECT_EQ(halvoren[i][0], std::to_string(i + 1)) << "record " << i + 1;

    std::set<int> elements, unresolved, viewMissing;
    // Related and expanding links name terms by number, whereas the members of a view name
    // elements. The two must be checked against different tables.
    auto resolves = [&](int n) {
        return std::any_of(terms.begin(), terms.end(),
                           [&](const Term& t) { return t.number == n; });
    };
    bool noRelated = false, allRelated = false, allExpanding = false;
    for (const auto& r : halvoren) {
        elements.insert(std::stoi(r[0]));
        int related = 0, expanding = 0;
        // Columns 54 to 62 are the related links and 63 to 89 the expanding ones. A zero is
        // skipped and does not end the list, unlike in membersOf.
        for (size_t c = 54; c < 90; ++c) {
            const int n = std::stoi(r[c]);
            if (n == 0)
                continue;
            (c < 63 ? related : expanding)++;
            if (!resolves(n))
                unresolved.insert(n);
        }
        noRelated = noRelated || related == 0;
        allRelated = allRelated || related == 9;
        allExpanding = allExpanding || expanding == 27;
    }
    EXPECT_TRUE(elements.count(199) && elements.count(200)) << "the help elements";
    // 52 stands for the 50 metaphors and the two help elements, so the table needs at least 302
    // elements in total.
    EXPECT_GE(elements.size() - 52, 250u);
    EXPECT_LE(*elements.rbegin(), 9999);
    // Numbers that ran from 1 without a gap would make the count equal to the highest number;
    // being smaller proves a gap.
    EXPECT_LT(elements.size(), static_cast<size_t>(*elements.rbegin())) << "not contiguous";
    EXPECT_TRUE(noRelated && allRelated && allExpanding);

    // Every link leads somewhere, except the ones the sources mark as leading nowhere.
    const std::set<int> deliberate(sources->deliberateDangling.begin(),
                                   sources->deliberateDangling.end());
    EXPECT_FALSE(deliberate.empty());
    // Equality works both ways: a link that leads nowhere without a mark fails, and so does a
    // marked number that no link uses or that has a term after all.
    EXPECT_EQ(unresolved, deliberate);
    for (const auto& [key, members] : rowsByKey(pythonDump(table("MORVEL.DBF"))))
        for (int e : members)
            if (!elements.count(e))
                viewMissing.insert(e);
    EXPECT_EQ(viewMissing,
              std::set<int>(sources->missingElements.begin(), sources->missingElements.end()));

    // Web links: general ones, those of metaphors and of elements; public and local addresses.
    int general = 0, ofMetaphor = 0, ofElement = 0, local = 0, publicWeb = 0;
    for (const auto& r : pythonDump(table("QUIST.DBF"))) {
        // The owner tells the kind of link: 0 is general, 1 to 50 belongs to a metaphor, and
        // anything above to an element.
        const int owner = std::stoi(r[1]);
        general += owner == 0;
        ofMetaphor += owner >= 1 && owner <= 50;
        ofElement += owner > 50;
        if (owner > 0) {
            EXPECT_TRUE(elements.count(owner)) << r[0];
        }
        const size_t bar = r[0].find('|');
        ASSERT_NE(bar, std::string::npos) << r[0];
        // Skips the bar and the blank after it: "Start | pages/a.htm" gives "pages/a.htm".
        const std::string address = r[0].substr(bar + 2);
        if (address.rfind("pages/", 0) == 0) {
            ++local;
            // Local addresses are relative to the folder of the knowledge base, so the build must
            // have put the pages there too.
            EXPECT_TRUE(fs::is_regular_file(fs::path(sampleDir()) / address)) << address;
        }
        publicWeb += address.rfind("https://", 0) == 0;
    }
    EXPECT_GE(general, 2);
    EXPECT_GE(ofMetaphor, 2);
    EXPECT_GE(ofElement, 2);
    EXPECT_GE(local, 2);
    EXPECT_GE(publicWeb, 2);
}

TEST_F(SampleKb, SettingsKeepTheirPromises) {
    Rows rows = pythonDump(table("DRUME.DBT"));
    ASSERT_GE(rows.size(), 71u);
    // Items are counted from 1, as in settings.txt, so item(1) is the first row.
    auto item = [&](size_t n) { return rows[n - 1][0]; };
    EXPECT_EQ(item(2), "");
    EXPECT_EQ(item(5), "");
    for (size_t n : {1, 6, 7, 8, 10, 12, 13, 14})
        EXPECT_NE(item(n), "") << "item " << n;
    EXPECT_NE(item(1).find("\r\n"), std::string::npos) << "the about text runs over lines";

    // Items 21 on, read as start-up reads them.
    std::set<int> numbers;
    int reserved = 0, reservedAndMore = 0;
    for (size_t n = 21; n <= rows.size(); ++n) {
        const std::string t = item(n);
        if (t.rfind("Reserved", 0) == 0) {
            ++reserved;
            // "Reserved" has 8 letters, so a longer text carries something after the word.
            reservedAndMore += t.size() > 8;
            continue;
        }
        const size_t bar = t.find('|');
        ASSERT_NE(bar, std::string::npos) << "item " << n;
        // A bar at position 2 or later leaves room for a name of at least one letter and the
        // blank, as in "A | 7".
        EXPECT_GT(bar, 1u);
        EXPECT_TRUE(numbers.insert(std::stoi(t.substr(bar + 2))).second) << "item " << n;
    }
    // 50 different numbers with 1 as the lowest and 50 as the highest can only be 1 to 50, each
    // used once.
    EXPECT_EQ(numbers.size(), 50u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 50);
    EXPECT_GE(reserved, 2);
    EXPECT_GE(reservedAndMore, 1);

    // getline drops the LF but would keep a CR, so the exact comparison also requires that these
    // two lines end in LF alone.
    std::ifstream stg(table("BROWSER.STG"));
    std::string first, second;
    std::getline(stg, first);
    std::getline(stg, second);
    EXPECT_EQ(first, "[Browser/HTML]");
    EXPECT_EQ(second, "SearchAddress=https://duckduckgo.com/html/?q=");
}

// Every stored rich text uses only forms that the plain-text conversion and the title making
// remove, and between them the texts use every one of those forms.
TEST_F(SampleKb, RichTextsUseTheStoredForms) {
    const std::string header =
        "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman"
        "\\fcharset2 SYMBOL;}}\r\n\\deflang1033\\pard\\plain\\f0 \\fs16";
    std::vector<std::string> texts;
    for (const auto& r : pythonDump(table("HALVOREN.DBF")))
        texts.insert(texts.end(), {r[2], r[3]});
    for (const auto& r : pythonDump(table("TESK.DBF")))
        texts.push_back(r[1]);
    std::map<std::string, int> used;
    const char* forms[] = {"\r\n\\par \\pard \\fi-720\\li720",
                           "\r\n\\par \\pard \\li1440",
                           "\r\n\\par \\pard \\plain",
                           " \\plain\\f0\\fs16\\ul ",
                           " \\plain\\f0\\fs16\\i ",
                           "{\\b ",
                           "\\li720A",
                           "\\li720C"};
    for (const std::string& t : texts) {
        if (t.empty())
            continue;
        // rfind from position 0 can match at the very start only, so this tests for a prefix and
        // does not search the whole text.
        EXPECT_EQ(t.rfind(header, 0), 0u) << t.substr(0, 60);
        // Counts the texts that contain the form, not how often it occurs. The entry is created
        // even when it adds 0, so the loop at the end reports a form that no text uses.
        for (const char* f : forms)
            used[f] += t.find(f) != std::string::npos;
        const std::string plain = corvanth::views::rtfClear(t);
        // A backslash or a brace left in the plain text would be a piece of rich-text code that
        // the conversion did not remove.
        EXPECT_EQ(plain.find_first_of("\\{}"), std::string::npos) << plain;
        EXPECT_EQ(plain.find("  "), std::string::npos) << plain;
    }
    for (const char* f : forms)
        EXPECT_GT(used[f], 0) << "no text uses " << f;
    // Empty texts are included in this number: each element adds two and each source one.
    EXPECT_GE(texts.size(), 700u);
}

// A source the builder refuses is named with its file and line, and nothing is written.
TEST(SampleBuilder, RefusesBadSourcesWithFileAndLine) {
    // One case is one changed line. The complaint is a part of the expected message, so the rest
    // of its wording may change freely.
    struct Case {
        const char* file;
        const char* linePrefix; // the first line that begins with this is replaced
        std::function<std::string(const std::string&)> replace;
        const char* complaint;
    };
    // The text is captured by value, because the returned function is called long after the
    // argument has gone.
    auto with = [](const std::string& text) { return [text](const std::string&) { return text; }; };
    // The same term with another text.
    auto newText = [](const std::string& text) {
        // Keeps the line up to its last bar, so the number and both row keys stay valid and the
        // new text is the sole reason for a refusal.
        return [text](const std::string& l) { return l.substr(0, l.rfind('|') + 1) + " " + text; };
    };
    // Limits are tested one step outside: 161 letters where 160 fit, and element 10000 where 9999
    // is the highest. The bytes E2 98 83 are U+2603, a character that Windows-1252 lacks.
    const Case cases[] = {
        {"terms.txt", "105 |", newText("Ambition and its long shadow over the whole house"),
         "at most 46"},
        {"terms.txt", "105 |", newText("Ambition \xE2\x98\x83"), "no Windows-1252 form"},
        {"terms.txt", "105 |", with("105 | 4 | 0 | Ambition"), "row key 4"},
        {"elements.txt", "@ ", with("@ 10000"), "outside 1 to 9999"},
        {"elements.txt", "related = ", with("related = 4242"), "4242 does not exist"},
        {"elements.txt", "expanding = ", with("expanding = !105"), "leading nowhere"},
        {"elements.txt", "source = ", with("source = 1"), "the source 1 does not exist"},
        {"help.txt", "  *Metaphors and modes*", with("  *Metaphors and modes are lenses."),
         "not closed"},
        {"sources.txt", "  _", with("  A {braced} title"), "rich-text code"},
        {"help.txt", "  *Metaphors and modes*", with("  *Bold with _italic_ inside*"),
         "inside bold"},
        {"help.txt", "  *Metaphors and modes*", with("  > An indented first paragraph"),
         "first paragraph"},
        {"help.txt", "  *Metaphors and modes*", with("  A tab\there"), "control character U+0009"},
        {"metaphors.txt", "@ 2", with("@ 3"), "expected 2"},
        {"settings.txt", "8 | ", with("8 | " + std::string(161, 'x')), "at most 160"},
        {"settings.txt", "21 | ", with("21 | Doorway | 1"), "is named"},
        {"settings.txt", "3 | ", with("4 | out of order"), "expected 3"},
        {"views.txt", "1",
         [](const std::string& l) { return l.substr(0, l.find('|') + 1) + " 77"; },
         "element 77 does not exist"},
        {"links.txt", "0 | Corvanth sample: start page", with("0 | Gone | local:pages/nothere.htm"),
         "not a file"},
        {"links.txt", "0 | Corvanth sample: start page", with("60 | Nobody's | https://a.invalid/"),
         "element 60 does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.complaint);
        // A fresh copy for each case keeps an earlier change from causing the refusal. The folder
        // is gone at the end of each pass, which is why one tag will do.
        TempDir dir("refuse");
        fs::copy(sourceDir(), dir.path / "src", fs::copy_options::recursive);
        const fs::path file = dir.path / "src" / c.file;
        std::vector<std::string> lines;
        {
            // The block closes the file before it is opened again for writing.
            std::ifstream in(file);
            for (std::string l; std::getline(in, l);)
                lines.push_back(l);
        }
        int line = 0;
        for (size_t i = 0; i < lines.size() && line == 0; ++i)
            if (lines[i].rfind(c.linePrefix, 0) == 0) {
                lines[i] = c.replace(lines[i]);
                line = static_cast<int>(i) + 1;
            }
        ASSERT_NE(line, 0) << "no line begins with " << c.linePrefix;
        {
            // The block ends before the build so that the stream is flushed and closed; otherwise
            // the builder could read a file cut short.
            std::ofstream out(file, std::ios::trunc);
            for (const std::string& l : lines)
                out << l << "\n";
        }
        try {
            corvanth::kbdata::buildSample((dir.path / "src").string(), (dir.path / "out").string());
            ADD_FAILURE() << "the builder took it";
        } catch (const corvanth::kbdata::SourceError& e) {
            // Compares the file name alone, since the folder is a temporary one with a changing
            // path.
            EXPECT_EQ(fs::path(e.file).filename(), c.file) << e.what();
            EXPECT_EQ(e.line, line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.complaint), std::string::npos) << e.what();
        }
        // The output folder was never made by the test, so its absence shows that the builder
        // refused before writing.
        EXPECT_FALSE(fs::exists(dir.path / "out"));
    }
}

namespace {

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string, so
// comparing it with a file that has content fails.
std::string fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void synth(const fs::path& dir, int terms, int elements, std::uint64_t seed) {
    corvanth::kbdata::SynthOptions o;
    o.terms = terms;
    o.elements = elements;
    o.seed = seed;
    corvanth::kbdata::synthesize(dir.string(), o);
}

} // namespace

// Every row full, every link field in use and leading to a term, as the benchmarks expect.
TEST(SyntheticKb, IsFullAndEveryLinkResolves) {
    TempDir dir("synth_full");
    synth(dir.path, 40, 260, 7);
    const std::vector<Term> terms = termsOf(pythonDump((dir.path / "DRUME.DBF").string()));
    const Rows morvel = pythonDump((dir.path / "MORVEL.DBF").string());
    const Rows halvoren = pythonDump((dir.path / "HALVOREN.DBF").string());
    ASSERT_EQ(terms.size(), 40u);
    // 40 terms with a Focused and a Fuzzy row each make 80 rows; the loop below checks that each
    // row's key belongs to a term.
    ASSERT_EQ(morvel.size(), 80u);
    ASSERT_EQ(halvoren.size(), 260u);
    EXPECT_EQ(pythonDump((dir.path / "QUIST.DBF").string()).size(), 500u);
    EXPECT_GE(pythonDump((dir.path / "TESK.DBF").string()).size(), 1u);
    EXPECT_GE(pythonDump((dir.path / "DRUME.DBT").string()).size(), 70u);

    std::set<int> termNumbers, keys;
    for (const Term& t : terms) {
        termNumbers.insert(t.number);
        keys.insert(t.focusedKey);
        keys.insert(t.fuzzyKey);
    }
    for (const auto& r : morvel) {
        EXPECT_TRUE(keys.count(std::stoi(r[0])));
        const std::vector<int> members = membersOf(r);
        // membersOf stops at the first zero, so 123 members mean that no field of the row is
        // empty. The members are therefore positive, and the upper bound is all that is left to
        // check.
        EXPECT_EQ(members.size(), 123u);
        for (int e : members)
            EXPECT_LE(e, 260);
    }
    for (size_t i = 0; i < halvoren.size(); ++i) {
        const auto& r = halvoren[i];
        EXPECT_EQ(r[0], std::to_string(i + 1));
        // Columns 4 to 53 are the metaphor flags, and exactly twelve of the 50 must be set.
        EXPECT_EQ(std::count(r.begin() + 4, r.begin() + 54, "T"), 12) << "element " << i + 1;
        // Unlike in the sample test, a zero is not skipped: each of the 36 link fields has to hold
        // the number of a term.
        for (size_t c = 54; c < 90; ++c)
            EXPECT_TRUE(termNumbers.count(std::stoi(r[c])))
                << "element " << i + 1 << " field " << c + 1;
        EXPECT_GT(corvanth::views::rtfClear(r[2]).size(), 100u);
        EXPECT_EQ(corvanth::views::rtfClear(r[2]).find_first_of("\\{}"), std::string::npos);
    }
}

TEST(SyntheticKb, IsTheSameForTheSameSeed) {
    TempDir a("synth_a"), b("synth_b"), c("synth_c");
    synth(a.path, 30, 220, 42);
    synth(b.path, 30, 220, 42);
    synth(c.path, 30, 220, 43);
    int files = 0;
    // Compares whole files byte by byte, so a time stamp or an unset filler byte that differed
    // between two runs would fail here as well.
    for (const auto& entry : fs::directory_iterator(a.path)) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(fileBytes(entry.path()), fileBytes(b.path / name)) << name;
        ++files;
    }
    EXPECT_EQ(files, 15); // nine tables, two memo files, three indexes, the browser state
    // Another seed must change both the memo texts and the view rows; otherwise the equality above
    // could come from fixed content that ignores the seed.
    EXPECT_NE(fileBytes(a.path / "HALVOREN.DBT"), fileBytes(c.path / "HALVOREN.DBT"));
    EXPECT_NE(fileBytes(a.path / "MORVEL.DBF"), fileBytes(c.path / "MORVEL.DBF"));
}

TEST(SyntheticKb, RefusesSizesTheFieldsCannotHold) {
    // Each pair breaks one limit, the first two by the number of terms and the last two by the
    // number of elements. 10000 is one more than the 9999 elements of the default size.
    const std::pair<int, int> bad[] = {{0, 300}, {5000, 300}, {10, 199}, {10, 10000}};
    for (const auto& [terms, elements] : bad) {
        TempDir dir("synth_bad");
        // Points at a subfolder that does not exist yet, so the check below can tell whether the
        // refusal came before the folder was made.
        EXPECT_THROW(synth(dir.path / "kb", terms, elements, 1), std::invalid_argument)
            << terms << " terms, " << elements << " elements";
        EXPECT_FALSE(fs::exists(dir.path / "kb"));
    }
}

namespace {

std::string tool() {
    return CORVANTH_KB_TOOL;
}

// `corvanth-kb verify` passes on a folder: status 0, and every table, memo and index of a
// knowledge base is named sound.
void expectVerified(const std::string& folder) {
    // The match includes the blanks that follow "ok" and the folder exactly as it was passed, so a
    // change to the tool's column layout or a slash at the end of the folder would break it.
    const CommandResult r = run(quote(tool()) + " verify " + quote(folder));
    EXPECT_EQ(r.status, 0) << r.output;
    for (const char* file : {"DRUME.DBF", "DRUME.DBT", "MORVEL.DBF", "MORVEL.NTX", "MORVEL.DBT",
                             "HALVOREN.DBF", "HALVOREN.DBT", "HALVOREN.NTX", "TESK.DBF", "TESK.DBT",
                             "TESK.NTX", "QUIST.DBF", "QUIST.DBT", "QUIST.NTX"})
        EXPECT_NE(r.output.find("ok      " + folder + "/" + file), std::string::npos)
            << file << " in " << r.output;
}

} // namespace

TEST(KbTool, VerifyPassesOnTheSampleAndTheSyntheticKnowledgeBases) {
    expectVerified(sampleDir());

    TempDir small("verify_small");
    CommandResult r = run(quote(tool()) + " synth " + quote(small.path.string()) +
                          " --terms 25 --elements 240 --seed 5");
    ASSERT_EQ(r.status, 0) << r.output;
    expectVerified(small.path.string());

    // The default size, as the benchmarks use it.
    TempDir full("verify_full");
    // The time covers the start of the process as well as the writing. It is recorded with the
    // test result and not compared with a limit.
    const auto start = std::chrono::steady_clock::now();
    r = run(quote(tool()) + " synth " + quote(full.path.string()));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(r.status, 0) << r.output;
    ::testing::Test::RecordProperty("default_synth_seconds", std::to_string(took.count()));
    expectVerified(full.path.string());
    // These are the tool's defaults, since the command above gave no options.
    EXPECT_EQ(pythonDump((full.path / "DRUME.DBF").string()).size(), 3000u);
    EXPECT_EQ(pythonDump((full.path / "HALVOREN.DBF").string()).size(), 9999u);
    EXPECT_EQ(pythonDump((full.path / "QUIST.DBF").string()).size(), 500u);
}

TEST(KbTool, ReindexRebuildsTheThreeIndexesAndWritesNothingElse) {
    TempDir dir("reindex");
    fs::copy(sampleDir(), dir.path / "kb", fs::copy_options::recursive);
    const fs::path kb = dir.path / "kb";
    // Two kinds of damage are made, one index missing and one with a bad root page, while TESK.NTX
    // stays as built.
    fs::remove(kb / "MORVEL.NTX");
    {
        // Opening for reading and writing keeps the rest of the file; opening for writing alone
        // would empty it. The block closes the file so that the new bytes are on disk before the
        // snapshot.
        std::fstream index(kb / "HALVOREN.NTX", std::ios::in | std::ios::out | std::ios::binary);
        index.seekp(4);
        index.write("\x07\x00\x00\x00", 4); // the root page is at offset 7
    }
    // Taken after the damage, so it holds no MORVEL.NTX, and the damaged HALVOREN.NTX is left out
    // of the comparison below.
    std::map<std::string, std::string> before;
    for (const auto& e : fs::directory_iterator(kb))
        if (e.is_regular_file())
            before[e.path().filename().string()] = fileBytes(e.path());
    CommandResult r = run(quote(tool()) + " verify " + quote(kb.string()));
    // Shows that verify notices the damage, without which its success after the reindex would
    // prove little.
    EXPECT_NE(r.status, 0) << r.output;

    r = run(quote(tool()) + " reindex " + quote(kb.string()));
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* index : {"MORVEL.NTX", "HALVOREN.NTX", "TESK.NTX"})
        EXPECT_NE(r.output.find("rebuilt " + (kb / index).string() + " from "), std::string::npos)
            << r.output;
    expectVerified(kb.string());
    for (const auto& [name, bytes] : before) {
        // QUIST.NTX is a table in spite of its extension, so it must stay unchanged like the other
        // files. The comparison comes after the second verify and would also catch a write by that
        // command.
        if (name.find(".NTX") == std::string::npos || name == "QUIST.NTX") {
            EXPECT_EQ(fileBytes(kb / name), bytes) << name << " changed";
        }
    }
    // This index was sound before, and just its size is compared, so a rebuild may arrange the
    // bytes differently.
    EXPECT_EQ(fileBytes(kb / "TESK.NTX").size(), before["TESK.NTX"].size());

    // A table that cannot be opened leaves its index as it was, and says so.
    fs::remove(kb / "TESK.DBF");
    const std::string teskIndex = fileBytes(kb / "TESK.NTX");
    r = run(quote(tool()) + " reindex " + quote(kb.string()));
    // A failed command gives a wait status of 256 for exit code 1, so the code has to be extracted
    // before it is compared.
    EXPECT_EQ(WEXITSTATUS(r.status), 1) << r.output;
    EXPECT_NE(r.output.find((kb / "TESK.DBF").string() + " does not exist"), std::string::npos)
        << r.output;
    EXPECT_EQ(fileBytes(kb / "TESK.NTX"), teskIndex);
}

TEST(KbTool, BuildAndSynthReportBadArgumentsAndRefusedSources) {
    TempDir dir("cli");
    fs::copy(sourceDir(), dir.path / "src", fs::copy_options::recursive);
    {
        // Appending puts the bad line last, which lets the test work out its line number from the
        // length of the file.
        std::ofstream terms(dir.path / "src" / "terms.txt", std::ios::app);
        terms << "77777 | 0 | 0 | A term text far too long to fit in its field, surely\n";
    }
    // The text ends in a line break, so split gives one empty piece too many: "a\nb\n" yields
    // three pieces and has two lines.
    const int lines =
        static_cast<int>(split(fileBytes(dir.path / "src" / "terms.txt"), '\n').size()) - 1;
    const std::string out = quote((dir.path / "out").string());
    // Exit code 2 stands for a command line that cannot be understood, and 1 for one that is
    // understood but refused because of its sources or a value out of range.
    const struct {
        std::string arguments;
        int status;
        std::string said;
    } cases[] = {
        {"build " + quote((dir.path / "src").string()), 2, "usage: corvanth-kb build"},
        {"build " + quote((dir.path / "src").string()) + " " + out, 1,
         "terms.txt:" + std::to_string(lines) + ": the term text has"},
        {"build " + quote((dir.path / "missing").string()) + " " + out, 1, "cannot be read"},
        {"synth", 2, "usage: corvanth-kb synth"},
        {"synth " + out + " --terms", 2, "bad option \"--terms\""},
        {"synth " + out + " --seed x", 2, "bad option \"--seed\""},
        {"synth " + out + " --colour 3", 2, "bad option \"--colour\""},
        {"synth " + out + " --terms 0", 1, "--terms must lie between"},
        {"synth " + out + " --elements 12000", 1, "--elements must lie between"},
    };
    for (const auto& c : cases) {
        // The arguments are not quoted as a whole, because each case has already quoted its paths
        // and the shell must still split the rest into words.
        const CommandResult r = run(quote(tool()) + " " + c.arguments);
        EXPECT_EQ(WEXITSTATUS(r.status), c.status) << c.arguments << ": " << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << c.arguments << ": " << r.output;
        // No case may create the folder, so a refusal cannot be caused by what an earlier case
        // left behind.
        EXPECT_FALSE(fs::exists(dir.path / "out")) << c.arguments;
    }
}

// The sources are UTF-8; the tables hold Windows-1252, and what has no form there is refused.
TEST(Cp1252, ConvertsWhatHasAFormAndRefusesTheRest) {
    // The second text gives the expected bytes: three UTF-8 bytes E2 82 AC become the single byte
    // 80. CR and LF pass unchanged, although the tab in the refused list below does not.
    const std::pair<const char*, const char*> converted[] = {
        {"plain ASCII", "plain ASCII"},
        {"caf\xC3\xA9 \xC3\xBF", "caf\xE9 \xFF"},                     // Latin-1 letters
        {"\xE2\x82\xAC \xE2\x80\x94 \xE2\x80\x99", "\x80 \x97 \x92"}, // euro, dash, quote
        {"\xC5\xB8 \xE2\x84\xA2", "\x9F \x99"},                       // Y diaeresis, trade mark
        {"line\r\n", "line\r\n"},
    };
    for (const auto& [utf8, cp1252] : converted)
        EXPECT_EQ(corvanth::kbdata::toCp1252(utf8), std::optional<std::string>(cp1252)) << utf8;

    // The reasons differ by stage: FF, a lone C3, and E2 followed by 28 fail as UTF-8, whereas C2
    // 81 decodes well, to 2 * 64 + 1 = 129 or U+0081, and is refused as a control character.
    const std::pair<const char*, const char*> refused[] = {
        {"snow \xE2\x98\x83", "U+2603, which has no Windows-1252 form"},
        {"\xC2\x81", "control character U+0081"}, // a C1 control, unassigned in Windows-1252
        {"a\tb", "control character U+0009"},
        {"\xFF", "not UTF-8"},
        {"\xC3", "not UTF-8"}, // cut short
        {"\xE2\x28\xA1", "not UTF-8"},
    };
    for (const auto& [utf8, why] : refused) {
        // Filled in by the failed conversion; the pointer is optional, as the call in the first
        // loop leaves it out.
        std::string bad;
        EXPECT_EQ(corvanth::kbdata::toCp1252(utf8, &bad), std::nullopt) << utf8;
        EXPECT_NE(bad.find(why), std::string::npos) << bad;
    }
}
