// Probe views: the sixteen-bit rule, and probe-term lookups in ProbeTermList.
#include "ProbeTerms.h"

#include "app/TextRules.h"

#include <numeric>

namespace corvanth::views {

using app::state;

namespace {

// Holds the lookups that the view builders share: link field names, 16-bit narrowing, an index
// over the probe terms, and upper-case sorting. The field names are built once, numbered from 1,
// and LinkFields pairs each with its position in the table. ProbeTermIndex reads the shared
// probeTerms list when it is made and afterwards answers with row positions, so an index is valid
// only while that list keeps its rows. Lookup by name scans the list directly, and
// selectProbeByName passes its result on through the shared probeSelection.
std::vector<std::string> fieldNames(std::string (*name)(int), int count) {
    std::vector<std::string> names;
    for (int k = 1; k <= count; ++k)
        names.push_back(name(k));
    return names;
}

const std::vector<std::string> kRelataFields =
    fieldNames(&app::relatedTermField, app::RELATED_COUNT);
const std::vector<std::string> kExpandingFields =
    fieldNames(&app::expandingTermField, app::EXPANDING_COUNT);

} // namespace

LinkFields::LinkFields(const table::Table& halvoren)
    : relata_(resolve(halvoren, kRelataFields)), expanding_(resolve(halvoren, kExpandingFields)) {}

std::vector<LinkFields::Field> LinkFields::resolve(const table::Table& halvoren,
                                                   const std::vector<std::string>& names) {
    std::vector<Field> fields;
    fields.reserve(names.size());
    for (const std::string& name : names)
        fields.push_back({&name, halvoren.fieldPosition(name)});
    return fields;
}

std::uint16_t termLink(double value) {
    return app::narrow16(value);
}

// The low 16 bits are read as signed: 40000 becomes -25536, which ends a member list.
std::int16_t elementNumber(double value) {
    return static_cast<std::int16_t>(app::narrow16(value));
}

// Sorts row positions by the member's value, then stores the values in the same order. Rows
// holding 5, 2, 5 give rowOf {1, 0, 2} and values {2, 5, 5}.
ProbeTermIndex::Column::Column(std::uint16_t app::ProbeTermRow::*member) {
    const auto& terms = state().probeTerms;
    rowOf.resize(terms.size());
    std::iota(rowOf.begin(), rowOf.end(), std::size_t{0});
    std::stable_sort(rowOf.begin(), rowOf.end(), [&](std::size_t a, std::size_t b) {
        return terms[a].*member < terms[b].*member;
    });
    values.reserve(rowOf.size());
    for (const std::size_t row : rowOf)
        values.push_back(terms[row].*member);
}

// The range found in values is cut from rowOf at the same offset. With values {2, 5, 5} and rowOf
// {1, 0, 2}, key 5 gives offset 1, length 2, and so rows 0 and 2. The span points into rowOf and
// must not outlive the index.
std::span<const std::size_t> ProbeTermIndex::Column::rows(std::uint16_t value) const {
    const auto [from, to] = std::equal_range(values.begin(), values.end(), value);
    const auto offset = static_cast<std::size_t>(from - values.begin());
    return {rowOf.data() + offset, static_cast<std::size_t>(to - from)};
}

// One slot for each 16-bit number, so a lookup by number needs no range check.
ProbeTermIndex::ProbeTermIndex(bool withKeys) : firstRowOfNumber_(65536, -1) {
    const auto& terms = state().probeTerms;
    // Backwards, so that the first row of a number is the one that stays.
    for (std::size_t row = terms.size(); row-- > 0;)
        firstRowOfNumber_[terms[row].number] = static_cast<std::int32_t>(row);
    if (withKeys) {
        fuzzy_ = Column(&app::ProbeTermRow::fuzzyKey);
        focused_ = Column(&app::ProbeTermRow::focusedKey);
    }
}

std::optional<std::size_t> ProbeTermIndex::rowOfNumber(std::uint16_t number) const {
    const std::int32_t row = firstRowOfNumber_[number];
    if (row < 0)
        return std::nullopt;
    return static_cast<std::size_t>(row);
}

const app::ProbeTermRow* ProbeTermIndex::byNumber(std::uint16_t number) const {
    const auto row = rowOfNumber(number);
    return row ? &state().probeTerms[*row] : nullptr;
}

std::span<const std::size_t> ProbeTermIndex::withFuzzyKey(std::uint16_t key) const {
    return fuzzy_.rows(key);
}

std::span<const std::size_t> ProbeTermIndex::withFocusedKey(std::uint16_t key) const {
    return focused_.rows(key);
}

// An empty text does not count as blank here; only a leading space does.
bool blankTerm(std::string_view text) {
    return !text.empty() && text.front() == ' ';
}

namespace {

// The upper-case form of one Windows-1252 character.
unsigned char upper1252(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 0x20);
    // 0xE9 becomes 0xC9. 0xF7 is the division sign, which has no upper-case form.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A:
        return 0x8A; // s caron
    case 0x9C:
        return 0x8C; // oe
    case 0x9E:
        return 0x8E; // z caron
    // Subtracting 0x20 would give 0xDF, the sharp s, so this letter needs its own case.
    case 0xFF:
        return 0x9F; // y diaeresis
    default:
        return c;
    }
}

} // namespace

std::string upperCaseKey(std::string_view text) {
    std::string key(text);
    for (char& c : key)
        c = static_cast<char>(upper1252(static_cast<unsigned char>(c)));
    return key;
}

void sortByUpperCase(std::vector<std::string>& texts) {
    // Each text's upper-case form once, then a stable sort of the positions by those forms.
    std::vector<std::string> keys;
    keys.reserve(texts.size());
    for (const std::string& text : texts)
        keys.push_back(upperCaseKey(text));
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // std::string compares its characters as unsigned char.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<std::string> sorted;
    sorted.reserve(texts.size());
    for (const std::size_t i : order)
        sorted.push_back(std::move(texts[i]));
    texts = std::move(sorted);
}

const app::ProbeTermRow* termRowByName(std::string_view name) {
    for (const app::ProbeTermRow& row : state().probeTerms)
        if (app::textMatches(row.term, name))
            return &row;
    return nullptr;
}

// The lookup comes before any write, so a failed match leaves the selection whole. The name is
// stored as given, which may be shorter than the row's full term.
bool selectProbeByName(std::string_view name) {
    const app::ProbeTermRow* row = termRowByName(name);
    if (!row)
        return false;
    auto& selection = state().probeSelection;
    selection.term = std::string(name);
    // ProbeSelection holds its keys signed, as the builders test them.
    selection.focusedKey = static_cast<std::int16_t>(row->focusedKey);
    selection.fuzzyKey = static_cast<std::int16_t>(row->fuzzyKey);
    return true;
}

} // namespace corvanth::views
