// Tests of the table layouts: every table is created with the engine, and the field positions
// that the system reads by position are checked in the files themselves.
#include "app/layouts/TableLayouts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace corvanth::app;
namespace fs = std::filesystem;

namespace {

// Creates the knowledge base's tables in a temporary folder and compares the files on disk with
// the expected layouts. rawFields decodes the header bytes itself instead of asking the table
// engine, so a mistake the engine makes both in writing and in reading still shows. The tests
// cover fields at their positions, numbered fields without gaps, values written by name and read
// back by position, and the index files. Positions count from 1, while the vector rawFields
// returns counts from 0.
struct RawField {
    std::string name;
    char type;
    int length;
    int decimals;
};

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Low byte first. The casts keep a byte of 0x80 or more from turning negative where char is
// signed: A1 00 gives 161, not a value with the high bits set.
unsigned u16(const std::string& b, size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

// The field descriptors of a DBF file, read straight from its header.
std::vector<RawField> rawFields(const fs::path& p) {
    const std::string b = readBytes(p);
    EXPECT_GE(b.size(), 33u) << p;
    const unsigned headerLength = u16(b, 8);
    std::vector<RawField> fields;
    // Descriptors are 32 bytes each and follow the 32-byte file header; 0x0D ends the list, and
    // the header length stops the loop if that byte is absent.
    for (size_t at = 32; at + 32 <= headerLength && b[at] != '\x0D'; at += 32) {
        std::string name = b.substr(at, 11);
        // Cut at the first NUL, since the padding of a short name would make the comparison with
        // the plain name fail.
        name.resize(name.find('\0') == std::string::npos ? 11 : name.find('\0'));
        RawField f{name, b[at + 11], static_cast<unsigned char>(b[at + 16]),
                   static_cast<unsigned char>(b[at + 17])};
        // A text field wider than 255 keeps the high byte of its width in the decimals byte.
        if (f.type == 'C') {
            // A width of 256 is stored as 0 and 1: 0 + 256 * 1 = 256. The decimals are cleared
            // only afterwards, since they are part of the sum.
            f.length += 256 * f.decimals;
            f.decimals = 0;
        }
        fields.push_back(f);
    }
    return fields;
}

// Gives each test an empty folder of its own, named after GoogleTest's seed and the test, and
// removes it afterwards.
class Layouts : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("corvanth_layouts_" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// One field as it must stand in a file. The position counts from 1, and the length is the full
// width, 256 included.
struct Expected {
    KbTable table;
    const char* file;
    int position;
    const char* name;
    char type;
    int length;
    int decimals;
};

// The fields as the knowledge base's users read them, position by position.
const Expected kExpected[] = {
    {KbTable::DrumeDbf, "DRUME.DBF", 1, "SORITES", 'C', 46, 0},
    {KbTable::DrumeDbf, "DRUME.DBF", 2, "MATRIX", 'N', 6, 0},
    {KbTable::DrumeDbf, "DRUME.DBF", 3, "SIGMOID", 'N', 4, 0},
    {KbTable::DrumeDbf, "DRUME.DBF", 4, "HEAP", 'N', 4, 0},
    {KbTable::DrumeDbt, "DRUME.DBT", 1, "ART", 'C', 160, 0},
    {KbTable::MorvelDbf, "MORVEL.DBF", 1, "HEURISTIC", 'N', 5, 0},
    {KbTable::MorvelDbf, "MORVEL.DBF", 2, "ARTMAP", 'N', 3, 0},
    {KbTable::MorvelDbf, "MORVEL.DBF", 3, "ANN1", 'N', 4, 0},
    {KbTable::MorvelDbf, "MORVEL.DBF", 4, "ANN2", 'N', 4, 0},
    {KbTable::MorvelDbf, "MORVEL.DBF", 125, "ANN123", 'N', 4, 0},
    {KbTable::HalvorenDbf, "HALVOREN.DBF", 1, "ANN_NO", 'N', 4, 0},
    {KbTable::HalvorenDbf, "HALVOREN.DBF", 2, "AI", 'N', 4, 0},
    {KbTable::HalvorenDbf, "HALVOREN.DBF", 3, "FCM", 'M', 10, 0},
    {KbTable::HalvorenDbf, "HALVOREN.DBF", 4, "OOP", 'M', 10, 0},
    {KbTable::HalvorenDbf, "HALVOREN.DBF", 5, "FARG_A1", 'L', 1, 0},
    {KbTable::HalvorenDbf, "HALVOREN.DBF", 54, "FARG_A50", 'L', 1, 0},
    {KbTable::HalvorenDbf, "HALVOREN.DBF", 55, "FARG_B1", 'N', 5, 0},
    {KbTable::HalvorenDbf, "HALVOREN.DBF", 63, "FARG_B9", 'N', 5, 0},
    {KbTable::HalvorenDbf, "HALVOREN.DBF", 64, "FARG_C1", 'N', 5, 0},
    {KbTable::HalvorenDbf, "HALVOREN.DBF", 90, "FARG_C27", 'N', 5, 0},
    {KbTable::TeskDbf, "TESK.DBF", 1, "AI", 'N', 4, 0},
    {KbTable::TeskDbf, "TESK.DBF", 2, "NORAND", 'M', 10, 0},
    {KbTable::QuistDbf, "QUIST.DBF", 1, "BOOK_URL", 'C', 256, 0},
    {KbTable::QuistDbf, "QUIST.DBF", 2, "SMT", 'N', 5, 0},
    {KbTable::QuistDbt, "QUIST.DBT", 1, "BOOK_URL", 'C', 256, 0},
    {KbTable::QuistNtx, "QUIST.NTX", 1, "BOOK_URL", 'C', 256, 0},
    {KbTable::QuistNtx, "QUIST.NTX", 2, "WHEN", 'C', 10, 0},
    {KbTable::MorvelDbt, "MORVEL.DBT", 1, "NUMBLE", 'C', 58, 0},
};

// kExpected names only some positions of the long tables; the counts also catch a field too many
// at the end. MORVEL.DBF has 2 + 123 = 125 fields, HALVOREN.DBF 4 + 50 + 9 + 27 = 90.
const std::pair<KbTable, size_t> kFieldCounts[] = {
    {KbTable::DrumeDbf, 4},     {KbTable::DrumeDbt, 1}, {KbTable::MorvelDbf, 125},
    {KbTable::HalvorenDbf, 90}, {KbTable::TeskDbf, 2},  {KbTable::QuistDbf, 2},
    {KbTable::QuistDbt, 1},     {KbTable::QuistNtx, 2}, {KbTable::MorvelDbt, 1},
};

} // namespace

TEST_F(Layouts, EveryTableIsCreatedWithItsFieldsAtTheirPositions) {
    // In the order start-up opens them.
    std::vector<std::string_view> names;
    for (KbTable t : allTables())
        names.push_back(layout(t).fileName);
    EXPECT_EQ(names, (std::vector<std::string_view>{"DRUME.DBT", "DRUME.DBF", "QUIST.DBF",
                                                    "QUIST.DBT", "QUIST.NTX", "MORVEL.DBF",
                                                    "MORVEL.DBT", "HALVOREN.DBF", "TESK.DBF"}));
    // Each table is closed at once, so that its bytes are in the file before rawFields reads them.
    for (KbTable t : allTables())
        createTable(t, dir.string())->close();

    for (const auto& [t, count] : kFieldCounts) {
        const fs::path p = dir / std::string(layout(t).fileName);
        EXPECT_EQ(rawFields(p).size(), count) << p;
    }
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(std::string(e.file) + " position " + std::to_string(e.position));
        EXPECT_EQ(layout(e.table).fileName, e.file);
        const std::vector<RawField> fields = rawFields(dir / e.file);
        ASSERT_GE(fields.size(), static_cast<size_t>(e.position));
        const RawField& f = fields[e.position - 1];
        EXPECT_EQ(f.name, e.name);
        EXPECT_EQ(f.type, e.type);
        EXPECT_EQ(f.length, e.length);
        EXPECT_EQ(f.decimals, e.decimals);
    }
    // The tables with memo fields have their memo files; the others have none of their own.
    EXPECT_TRUE(fs::exists(dir / "HALVOREN.DBT"));
    EXPECT_TRUE(fs::exists(dir / "TESK.DBT"));
}

TEST_F(Layouts, NumberedFieldsRunWithoutGaps) {
    for (KbTable t : {KbTable::MorvelDbf, KbTable::HalvorenDbf})
        createTable(t, dir.string())->close();
    const std::vector<RawField> morvel = rawFields(dir / "MORVEL.DBF");
    const std::vector<RawField> halvoren = rawFields(dir / "HALVOREN.DBF");
    // The loops below index up to positions 125 and 90, so the test must stop here if a field is
    // missing.
    ASSERT_EQ(morvel.size(), 125u);
    ASSERT_EQ(halvoren.size(), 90u);
    // annPosition(1) is 3, after HEURISTIC and ARTMAP, so ANN1 is morvel[2]; annPosition(123) is
    // 125, the last field.
    for (int k = 1; k <= 123; ++k)
        EXPECT_EQ(morvel[annPosition(k) - 1].name, "ANN" + std::to_string(k));
    for (int k = 1; k <= 50; ++k)
        EXPECT_EQ(halvoren[metaphorFlagPosition(k) - 1].name, "FARG_A" + std::to_string(k));
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(halvoren[relatedTermPosition(k) - 1].name, "FARG_B" + std::to_string(k));
    for (int k = 1; k <= 27; ++k)
        EXPECT_EQ(halvoren[expandingTermPosition(k) - 1].name, "FARG_C" + std::to_string(k));
    EXPECT_EQ(annPosition(123), ANN_LAST);
    EXPECT_EQ(expandingTermPosition(27), FARG_C_LAST);
}

// Values written by name come back at the positions the readers use.
TEST_F(Layouts, ValuesWrittenByNameAreReadByPosition) {
    {
        // Both tables go out of scope at the end of this block, before the files are opened again,
        // so the values checked below come from the files.
        auto morvel = createTable(KbTable::MorvelDbf, dir.string());
        morvel->append();
        morvel->write(field::HEURISTIC, 77);
        // Each field gets a number of its own, up to 9123, which still fits the field's 4 digits;
        // a shift by one position would show.
        for (int k = 1; k <= ANN_COUNT; ++k)
            morvel->write(annField(k), 9000 + k);
        morvel->commit();
        auto halvoren = createTable(KbTable::HalvorenDbf, dir.string());
        halvoren->append();
        halvoren->write(field::ANN_NO, 4321);
        // True for 3, 6 and so on up to 48, so flags shifted by one or two positions would not
        // match.
        for (int k = 1; k <= METAPHOR_COUNT; ++k)
            halvoren->write(metaphorFlagField(k), k % 3 == 0);
        for (int k = 1; k <= RELATED_COUNT; ++k)
            halvoren->write(relatedTermField(k), 100 + k);
        for (int k = 1; k <= EXPANDING_COUNT; ++k)
            halvoren->write(expandingTermField(k), 200 + k);
        halvoren->commit();
    }
    auto morvel = corvanth::table::Table::open((dir / "MORVEL.DBF").string());
    morvel->goTop();
    EXPECT_EQ(morvel->readNumber(1), 77);
    for (int k = 1; k <= ANN_COUNT; ++k)
        EXPECT_EQ(morvel->readNumber(annPosition(k)), 9000 + k) << "ANN" << k;
    auto halvoren = corvanth::table::Table::open((dir / "HALVOREN.DBF").string());
    halvoren->goTop();
    EXPECT_EQ(halvoren->readNumber(1), 4321);
    for (int k = 1; k <= METAPHOR_COUNT; ++k)
        EXPECT_EQ(halvoren->readLogical(metaphorFlagPosition(k)), k % 3 == 0) << "FARG_A" << k;
    for (int k = 1; k <= RELATED_COUNT; ++k)
        EXPECT_EQ(halvoren->readNumber(relatedTermPosition(k)), 100 + k) << "FARG_B" << k;
    for (int k = 1; k <= EXPANDING_COUNT; ++k)
        EXPECT_EQ(halvoren->readNumber(expandingTermPosition(k)), 200 + k) << "FARG_C" << k;
}

TEST_F(Layouts, IndexesAreOnTheirKeyFields) {
    const std::tuple<const char*, const char*, const char*, int> expected[] = {
        {"MORVEL.DBF", "MORVEL.NTX", "HEURISTIC", 5},
        {"HALVOREN.DBF", "HALVOREN.NTX", "ANN_NO", 4},
        {"TESK.DBF", "TESK.NTX", "AI", 4},
    };
    ASSERT_EQ(indexLayouts().size(), 3u);
    EXPECT_EQ(indexOf(KbTable::DrumeDbf), nullptr);
    for (size_t i = 0; i < 3; ++i) {
        const IndexLayout& index = indexLayouts()[i];
        // Compares addresses: indexOf must return the entry of indexLayouts() itself, not a copy.
        EXPECT_EQ(indexOf(index.table), &index);
        const auto& [table, ntx, key, keySize] = expected[i];
        SCOPED_TRACE(ntx);
        EXPECT_EQ(layout(index.table).fileName, table);
        EXPECT_EQ(index.fileName, ntx);
        auto t = createTable(index.table, dir.string());
        // Records 1, 2 and 3 get the keys 30, 10 and 20, so key order differs from record order:
        // 20 must be found in record 3 and, after reopening, 30 in record 1.
        for (int n : {30, 10, 20}) {
            t->append();
            t->write(index.keyField, n);
        }
        createIndex(*t, index, dir.string());
        ASSERT_TRUE(t->seek(20));
        EXPECT_EQ(t->recordNumber(), 3u);
        // Closed before the index file's bytes are read and the table is opened a second time.
        t->close();
        // The key expression and key size in the index file's own header.
        const std::string b = readBytes(dir / ntx);
        ASSERT_GE(b.size(), 1024u);
        // The expression ends at a NUL, where the copy from c_str() stops.
        EXPECT_EQ(std::string(b.c_str() + 22), key);
        EXPECT_EQ(u16(b, 14), static_cast<unsigned>(keySize));
        // Start-up attaches it again by base name.
        auto reopened = corvanth::table::Table::open((dir / table).string());
        reopened->attachIndex(std::string(index.baseName));
        EXPECT_TRUE(reopened->seek(30));
        EXPECT_EQ(reopened->recordNumber(), 1u);
    }
}
