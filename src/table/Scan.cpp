// Table engine: a pass over every record of a table, decoded a record at a time (Scan.h).
#include "Scan.h"

#include "Bytes.h"
#include "Dbf.h"
#include "ScanSource.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvanth::table {

namespace {
// The records are read this many bytes at a time, into one buffer for the whole pass.
constexpr std::size_t kWindowBytes = std::size_t{256} * 1024;
// Bytes kept before the first record, as the header lies before the records in the file: a
// number field is read in one load of the eight bytes that end it.
constexpr std::size_t kLead = 8;
} // namespace

Scan::Scan(const Table& table) : table_(table) {
    const dbf::Header* h = scansource::header(*table_.d);
    if (!h) {
        ended_ = true;
        return;
    }
    fieldCount_ = static_cast<int>(h->fields.size());
    recordLength_ = h->recordLength;
    std::size_t widest = 0;
    for (std::size_t i = 0; i < h->fields.size(); ++i) {
        const FieldSpec& f = h->fields[i];
        const Kind kind = f.type == FieldType::Numeric   ? Kind::Number
                          : f.type == FieldType::Logical ? Kind::Logical
                                                         : Kind::Text;
        std::vector<int>& ofKind = fieldsOf_[static_cast<std::size_t>(kind)];
        const auto slot = static_cast<std::uint32_t>(ofKind.size());
        ofKind.push_back(static_cast<int>(i) + 1);
        kinds_.push_back(kind);
        slots_.push_back(slot);
        const Place place{h->offsets[i], static_cast<std::uint32_t>(f.length), slot};
        switch (f.type) {
        case FieldType::Numeric:
            if (std::endian::native == std::endian::little && f.length >= 1 && f.length <= 8) {
                const std::uint64_t before =
                    f.length == 8 ? 0 : ~std::uint64_t{0} >> (8 * f.length);
                shortNumeric_.push_back({place.offset + place.length, place.length, slot, ~before,
                                         0x2020202020202020ull & before});
            } else {
                numeric_.push_back(place);
            }
            break;
        case FieldType::Logical:
            if (!logicalRuns_.empty() &&
                logicalRuns_.back().offset + logicalRuns_.back().count == place.offset)
                ++logicalRuns_.back().count;
            else
                logicalRuns_.push_back({place.offset, 1, slot});
            logical_.push_back(place);
            break;
        case FieldType::Memo:
            memo_.push_back(place);
            break;
        default:
            plain_.push_back(place);
            widest = std::max(widest, static_cast<std::size_t>(f.length));
            break;
        }
    }
    // Two short numbers of slots 2i and 2i + 1 first, so that their values are stored as one
    // piece.
    std::vector<ShortNumber> pairs, rest;
    for (std::size_t i = 0; i < shortNumeric_.size(); ++i) {
        const ShortNumber& n = shortNumeric_[i];
        if (n.slot % 2 == 0 && i + 1 < shortNumeric_.size() &&
            shortNumeric_[i + 1].slot == n.slot + 1) {
            pairs.push_back(n);
            pairs.push_back(shortNumeric_[++i]);
        } else {
            rest.push_back(n);
        }
    }
    pairedEnd_ = pairs.size();
    shortNumeric_ = std::move(pairs);
    shortNumeric_.insert(shortNumeric_.end(), rest.begin(), rest.end());
#if defined(__SSE2__)
    // The keep masks of the short numbers, then their fill masks, for loads two at a time.
    masks_.resize(shortNumeric_.size() * 2);
    for (std::size_t i = 0; i < shortNumeric_.size(); ++i) {
        masks_[i] = shortNumeric_[i].keep;
        masks_[shortNumeric_.size() + i] = shortNumeric_[i].fill;
    }
#endif
    types_.reserve(h->fields.size());
    for (const FieldSpec& f : h->fields)
        types_.push_back(f.type);
    memoTexts_.resize(memo_.size());
    blanks_.assign(widest, ' ');
    numbers_.assign(fieldsOf_[0].size(), 0.0);
    logicals_.assign(fieldsOf_[1].size(), 0);
    texts_.assign(fieldsOf_[2].size(), std::string_view());
    const std::size_t perWindow = std::max<std::size_t>(1, kWindowBytes / recordLength_);
    records_.assign(kLead + perWindow * recordLength_, ' ');
    clear();
}

Scan::~Scan() = default;

bool Scan::next() {
    if (ended_)
        return false;
    const std::uint32_t n = current_ + 1;
    if (n >= first_ + held_ && !fill(n)) {
        ended_ = true;
        current_ = 0;
        clear();
        return false;
    }
    current_ = n;
    decode(records_.data() + kLead + static_cast<std::size_t>(n - first_) * recordLength_);
    return true;
}

bool Scan::fill(std::uint32_t n) {
    held_ = 0;
    const std::uint32_t got =
        scansource::copyRecords(*table_.d, n, records_.data() + kLead, records_.size() - kLead);
    first_ = n;
    held_ = got;
    return got > 0;
}

void Scan::decode(const unsigned char* rec) {
    deleted_ = rec[0] == '*';
    const auto* chars = reinterpret_cast<const char*>(rec);
    // As parseNumberInRecord does, with the masks of each field made once and, as the usual
    // form is the only one met in most records, no branch until all are read.
    double* numbers = numbers_.data();
    bool usual = true;
    std::size_t k = 0;
#if defined(__SSE2__)
    // Four at a time: the digits of each made numbers in steps that join neighbours (pairs,
    // fours, eight), the four numbers in one vector at the end.
    if (shortNumeric_.size() >= 4) {
        const std::size_t count = shortNumeric_.size();
        const ShortNumber* places = shortNumeric_.data();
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
        usual = _mm_movemask_epi8(known) == 0xFFFF && blankAfterDigit == 0;
    }
#endif
    for (; k < shortNumeric_.size(); ++k) {
        const ShortNumber& p = shortNumeric_[k];
        std::uint64_t x;
        std::memcpy(&x, chars + p.end - 8, sizeof x);
        x = (x & p.keep) | p.fill;
        usual &= detail::isRightAligned(x);
        // Exact as a double below 2^52: the whole number put into the mantissa of 2^52.
        numbers[p.slot] =
            std::bit_cast<double>(0x4330000000000000ull | detail::rightAlignedWhole(x)) - 0x1p52;
    }
    if (!usual) [[unlikely]]
        for (const ShortNumber& p : shortNumeric_)
            numbers[p.slot] = parseNumberInRecord(chars + p.end - p.length, p.length);
    for (const Place& p : numeric_)
        numbers_[p.slot] = parseNumberInRecord(chars + p.offset, p.length);
    // Eight at a time where they follow each other, as dbf::isTrue of each byte.
    unsigned char* logicals = logicals_.data();
    for (const LogicalRun& run : logicalRuns_) {
        std::uint32_t i = 0;
        for (; i + 8 <= run.count; i += 8) {
            constexpr std::uint64_t ones = 0x0101010101010101ull;
            std::uint64_t x;
            std::memcpy(&x, rec + run.offset + i, sizeof x);
            x |= 0x20 * ones;
            const std::uint64_t yes =
                detail::zeroBytes(x ^ ('t' * ones)) | detail::zeroBytes(x ^ ('y' * ones));
            const std::uint64_t bytes = yes >> 7;
            std::memcpy(logicals + run.slot + i, &bytes, sizeof bytes);
        }
        for (; i < run.count; ++i)
            logicals[run.slot + i] = dbf::isTrue(rec[run.offset + i]) ? 1 : 0;
    }
    for (const Place& p : plain_)
        texts_[p.slot] = std::string_view(chars + p.offset, p.length);
    for (std::size_t i = 0; i < memo_.size(); ++i) {
        const Place& p = memo_[i];
        const unsigned char* run = memos_.bytes.data();
        texts_[p.slot] = scansource::memo(*table_.d, rec + p.offset, current_, p.offset, p.length,
                                          memos_, memoTexts_[i]);
        if (memos_.bytes.data() != run)
            keepTexts(i, memos_.before);
    }
}

// The run of memo blocks was read anew for the memo field `upTo`: the texts of the fields
// before it that lie in the run before (`before`, which the next run overwrites) are copied.
void Scan::keepTexts(std::size_t upTo, const std::vector<unsigned char>& before) {
    const auto from = reinterpret_cast<std::uintptr_t>(before.data());
    for (std::size_t j = 0; j < upTo; ++j) {
        std::string_view& text = texts_[memo_[j].slot];
        const auto at = reinterpret_cast<std::uintptr_t>(text.data());
        if (!text.empty() && at >= from && at < from + before.size()) {
            memoTexts_[j].assign(text);
            text = memoTexts_[j];
        }
    }
}

// Every field empty, as at the table's end of file: blanks to the width of a C or D field.
void Scan::clear() {
    deleted_ = false;
    std::fill(numbers_.begin(), numbers_.end(), 0.0);
    std::fill(logicals_.begin(), logicals_.end(), 0);
    for (const Place& p : plain_)
        texts_[p.slot] = std::string_view(blanks_.data(), p.length);
    for (const Place& p : memo_)
        texts_[p.slot] = std::string_view();
}

FieldValue Scan::value(int position) const {
    if (!at(position))
        return {};
    switch (types_[static_cast<std::size_t>(position - 1)]) {
    case FieldType::Numeric:
        return number(position);
    case FieldType::Logical:
        return logical(position);
    default:
        return std::string(text(position));
    }
}

void Scan::noPosition(int position) const {
    scansource::noPosition(*table_.d, position);
}

} // namespace corvanth::table
