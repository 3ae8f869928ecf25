// Application frame, table layouts: the field lists of the nine tables and the three indexes.
#include "TableLayouts.h"

#include <stdexcept>

namespace corvanth::app {

using table::FieldSpec;
using table::FieldType;

namespace {

std::string numbered(std::string_view stem, int k) {
    return std::string(stem) + std::to_string(k);
}

FieldSpec text(std::string_view name, int width) {
    return {std::string(name), FieldType::Character, width, 0};
}
FieldSpec number(std::string_view name, int width) {
    return {std::string(name), FieldType::Numeric, width, 0};
}
// The width is that of the reference kept in the record, not a limit on the text, which lies in
// the memo file.
FieldSpec memo(std::string_view name) {
    return {std::string(name), FieldType::Memo, 10, 0};
}
FieldSpec logical(std::string_view name) {
    return {std::string(name), FieldType::Logical, 1, 0};
}

// The order of the fields here is what fixes their positions. The position constants in the header
// are computed separately, so a field inserted or moved here needs the same change there.
std::vector<TableLayout> makeLayouts() {
    std::vector<TableLayout> all;
    all.push_back({KbTable::DrumeDbt, file::DRUME_DBT, {text(field::ART, 160)}});
    all.push_back({KbTable::DrumeDbf,
                   file::DRUME_DBF,
                   {text(field::SORITES, 46), number(field::MATRIX, 6), number(field::SIGMOID, 4),
                    number(field::HEAP, 4)}});
    all.push_back(
        {KbTable::QuistDbf, file::QUIST_DBF, {text(field::BOOK_URL, 256), number(field::SMT, 5)}});
    all.push_back({KbTable::QuistDbt, file::QUIST_DBT, {text(field::BOOK_URL, 256)}});
    all.push_back(
        {KbTable::QuistNtx, file::QUIST_NTX, {text(field::BOOK_URL, 256), text(field::WHEN, 10)}});

    // Two named fields come first, so the loop puts ANN1 at position 3 and ANN123 at 125, as
    // annPosition() expects.
    TableLayout morvel{KbTable::MorvelDbf,
                       file::MORVEL_DBF,
                       {number(field::HEURISTIC, 5), number(field::ARTMAP, 3)}};
    for (int k = 1; k <= ANN_COUNT; ++k)
        morvel.fields.push_back(number(annField(k), 4));
    all.push_back(std::move(morvel));

    all.push_back({KbTable::MorvelDbt, file::MORVEL_DBT, {text(field::NUMBLE, 58)}});

    // The four named fields take positions 1 to 4. The three loops must then run in this order:
    // FARG_A fills 5 to 54, FARG_B 55 to 63 and FARG_C 64 to 90.
    TableLayout halvoren{
        KbTable::HalvorenDbf,
        file::HALVOREN_DBF,
        {number(field::ANN_NO, 4), number(field::AI, 4), memo(field::FCM), memo(field::OOP)}};
    for (int k = 1; k <= METAPHOR_COUNT; ++k)
        halvoren.fields.push_back(logical(metaphorFlagField(k)));
    for (int k = 1; k <= RELATED_COUNT; ++k)
        halvoren.fields.push_back(number(relatedTermField(k), 5));
    for (int k = 1; k <= EXPANDING_COUNT; ++k)
        halvoren.fields.push_back(number(expandingTermField(k), 5));
    all.push_back(std::move(halvoren));

    all.push_back({KbTable::TeskDbf, file::TESK_DBF, {number(field::AI, 4), memo(field::NORAND)}});
    return all;
}

} // namespace

std::string annField(int k) {
    return numbered("ANN", k);
}
std::string metaphorFlagField(int k) {
    return numbered("FARG_A", k);
}
std::string relatedTermField(int k) {
    return numbered("FARG_B", k);
}
std::string expandingTermField(int k) {
    return numbered("FARG_C", k);
}

// The layouts are built once and never changed, so the returned reference stays good while the
// program runs.
const TableLayout& layout(KbTable table) {
    static const std::vector<TableLayout> layouts = makeLayouts();
    for (const TableLayout& l : layouts)
        if (l.table == table)
            return l;
    // Reached only by a KbTable value that makeLayouts() has no entry for, so a new table needs
    // one there.
    throw std::logic_error("no layout for this table");
}

// This list is kept apart from makeLayouts(): a table missing here has a layout but is not opened
// by checkForStartup(), and its slot stays unfilled.
const std::vector<KbTable>& allTables() {
    static const std::vector<KbTable> tables{
        KbTable::DrumeDbt,  KbTable::DrumeDbf,    KbTable::QuistDbf,
        KbTable::QuistDbt,  KbTable::QuistNtx,    KbTable::MorvelDbf,
        KbTable::MorvelDbt, KbTable::HalvorenDbf, KbTable::TeskDbf};
    return tables;
}

// Each key is the first field of its table. HALVOREN.DBF has an AI field too, but its index goes
// by ANN_NO, while AI is the key for TESK.DBF.
const std::vector<IndexLayout>& indexLayouts() {
    static const std::vector<IndexLayout> indexes{
        {KbTable::MorvelDbf, file::MORVEL_NTX, "Morvel", field::HEURISTIC},
        {KbTable::HalvorenDbf, file::HALVOREN_NTX, "Halvoren", field::ANN_NO},
        {KbTable::TeskDbf, file::TESK_NTX, "Tesk", field::AI},
    };
    return indexes;
}

// The pointer leads into the static list, so callers may keep it and must not delete it.
const IndexLayout* indexOf(KbTable table) {
    for (const IndexLayout& index : indexLayouts())
        if (index.table == table)
            return &index;
    return nullptr;
}

// The path is joined by hand, so the current folder has to be given as "."; an empty string would
// lead to "/TESK.DBF" in the root.
std::unique_ptr<table::Table> createTable(KbTable table, const std::string& folder) {
    const TableLayout& l = layout(table);
    return table::Table::create(folder + "/" + std::string(l.fileName), l.fields);
}

// The file is built under its full name; baseName serves only for attaching it later. That `t` is
// the table named by index.table is up to the caller, as it is not checked here.
void createIndex(table::Table& t, const IndexLayout& index, const std::string& folder) {
    t.createIndex(folder + "/" + std::string(index.fileName), index.keyField);
}

} // namespace corvanth::app
