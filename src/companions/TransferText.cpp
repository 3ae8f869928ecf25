// View companions: the transfer-out writer.
#include "TransferText.h"

#include "app/ProgramState.h"
#include "app/TableLayouts.h"
#include "app/TextRules.h"
#include "views/PlainText.h"

#include <algorithm>

namespace corvanth::companions {

namespace {

using app::state;
using namespace std::string_view_literals;

constexpr std::string_view kCrLf = "\r\n"sv;

// Keys and numbers are held as 16-bit whole numbers.
std::int16_t key16(double value) {
    return static_cast<std::int16_t>(static_cast<std::int32_t>(value));
}

// Upper case of one Windows-1252 character: the ASCII letters and the accented letters that
// have a capital form.
unsigned char upper(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A:
        return 0x8A; // s caron
    case 0x9C:
        return 0x8C; // oe
    case 0x9E:
        return 0x8E; // z caron
    case 0xFF:
        return 0x9F; // y diaeresis
    default:
        return c;
    }
}

bool upperLess(const std::string* a, const std::string* b) {
    return std::lexicographical_compare(
        a->begin(), a->end(), b->begin(), b->end(), [](char x, char y) {
            return upper(static_cast<unsigned char>(x)) < upper(static_cast<unsigned char>(y));
        });
}

int clampLevel(int level) {
    return std::clamp(level, 0, 3);
}

bool withSoWhat(int level) {
    return level == WithSoWhats || level == WithEverything;
}

bool withPointers(int level) {
    return level == WithPointers || level == WithEverything;
}

template <typename... Pieces> void append(std::string& text, const Pieces&... pieces) {
    (text.append(pieces), ...);
}

} // namespace

TransferText::TransferText() = default;

void TransferText::getPointers() {
    const table::Table& halvoren = *state().halvorenDbf;
    std::vector<const std::string*> names;
    names.reserve(app::RELATED_COUNT + app::EXPANDING_COUNT);
    for (int pos = app::FARG_B1; pos <= app::FARG_C_LAST; ++pos) {
        // Every value is looked up, 0 and negative ones too; a name comes once per field.
        const auto number = static_cast<std::uint16_t>(key16(halvoren.readNumber(pos)));
        const app::ProbeTermRow* row = terms_.find(number);
        if (row && !(row->term.size() > 0 && row->term.front() == ' '))
            names.push_back(&row->term);
    }
    std::stable_sort(names.begin(), names.end(), upperLess);
    pointerLine_ = " ";
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (k > 0)
            pointerLine_.append("; ");
        pointerLine_.append(app::trimRight(*names[k]));
    }
}

bool TransferText::read(std::int16_t element, Member& member) {
    auto& s = state();
    table::Table& halvoren = *s.halvorenDbf;
    if (!halvoren.seek(element))
        return false;
    const double sourceKey = halvoren.readNumber(app::field::AI);
    member.citation = halvoren.readText(app::field::FCM);
    table::Table& tesk = *s.teskDbf;
    member.source = tesk.seek(key16(sourceKey)) ? tesk.readText(app::field::NORAND) : std::string();
    return true;
}

// The So What text and the pointer line, read from the record HALVOREN.DBF stands on.
void TransferText::readRest(int level, Member& member) {
    if (withSoWhat(level))
        member.soWhat = state().halvorenDbf->readText(app::field::OOP);
    if (withPointers(level))
        getPointers();
}

void TransferText::single(std::int16_t element, int level) {
    level = clampLevel(level);
    Member m;
    // A missing element leaves the table at its end: the rest reads blank there.
    read(element, m);
    readRest(level, m);
    std::string& t = outgoing_;
    t.clear();
    append(t, m.citation, kCrLf, m.source);
    switch (level) {
    case WithSoWhats:
        append(t, kCrLf, kSoWhatHeading, kCrLf, kCrLf, m.soWhat);
        break;
    case WithPointers:
        append(t, kCrLf, kCrLf, kPointerHeading, kCrLf, kCrLf, pointerLine_);
        break;
    case WithEverything:
        append(t, kCrLf, kPointerHeading, kCrLf, kCrLf, pointerLine_, kCrLf, kCrLf, kSoWhatHeading,
               kCrLf, kCrLf, m.soWhat);
        break;
    default:
        break;
    }
}

void TransferText::several(const std::vector<std::int16_t>& elements, int level,
                           const MemberBusy& busy) {
    level = clampLevel(level);
    const bool busyPerMember = busy && withPointers(level);
    std::string& t = outgoing_;
    t.assign(" ");
    for (const std::int16_t element : elements) {
        Member m;
        if (!read(element, m))
            continue;
        if (busyPerMember)
            busy(true);
        readRest(level, m);
        switch (level) {
        case CitationAndSource:
            append(t, m.citation, m.source, kEndLine, kCrLf, kCrLf);
            break;
        case WithSoWhats:
            append(t, m.citation, kCrLf, m.source, kCrLf, kSoWhatHeading, kCrLf, kCrLf, m.soWhat,
                   kCrLf, kEndLine, kCrLf, kCrLf);
            break;
        case WithPointers:
            append(t, kCrLf, m.citation, kCrLf, m.source, kCrLf, kPointerHeading, kCrLf, kCrLf,
                   pointerLine_, kCrLf, kCrLf, kEndLine, kCrLf);
            break;
        default:
            append(t, kCrLf, m.citation, kCrLf, m.source, kCrLf, kPointerHeading, kCrLf, kCrLf,
                   pointerLine_, kCrLf, kCrLf, kSoWhatHeading, kCrLf, kCrLf, m.soWhat, kCrLf,
                   kEndLine, kCrLf);
            break;
        }
        if (busyPerMember)
            busy(false);
    }
}

void TransferText::rtfClear() {
    outgoing_ = views::rtfClear(outgoing_);
}

} // namespace corvanth::companions
