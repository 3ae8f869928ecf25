// Table engine, part of a pass over every record (Scan.h): the N fields of one to eight bytes
// of a record read all at once, each as parseNumberInRecord reads it (Bytes.h). Their usual form
// (blanks, then digits that end the field) is read several fields at a time with no branch, as
// many at a time as the processor can; a record that holds any other form has all of them read
// one by one.
#pragma once

#include <cstdint>
#include <vector>

namespace corvanth::table {

class ShortNumbers {
public:
    // How many numbers are read at a time: Eight needs AVX2, Four SSE2 (every x86-64).
    enum class Width : unsigned char { One = 1, Four = 4, Eight = 8 };
    static Width widest(); // what this processor can
    // Whether a field of `length` bytes is one of these (a short number on this processor).
    static bool fits(std::uint32_t length);

    // A field: where it lies in the record, and where its value goes.
    struct Field {
        std::uint32_t offset;
        std::uint32_t length;
        std::uint32_t slot;
    };
    ShortNumbers() = default;
    // The fields that fit, read `width` at a time (the widest the processor can, when less).
    explicit ShortNumbers(const std::vector<Field>& fields, Width width = widest());
    Width width() const { return width_; }

    // Reads the fields of the record at `record` into numbers[slot] each. The eight bytes before
    // the record are read too (their value does not matter).
    void read(const char* record, double* numbers);

private:
    // A field read as the eight bytes that end it: the bytes of the field kept (`keep`), blanks
    // put in place of those before it (`fill`).
    struct Number {
        std::uint32_t end; // the field's offset + length
        std::uint32_t length;
        std::uint32_t slot;
        std::uint64_t keep;
        std::uint64_t fill;
    };
    Width width_ = Width::One;
    std::vector<Number> numbers_;
    std::size_t pairedEnd_ = 0;        // those before it go in pairs of slots 2i, 2i + 1
    std::vector<std::uint64_t> masks_; // their keep masks, then their fill masks
    // Read eight at a time: how many eights, and for each the fields' ends and masks in the order
    // the reads take them, and the slot its eight values begin at when they are neighbours (else
    // -1: they go one by one, through `spill_`).
    std::size_t eights_ = 0;
    std::vector<std::uint32_t> eightEnds_;
    std::vector<std::uint64_t> eightMasks_;
    std::vector<std::int32_t> eightSlots_;
    std::vector<double> spill_;
};

} // namespace corvanth::table
