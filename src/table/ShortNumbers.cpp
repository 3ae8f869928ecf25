// Table engine: the short number fields of a record read at once (ShortNumbers.h).
#include "ShortNumbers.h"

#include "Bytes.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#define CORVANTH_SCAN_EIGHTS 1
#include <immintrin.h>
#endif

namespace corvanth::table {

namespace {
#if defined(CORVANTH_SCAN_EIGHTS)
// Short numbers eight at a time, with AVX2: the steps of the four at a time in ShortNumbers::read,
// each half of a register taking four numbers. Of each eight, `ends` and `masks` hold the fields
// in the order the halves take them (0, 1, 4, 5, then 2, 3, 6, 7), the masks as the keep masks
// of both fours, then their fill masks; the eight values go to numbers + slots[g] in order, or
// to spill + 8g where slots[g] is -1. False when a number is not in the usual form (blanks, then
// digits that end the field).
[[gnu::target("avx2")]] bool readEights(const char* chars, const std::uint32_t* ends,
                                        const std::uint64_t* masks, const std::int32_t* slots,
                                        std::size_t eights, double* numbers, double* spill) {
    const __m256i blank = _mm256_set1_epi8(' ');
    const __m256i zero = _mm256_set1_epi8('0');
    const __m256i nine = _mm256_set1_epi8(9);
    const __m256i ones = _mm256_set1_epi8(-1);
    const __m256i tens = _mm256_set1_epi32(0x0001000A);
    const __m256i hundreds = _mm256_set1_epi32(0x00010064);
    const __m256i tenThousands = _mm256_set1_epi32(0x00012710);
    __m256i known = ones;
    __m256i misplaced = _mm256_setzero_si256(); // a blank after a digit
    for (std::size_t g = 0; g < eights; ++g, ends += 8, masks += 16) {
        __m256i halves[2];
        for (std::size_t h = 0; h < 2; ++h) {
            std::int64_t v[4];
            for (std::size_t j = 0; j < 4; ++j)
                std::memcpy(&v[j], chars + ends[4 * h + j] - 8, sizeof v[j]);
            const auto* keep = reinterpret_cast<const __m256i*>(masks + 4 * h);
            const auto* fill = reinterpret_cast<const __m256i*>(masks + 8 + 4 * h);
            const __m256i x =
                _mm256_or_si256(_mm256_and_si256(_mm256_set_epi64x(v[3], v[2], v[1], v[0]),
                                                 _mm256_loadu_si256(keep)),
                                _mm256_loadu_si256(fill));
            const __m256i blanks = _mm256_cmpeq_epi8(x, blank);
            const __m256i digit = _mm256_sub_epi8(x, zero);
            known = _mm256_and_si256(
                known, _mm256_or_si256(blanks, _mm256_cmpeq_epi8(_mm256_subs_epu8(digit, nine),
                                                                 _mm256_setzero_si256())));
            // Each field's blanks lead it: as a 64-bit number they are low bits, all of them
            // cleared by adding one.
            misplaced = _mm256_or_si256(misplaced,
                                        _mm256_and_si256(blanks, _mm256_sub_epi64(blanks, ones)));
            const __m256i digits = _mm256_andnot_si256(blanks, digit);
            const __m256i z = _mm256_setzero_si256();
            const __m256i pairs =
                _mm256_packs_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi8(digits, z), tens),
                                   _mm256_madd_epi16(_mm256_unpackhi_epi8(digits, z), tens));
            halves[h] = _mm256_madd_epi16(pairs, hundreds);
        }
        const __m256i whole =
            _mm256_madd_epi16(_mm256_packs_epi32(halves[0], halves[1]), tenThousands);
        double* to = slots[g] >= 0 ? numbers + slots[g] : spill + 8 * g;
        _mm256_storeu_pd(to, _mm256_cvtepi32_pd(_mm256_castsi256_si128(whole)));
        _mm256_storeu_pd(to + 4, _mm256_cvtepi32_pd(_mm256_extracti128_si256(whole, 1)));
    }
    return static_cast<unsigned>(_mm256_movemask_epi8(known)) == 0xFFFFFFFFu &&
           _mm256_testz_si256(misplaced, misplaced);
}
#endif
} // namespace

ShortNumbers::Width ShortNumbers::widest() {
#if defined(CORVANTH_SCAN_EIGHTS)
    static const bool eights = __builtin_cpu_supports("avx2");
    if (eights)
        return Width::Eight;
#endif
#if defined(__SSE2__)
    return Width::Four;
#else
    return Width::One;
#endif
}

bool ShortNumbers::fits(std::uint32_t length) {
    return std::endian::native == std::endian::little && length >= 1 && length <= 8;
}

ShortNumbers::ShortNumbers(const std::vector<Field>& fields, Width width)
    : width_(std::min(width, widest())) {
    for (const Field& f : fields) {
        if (!fits(f.length))
            continue;
        const std::uint64_t before = f.length == 8 ? 0 : ~std::uint64_t{0} >> (8 * f.length);
        numbers_.push_back(
            {f.offset + f.length, f.length, f.slot, ~before, 0x2020202020202020ull & before});
    }
    // Two short numbers of slots 2i and 2i + 1 first, so that their values are stored as one
    // piece.
    std::vector<Number> pairs, rest;
    for (std::size_t i = 0; i < numbers_.size(); ++i) {
        const Number& n = numbers_[i];
        if (n.slot % 2 == 0 && i + 1 < numbers_.size() && numbers_[i + 1].slot == n.slot + 1) {
            pairs.push_back(n);
            pairs.push_back(numbers_[++i]);
        } else {
            rest.push_back(n);
        }
    }
    pairedEnd_ = pairs.size();
    numbers_ = std::move(pairs);
    numbers_.insert(numbers_.end(), rest.begin(), rest.end());
    if (width_ >= Width::Four) {
        // The keep masks of the short numbers, then their fill masks, for loads two at a time.
        masks_.resize(numbers_.size() * 2);
        for (std::size_t i = 0; i < numbers_.size(); ++i) {
            masks_[i] = numbers_[i].keep;
            masks_[numbers_.size() + i] = numbers_[i].fill;
        }
    }
    if (width_ == Width::Eight) {
        // The last eight filled up with the last number, read again, when it lacks a few.
        const std::size_t count = numbers_.size();
        eights_ = count % 8 >= 2 ? count / 8 + 1 : count / 8;
        for (std::size_t g = 0; g < eights_; ++g) {
            static constexpr std::size_t order[8] = {0, 1, 4, 5, 2, 3, 6, 7};
            const auto number = [&](std::size_t j) -> const Number& {
                return numbers_[std::min(8 * g + j, count - 1)];
            };
            for (const std::size_t j : order)
                eightEnds_.push_back(number(j).end);
            for (const std::size_t j : order)
                eightMasks_.push_back(number(j).keep);
            for (const std::size_t j : order)
                eightMasks_.push_back(number(j).fill);
            bool neighbours = true; // never where the eight was filled up
            for (std::size_t j = 1; j < 8 && neighbours; ++j)
                neighbours = number(j).slot == number(0).slot + j;
            eightSlots_.push_back(neighbours ? static_cast<std::int32_t>(number(0).slot) : -1);
        }
        spill_.resize(8 * eights_);
    }
}

void ShortNumbers::read(const char* chars, double* numbers) {
    // As parseNumberInRecord does, with the masks of each field made once and, as the usual
    // form is the only one met in most records, no branch until all are read.
    bool usual = true;
    std::size_t k = 0;
#if defined(CORVANTH_SCAN_EIGHTS)
    if (eights_ > 0) {
        usual = readEights(chars, eightEnds_.data(), eightMasks_.data(), eightSlots_.data(),
                           eights_, numbers, spill_.data());
        k = std::min(8 * eights_, numbers_.size());
        for (std::size_t g = 0; g < eights_; ++g)
            if (eightSlots_[g] < 0)
                for (std::size_t j = 8 * g; j < std::min(8 * g + 8, k); ++j)
                    numbers[numbers_[j].slot] = spill_[j];
    }
#endif
#if defined(__SSE2__)
    // Four at a time: the digits of each made numbers in steps that join neighbours (pairs,
    // fours, eight), the four numbers in one vector at the end.
    if (width_ >= Width::Four && numbers_.size() - k >= 4) {
        const std::size_t count = numbers_.size();
        const Number* places = numbers_.data();
        const std::uint64_t* masks = masks_.data();
        const std::size_t pairedEnd = pairedEnd_;
        const __m128i blank = _mm_set1_epi8(' ');
        const __m128i zero = _mm_set1_epi8('0');
        const __m128i nine = _mm_set1_epi8(9);
        const __m128i tens = _mm_set1_epi32(0x0001000A);     // 10, 1, 10, 1, ...
        const __m128i hundreds = _mm_set1_epi32(0x00010064); // 100, 1, ...
        const __m128i tenThousands = _mm_set1_epi32(0x00012710);
        __m128i known = _mm_set1_epi8(-1);
        unsigned blankAfterDigit = 0;
        // The digits' values of two numbers (blanks 0), their checks added to the record's.
        const auto digitsOf = [&](std::size_t i) {
            std::int64_t xa, xb;
            std::memcpy(&xa, chars + places[i].end - 8, sizeof xa);
            std::memcpy(&xb, chars + places[i + 1].end - 8, sizeof xb);
            const auto* keep = reinterpret_cast<const __m128i*>(masks + i);
            const auto* fill = reinterpret_cast<const __m128i*>(masks + count + i);
            const __m128i x =
                _mm_or_si128(_mm_and_si128(_mm_set_epi64x(xb, xa), _mm_loadu_si128(keep)),
                             _mm_loadu_si128(fill));
            const __m128i blanks = _mm_cmpeq_epi8(x, blank);
            const __m128i digit = _mm_sub_epi8(x, zero);
            const __m128i digits = _mm_cmpeq_epi8(_mm_subs_epu8(digit, nine), _mm_setzero_si128());
            known = _mm_and_si128(known, _mm_or_si128(blanks, digits));
            const auto m = static_cast<unsigned>(_mm_movemask_epi8(blanks));
            const unsigned low = m & 0xFFu, high = m >> 8;
            blankAfterDigit |= (low & (low + 1)) | (high & (high + 1));
            return _mm_andnot_si128(blanks, digit);
        };
        // The digits of two numbers joined in pairs, then fours: each number's two halves of
        // four digits, as 32-bit values.
        const auto halvesOf = [&](__m128i digits) {
            const __m128i z = _mm_setzero_si128();
            const __m128i pairs =
                _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(digits, z), tens),
                                _mm_madd_epi16(_mm_unpackhi_epi8(digits, z), tens));
            return _mm_madd_epi16(pairs, hundreds);
        };
        for (; k + 4 <= count; k += 4) {
            // The halves of four numbers joined: the four numbers.
            const __m128i whole = _mm_madd_epi16(
                _mm_packs_epi32(halvesOf(digitsOf(k)), halvesOf(digitsOf(k + 2))), tenThousands);
            const __m128d first = _mm_cvtepi32_pd(whole);
            const __m128d second = _mm_cvtepi32_pd(_mm_srli_si128(whole, 8));
            const auto put = [&](std::size_t i, __m128d values) {
                if (i < pairedEnd) {
                    _mm_storeu_pd(numbers + places[i].slot, values);
                } else {
                    _mm_storel_pd(numbers + places[i].slot, values);
                    _mm_storeh_pd(numbers + places[i + 1].slot, values);
                }
            };
            put(k, first);
            put(k + 2, second);
        }
        usual &= _mm_movemask_epi8(known) == 0xFFFF && blankAfterDigit == 0;
    }
#endif
    for (; k < numbers_.size(); ++k) {
        const Number& p = numbers_[k];
        std::uint64_t x;
        std::memcpy(&x, chars + p.end - 8, sizeof x);
        x = (x & p.keep) | p.fill;
        usual &= detail::isRightAligned(x);
        // Exact as a double below 2^52: the whole number put into the mantissa of 2^52.
        numbers[p.slot] =
            std::bit_cast<double>(0x4330000000000000ull | detail::rightAlignedWhole(x)) - 0x1p52;
    }
    if (!usual) [[unlikely]]
        for (const Number& p : numbers_)
            numbers[p.slot] = parseNumberInRecord(chars + p.end - p.length, p.length);
}

} // namespace corvanth::table
