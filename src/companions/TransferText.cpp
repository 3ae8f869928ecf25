// View companions: the transfer-out writer.
#include "TransferText.h"

#include "app/ProgramState.h"
#include "app/TextRules.h"
#include "app/layouts/TableLayouts.h"
#include "views/PlainText.h"

#include <algorithm>
#include <vector>

namespace corvanth::companions {

namespace {

using app::state;
using namespace std::string_view_literals;

constexpr std::string_view kCrLf = "\r\n"sv;

// Brings a level into the range the switches below handle: -1 becomes 0 and 7 becomes 3. After
// this, the default case in several() can only mean WithEverything.
int clampLevel(int level) {
    return std::clamp(level, 0, 3);
}

bool withSoWhat(int level) {
    return level == WithSoWhats || level == WithEverything;
}

bool withPointers(int level) {
    return level == WithPointers || level == WithEverything;
}

// The comma fold appends the pieces strictly from left to right, so the argument order is the
// order in the text.
template <typename... Pieces> void append(std::string& text, const Pieces&... pieces) {
    (text.append(pieces), ...);
}

} // namespace

TransferText::TransferText() = default;

// Works on whatever record the element table stands on, so a seek to the wanted element has to
// come first.
void TransferText::getPointers() {
    const table::Table& halvoren = *state().halvorenDbf;
    std::vector<std::string> names;
    names.reserve(app::RELATED_COUNT + app::EXPANDING_COUNT);
    // Walks the related and the expanding links in one run, which relies on their field positions
    // following one another without a gap.
    for (int pos = app::FARG_B1; pos <= app::FARG_C_LAST; ++pos) {
        // Every value is looked up, 0 and negative ones too; a name comes once per field.
        const app::ProbeTermRow* row = terms_.byNumber(views::termLink(halvoren.readNumber(pos)));
        if (row && !views::blankTerm(row->term))
            names.push_back(row->term);
    }
    views::sortByUpperCase(names);
    // With no names the line stays a single blank. The names "Beta" and "alpha" give " alpha;
    // Beta".
    pointerLine_ = " ";
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (k > 0)
            pointerLine_.append("; ");
        pointerLine_.append(app::trimRight(names[k]));
    }
}

// Leaves the element table on the record found, and readRest() depends on that position for the So
// What text and the pointers.
bool TransferText::read(std::int16_t element, Member& member) {
    auto& s = state();
    table::Table& halvoren = *s.halvorenDbf;
    if (!halvoren.seek(element))
        return false;
    const double sourceKey = halvoren.readNumber(app::field::AI);
    member.citation = halvoren.readText(app::field::FCM);
    table::Table& tesk = *s.teskDbf;
    // An element whose source is not found still counts as read; its source is just empty.
    member.source = tesk.seek(views::elementNumber(sourceKey)) ? tesk.readText(app::field::NORAND)
                                                               : std::string();
    return true;
}

// The So What text and the pointer line, read from the record HALVOREN.DBF stands on.
void TransferText::readRest(int level, Member& member) {
    if (withSoWhat(level))
        member.soWhat = state().halvorenDbf->readText(app::field::OOP);
    // Below level 2 the pointer line is not rebuilt and keeps its earlier value, which those
    // levels do not append.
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
    // The levels differ in their spacing as well as their parts: level 2 sets two line ends before
    // the pointer heading, level 3 only one. The cases therefore cannot simply be built on one
    // another.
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
    // An empty function tests as false, and calling one would throw std::bad_function_call.
    const bool busyPerMember = busy && withPointers(level);
    std::string& t = outgoing_;
    // Drops any earlier text. If none of the elements is found, this single blank is the whole
    // result.
    t.assign(" ");
    for (const std::int16_t element : elements) {
        Member m;
        // Skipped before busy(true), so a missing element cannot leave the busy state switched on.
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

// Converts the text in place, so it has to follow single() or several(); both start a new text and
// discard a converted one.
void TransferText::rtfClear() {
    outgoing_ = views::rtfClear(outgoing_);
}

} // namespace corvanth::companions
