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
// index below is built once over the list as it stands.
#pragma once

#include "app/ProgramState.h"

#include <cstdint>
#include <optional>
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
// The same list from its `from`-th member (0-based) on, for as long as `take` returns true.
// True when the list was read to its end.
template <typename Take> bool readMemberListFrom(const table::Table& morvel, int from, Take take);

// The links of an element: FARG_B1 to FARG_B9 (relata) and FARG_C1 to FARG_C27 (expanding
// links) of HALVOREN.DBF, read by name in field order. The names are looked up in the table once,
// when the object is made, so that a building that reads thousands of links does not look them
// up again for every record; a name the table lacks is read by name and fails as such a read does.
class LinkFields {
public:
    explicit LinkFields(const table::Table& halvoren);

    // Calls `take` with each positive value of the record the table stands on. `take` may move
    // other tables between two reads.
    template <typename Take> void forEachRelataLink(const table::Table& halvoren, Take take) const {
        forEach(halvoren, relata_, take);
    }
    template <typename Take>
    void forEachExpandingLink(const table::Table& halvoren, Take take) const {
        forEach(halvoren, expanding_, take);
    }

private:
    struct Field {
        const std::string* name;
        int position; // 0 when the table has no field of that name
    };
    static std::vector<Field> resolve(const table::Table& halvoren,
                                      const std::vector<std::string>& names);
    template <typename Take>
    static void forEach(const table::Table& halvoren, const std::vector<Field>& fields, Take& take);

    std::vector<Field> relata_, expanding_;
};

// ProbeTermList by term number and by either row key. Each lookup gives the rows in list order;
// by number only the first counts.
class ProbeTermIndex {
public:
    // Over app::state().probeTerms as it stands; build one per use, since it is cheap. The key
    // columns are sorted only when `withKeys`; without them the two key lookups find nothing.
    explicit ProbeTermIndex(bool withKeys = false);

    // The first row whose term number is `number`; nullptr when none is.
    const app::ProbeTermRow* byNumber(std::uint16_t number) const;
    // The same row's position (0-based) in ProbeTermList; none when no row has the number.
    std::optional<std::size_t> rowOfNumber(std::uint16_t number) const;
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
    Column fuzzy_, focused_;
    std::vector<std::int32_t> firstRowOfNumber_; // by term number: the first row, -1 for none
};

// The first ProbeTermList row whose term text begins with `name` (the system's text match);
// nullptr when none does.
const app::ProbeTermRow* termRowByName(std::string_view name);

// A term text that begins with a blank counts as blank: it is never listed as an option.
bool blankTerm(std::string_view text);

// A text's upper-case form (Windows-1252 letters), character by character.
std::string upperCaseKey(std::string_view text);

// Sorts term texts ascending by their upper-case form (Windows-1252 letters), over the whole
// stored text, trailing blanks included. Texts that differ only in case keep the order in which
// they were found.
void sortByUpperCase(std::vector<std::string>& texts);

// ProbeSelection for a name chosen in a list of probe-term names: the name as it is, and the two
// keys of the first row whose term text begins with it. False, with ProbeSelection as it was,
// when no row does.
bool selectProbeByName(std::string_view name);

} // namespace corvanth::views

#include "app/layouts/TableLayouts.h"
#include "table/Table.h"

#include <algorithm>

template <typename Take>
void corvanth::views::LinkFields::forEach(const table::Table& halvoren,
                                          const std::vector<Field>& fields, Take& take) {
    for (const Field& field : fields) {
        const double value = field.position > 0 ? halvoren.readNumber(field.position)
                                                : halvoren.readNumber(*field.name);
        const std::uint16_t term = termLink(value);
        if (term > 0)
            take(term);
    }
}

template <typename Take>
bool corvanth::views::readMemberListFrom(const table::Table& morvel, int from, Take take) {
    const int last = std::min<int>(app::ANN_LAST, static_cast<int>(morvel.fields().size()));
    for (int pos = app::ANN1 + from; pos <= last; ++pos) {
        const std::int16_t value = elementNumber(morvel.readNumber(pos));
        if (value <= 0)
            return true;
        if (!take(value))
            return false;
    }
    return true;
}

template <typename Take>
void corvanth::views::readMemberList(const table::Table& morvel, Take take) {
    readMemberListFrom(morvel, 0, [&](std::int16_t element) {
        take(element);
        return true;
    });
}
