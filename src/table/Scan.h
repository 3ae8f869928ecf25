// Table engine, beside the table object: a pass over every record of an open table in record
// order, each record's fields decoded in one go into buffers the pass keeps, for the readers
// that look at every field of every record (a view built from a whole table, a verify, a count).
// Part of the table object's interface, like Table.h.
//
// The records are read a large window at a time, the memos as runs of many blocks, so a pass
// over a table costs few reads and no allocation per record or field. The fields read as
// Table::read gives them at that record; a failure (a read that fails, a memo field that names
// no block, a damaged memo chain) goes to the error hook as any table operation's does, and an
// answer of Ignore ends the pass (at a record) or gives an empty memo text (at a memo).
//
// The pass goes by record number, whatever index is attached, and leaves the table's record
// pointer where it is. It reads the records as they stand a window at a time: a change made to
// the table while the pass goes on may or may not show in it.
#pragma once

#include "ShortNumbers.h"
#include "Table.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvanth::table {

class Scan {
public:
    explicit Scan(const Table& table);
    ~Scan();
    Scan(const Scan&) = delete;
    Scan& operator=(const Scan&) = delete;

    // To the next record (the first one at the first call), its fields decoded; false past the
    // last record (or when the hook gave up on a failure), where every field reads empty as at
    // the table's end of file.
    bool next();
    std::uint32_t recordNumber() const { return current_; } // 0 before the first and at the end
    bool isDeleted() const { return deleted_; }

    // The current record's fields by 1-based position: an N field's number, an L field's
    // logical, a C or D field's stored text, an M field's memo text; each is the empty value of
    // its kind for a field of another type, as FieldValue's accessors give. A text stays valid
    // until the next call of next(). A position the table does not have is a usage error.
    double number(int position) const {
        return is(position, Kind::Number) ? numbers_[slots_[static_cast<std::size_t>(position - 1)]]
                                          : 0.0;
    }
    bool logical(int position) const {
        return is(position, Kind::Logical) &&
               logicals_[slots_[static_cast<std::size_t>(position - 1)]] != 0;
    }
    std::string_view text(int position) const {
        return is(position, Kind::Text) ? texts_[slots_[static_cast<std::size_t>(position - 1)]]
                                        : std::string_view();
    }
    // The field as Table::read(position) gives it.
    FieldValue value(int position) const;

    // The same values in bulk, for a reader that goes through all of them: the N fields'
    // numbers, the L fields' logicals (1 true, 0 false) and the texts of the other fields
    // (C, D, M), each in field order; the fields' positions in the same order beside them.
    const std::vector<double>& numbers() const { return numbers_; }
    const std::vector<unsigned char>& logicals() const { return logicals_; }
    const std::vector<std::string_view>& texts() const { return texts_; }
    const std::vector<int>& numberFields() const { return fieldsOf(Kind::Number); }
    const std::vector<int>& logicalFields() const { return fieldsOf(Kind::Logical); }
    const std::vector<int>& textFields() const { return fieldsOf(Kind::Text); }

    // The memo bytes kept from the memo file, as it is on disk from `at` on (`size` of them).
    // A run read anew goes to the other buffer, so texts of the run before stay readable until
    // the one after (see Scan::decode).
    struct MemoRun {
        std::vector<unsigned char> bytes;
        std::vector<unsigned char> before;
        std::uint64_t at = 0;
        std::size_t size = 0;
    };

private:
    enum class Kind : unsigned char { Number, Logical, Text };
    const std::vector<int>& fieldsOf(Kind kind) const {
        return fieldsOf_[static_cast<std::size_t>(kind)];
    }
    bool is(int position, Kind kind) const {
        return at(position) && kinds_[static_cast<std::size_t>(position - 1)] == kind;
    }
    bool at(int position) const {
        if (position >= 1 && position <= fieldCount_) [[likely]]
            return true;
        noPosition(position);
        return false;
    }
    [[gnu::noinline]] void noPosition(int position) const;
    bool fill(std::uint32_t n);
    void decode(const unsigned char* rec);
    void keepTexts(std::size_t upTo, const std::vector<unsigned char>& before);
    void clear();

    const Table& table_;
    int fieldCount_ = 0;
    std::vector<Kind> kinds_;                  // by field
    std::vector<std::uint32_t> slots_;         // by field: where its value lies in its kind's array
    std::array<std::vector<int>, 3> fieldsOf_; // by kind: the fields' positions
    std::uint32_t current_ = 0;
    std::uint32_t count_ = 0;
    bool deleted_ = false;
    bool ended_ = false;

    // The fields by type: where each lies in a record, and where its value goes.
    struct Place {
        std::uint32_t offset;
        std::uint32_t length;
        std::uint32_t slot; // in its kind's array
    };
    std::vector<Place> numeric_, plain_, memo_;
    ShortNumbers shortNumbers_; // the N fields of 1 to 8 bytes; numeric_ holds the others
    // L fields that follow each other in the record: `count` of them from `offset` on.
    struct LogicalRun {
        std::uint32_t offset;
        std::uint32_t count;
        std::uint32_t slot;
    };
    std::vector<LogicalRun> logicalRuns_;

    // The records first_ .. first_ + held_ - 1, after a lead of bytes (see Scan.cpp).
    std::vector<unsigned char> records_;
    std::uint32_t first_ = 0;
    std::uint32_t held_ = 0;
    std::uint32_t recordLength_ = 0;

    MemoRun memos_;
    std::vector<std::string> memoTexts_; // per memo field, for a memo read the long way
    std::string blanks_;

    // The current record's values, each kind's in field order.
    std::vector<double> numbers_;
    std::vector<unsigned char> logicals_;
    std::vector<std::string_view> texts_;
};

} // namespace corvanth::table
