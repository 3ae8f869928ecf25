// Table engine: a pass over every record of a table, decoded a record at a time (Scan.h).
#include "Scan.h"

#include "Bytes.h"
#include "Dbf.h"
#include "ScanSource.h"

#include <algorithm>
#include <cstring>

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
    std::vector<ShortNumbers::Field> shortNumeric;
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
            if (ShortNumbers::fits(place.length))
                shortNumeric.push_back({place.offset, place.length, slot});
            else
                numeric_.push_back(place);
            break;
        case FieldType::Logical:
            if (!logicalRuns_.empty() &&
                logicalRuns_.back().offset + logicalRuns_.back().count == place.offset)
                ++logicalRuns_.back().count;
            else
                logicalRuns_.push_back({place.offset, 1, slot});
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
    shortNumbers_ = ShortNumbers(shortNumeric);
    memoTexts_.resize(memo_.size());
    blanks_.assign(widest, ' ');
    numbers_.assign(numberFields().size(), 0.0);
    logicals_.assign(logicalFields().size(), 0);
    texts_.assign(textFields().size(), std::string_view());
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
    shortNumbers_.read(chars, numbers_.data());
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
        if (scansource::memoInRun(*table_.d, rec + p.offset, p.length, memos_, texts_[p.slot]))
            continue;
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
    switch (kinds_[static_cast<std::size_t>(position - 1)]) {
    case Kind::Number:
        return number(position);
    case Kind::Logical:
        return logical(position);
    case Kind::Text:
        break;
    }
    return std::string(text(position));
}

void Scan::noPosition(int position) const {
    scansource::noPosition(*table_.d, position);
}

} // namespace corvanth::table
