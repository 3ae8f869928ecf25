// Application frame, table layouts: the one place that names the nine knowledge-base and state
// tables, their files, their fields (name, type, width, decimals, 1-based position) and the three
// index files with their keys. Code that reads a field by position takes the position from here.
// Standard library and the table engine only, so that the data tools can use it without Qt.
#pragma once

#include "table/Table.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvanth::app {

// The nine tables, in the order start-up opens them.
enum class KbTable {
    DrumeDbt,    // settings, one text per record
    DrumeDbf,    // probe terms
    QuistDbf,    // supplied web links
    QuistDbt,    // the user's own web links
    QuistNtx,    // web history
    MorvelDbf,   // Focused and Fuzzy element lists per probe term
    MorvelDbt,   // probe history
    HalvorenDbf, // elements, with a memo file
    TeskDbf,     // sources, with a memo file
};

// File names as they lie in the working folder.
namespace file {
inline constexpr std::string_view DRUME_DBF = "DRUME.DBF";
inline constexpr std::string_view DRUME_DBT = "DRUME.DBT";
inline constexpr std::string_view MORVEL_DBF = "MORVEL.DBF";
inline constexpr std::string_view MORVEL_DBT = "MORVEL.DBT";
inline constexpr std::string_view MORVEL_NTX = "MORVEL.NTX";
inline constexpr std::string_view HALVOREN_DBF = "HALVOREN.DBF";
inline constexpr std::string_view HALVOREN_MEMO = "HALVOREN.DBT";
inline constexpr std::string_view HALVOREN_NTX = "HALVOREN.NTX";
inline constexpr std::string_view TESK_DBF = "TESK.DBF";
inline constexpr std::string_view TESK_MEMO = "TESK.DBT";
inline constexpr std::string_view TESK_NTX = "TESK.NTX";
inline constexpr std::string_view QUIST_DBF = "QUIST.DBF";
inline constexpr std::string_view QUIST_DBT = "QUIST.DBT";
inline constexpr std::string_view QUIST_NTX = "QUIST.NTX";
} // namespace file

// Field names that are read or written by name.
namespace field {
inline constexpr std::string_view SORITES = "SORITES";
inline constexpr std::string_view MATRIX = "MATRIX";
inline constexpr std::string_view SIGMOID = "SIGMOID";
inline constexpr std::string_view HEAP = "HEAP";
inline constexpr std::string_view ART = "ART";
inline constexpr std::string_view HEURISTIC = "HEURISTIC";
inline constexpr std::string_view ARTMAP = "ARTMAP";
inline constexpr std::string_view ANN_NO = "ANN_NO";
inline constexpr std::string_view AI = "AI";
inline constexpr std::string_view FCM = "FCM";
inline constexpr std::string_view OOP = "OOP";
inline constexpr std::string_view NORAND = "NORAND";
inline constexpr std::string_view BOOK_URL = "BOOK_URL";
inline constexpr std::string_view SMT = "SMT";
inline constexpr std::string_view WHEN = "WHEN";
inline constexpr std::string_view NUMBLE = "NUMBLE";
} // namespace field

// Counts and 1-based positions of the fields that are read by position.
inline constexpr int ANN_COUNT = 123;      // ANN1 .. ANN123 of MORVEL.DBF
inline constexpr int METAPHOR_COUNT = 50;  // FARG_A1 .. FARG_A50 of HALVOREN.DBF
inline constexpr int RELATED_COUNT = 9;    // FARG_B1 .. FARG_B9
inline constexpr int EXPANDING_COUNT = 27; // FARG_C1 .. FARG_C27

inline constexpr int ANN1 = 3;
inline constexpr int ANN_LAST = ANN1 + ANN_COUNT - 1; // 125
inline constexpr int FARG_A1 = 5;
inline constexpr int FARG_B1 = FARG_A1 + METAPHOR_COUNT;          // 55
inline constexpr int FARG_C1 = FARG_B1 + RELATED_COUNT;           // 64
inline constexpr int FARG_C_LAST = FARG_C1 + EXPANDING_COUNT - 1; // 90

// k counts from 1.
constexpr int annPosition(int k) {
    return ANN1 + k - 1;
}
constexpr int metaphorFlagPosition(int k) {
    return FARG_A1 + k - 1;
}
constexpr int relatedTermPosition(int k) {
    return FARG_B1 + k - 1;
}
constexpr int expandingTermPosition(int k) {
    return FARG_C1 + k - 1;
}

// A field of an open table read by name in a pass over many records: the name is looked up
// once, and the first field of that name is read by position (a name the table lacks is read
// by name, which reports it).
struct FieldByName {
    const table::Table& table;
    std::string_view name;
    int position = table.fieldPosition(name);
    std::string text() const { return position ? table.readText(position) : table.readText(name); }
    double number() const { return position ? table.readNumber(position) : table.readNumber(name); }
};

// Names of the numbered fields ("ANN7", "FARG_A12", "FARG_B3", "FARG_C27").
std::string annField(int k);
std::string metaphorFlagField(int k);
std::string relatedTermField(int k);
std::string expandingTermField(int k);

struct TableLayout {
    KbTable table;
    std::string_view fileName;
    std::vector<table::FieldSpec> fields; // in position order: fields[i] is at position i + 1
};

struct IndexLayout {
    KbTable table;             // the table the index belongs to
    std::string_view fileName; // "MORVEL.NTX"
    std::string_view baseName; // what start-up attaches it by: "Morvel"
    std::string_view keyField; // "HEURISTIC"
};

const TableLayout& layout(KbTable table);
const std::vector<KbTable>& allTables();        // start-up order
const std::vector<IndexLayout>& indexLayouts(); // MORVEL, HALVOREN, TESK, in attach order
const IndexLayout* indexOf(KbTable table);      // nullptr for a table without an index

// Creates the table `table` in `folder` (replacing a file of that name) with its exact layout.
std::unique_ptr<table::Table> createTable(KbTable table, const std::string& folder);
// Builds and attaches the index file of `index` on the open table `t`.
void createIndex(table::Table& t, const IndexLayout& index, const std::string& folder);

} // namespace corvanth::app
