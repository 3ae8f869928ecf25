// Probe views: reading the knowledge base's links and looking probe terms up in ProbeTermList,
// as the view builders and the windows that lead on from a member (Relata, What Else) share it.
//
// Sixteen bits. Every number the system takes from a table is held in 16 bits, wrapping as the
// 16-bit store does (app::narrow16). Term numbers and row keys are the unsigned 16-bit values
// ProbeTermList holds, so a link or key above 32767 still counts and names the row of that same
// number. Element numbers are signed: an element above 32767 reads as a negative number, which
// counts as no element and ends a member list. These two functions are that rule for the values
// the builders read from the tables. (ProbeSelection alone holds its two keys signed, as every
// launcher fills it, so a probe whose key is above 32767 shows an empty view.)
//
// Lookups keep ProbeTermList's own rule (the first row in list order) and are only faster: the
// index below is sorted once over the list as it stands.
#pragma once

#include "app/ProgramState.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvanth::table {
class Table;
}

namespace corvanth::views {

// A term number or row key read from a table (FARG_B, FARG_C, SIGMOID, HEAP, HEURISTIC).
std::uint16_t termLink(double value);
// An element number read from a table (ANN1 .., ANN_NO).
std::int16_t elementNumber(double value);

// The member list of the MORVEL.DBF row the table stands on: ANN1 on, one field after the other,
// up to the first value that is not above 0 or after ANN123. At end of file ANN1 reads 0, so a
// row key that was not found gives nothing. Calls `take` with each element.
template <typename Take> void readMemberList(const table::Table& morvel, Take take);

// The links of the HALVOREN.DBF record the table stands on, read by name in field order: calls
// `take` with each positive value of FARG_B1 to FARG_B9 (relata) or FARG_C1 to FARG_C27
// (expanding links). `take` may move other tables between two reads.
template <typename Take> void forEachRelataLink(const table::Table& halvoren, Take take);
template <typename Take> void forEachExpandingLink(const table::Table& halvoren, Take take);

// ProbeTermList by term number and by either row key. Each lookup gives the rows in list order;
// by number only the first counts.
class ProbeTermIndex {
public:
    // Over app::state().probeTerms as it stands; build one per use, since it is cheap. The key
    // columns are sorted only when `withKeys`; without them the two key lookups find nothing.
    explicit ProbeTermIndex(bool withKeys = false);

    // The first row (0-based) whose term number is `number`; nullptr when none is.
    const app::ProbeTermRow* byNumber(std::uint16_t number) const;
    // The rows (0-based, ascending) whose Fuzzy-row key / Focused-row key is `key`.
    std::span<const std::size_t> withFuzzyKey(std::uint16_t key) const;
    std::span<const std::size_t> withFocusedKey(std::uint16_t key) const;

private:
    // One column: the values sorted (stable, so equal values keep list order) and their rows.
    struct Column {
        Column() = default;
        explicit Column(std::uint16_t app::ProbeTermRow::*member);
        std::span<const std::size_t> rows(std::uint16_t value) const;
        std::vector<std::uint16_t> values;
        std::vector<std::size_t> rowOf;
    };
    Column number_, fuzzy_, focused_;
};

// The first ProbeTermList row whose term text begins with `name` (the system's text match);
// nullptr when none does.
const app::ProbeTermRow* termRowByName(std::string_view name);

// A term text that begins with a blank counts as blank: it is never listed as an option.
bool blankTerm(std::string_view text);

// Sorts term texts ascending by their upper-case form (Windows-1252 letters), over the whole
// stored text, trailing blanks included. Texts that differ only in case keep the order in which
// they were found.
void sortByUpperCase(std::vector<std::string>& texts);

// ProbeSelection for a name chosen in a list of probe-term names: the name as it is, and the two
// keys of the first row whose term text begins with it. False, with ProbeSelection as it was,
// when no row does.
bool selectProbeByName(std::string_view name);

} // namespace corvanth::views

#include "app/TableLayouts.h"
#include "table/Table.h"

#include <algorithm>

namespace corvanth::views::detail {
const std::vector<std::string>& relataFields();
const std::vector<std::string>& expandingFields();
template <typename Take>
void forEachLink(const table::Table& halvoren, const std::vector<std::string>& fields, Take take) {
    for (const std::string& field : fields) {
        const std::uint16_t term = termLink(halvoren.readNumber(field));
        if (term > 0)
            take(term);
    }
}
} // namespace corvanth::views::detail

template <typename Take>
void corvanth::views::forEachRelataLink(const table::Table& halvoren, Take take) {
    detail::forEachLink(halvoren, detail::relataFields(), take);
}

template <typename Take>
void corvanth::views::forEachExpandingLink(const table::Table& halvoren, Take take) {
    detail::forEachLink(halvoren, detail::expandingFields(), take);
}

template <typename Take>
void corvanth::views::readMemberList(const table::Table& morvel, Take take) {
    const int last = std::min<int>(app::ANN_LAST, static_cast<int>(morvel.fields().size()));
    for (int pos = app::ANN1; pos <= last; ++pos) {
        const std::int16_t value = elementNumber(morvel.readNumber(pos));
        if (value <= 0)
            return;
        take(value);
    }
}
