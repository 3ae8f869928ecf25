// View companions: the transfer-out writer. It turns one member, or several members of a view,
// into one text with fixed headings and separator lines, at one of four amount levels, reading
// the elements from HALVOREN.DBF, their sources from TESK.DBF and the names of their pointers
// from ProbeTermList (the open tables and lists of app::state(), read only).
//
// Every window that transfers out holds one TransferText: its OutgoingText and its pointer line.
// The window's Next builds the text (single() or several()), converts it (rtfClear()) and hands
// outgoingText() to delivery:
//
//   TransferText text;
//   text.several(elements, level, busyPointer);   // or text.single(element, level)
//   text.rtfClear();
//   deliverToClipboard(text.outgoingText());
//
// The texts are 8-bit as stored; CR LF ends each line. The stored rich texts are joined as they
// are, and only the conversion afterwards turns their paragraph codes into line ends.
#pragma once

#include "views/ProbeTerms.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanth::companions {

inline constexpr std::string_view kEndLine = "----- End of Trellide -----";
inline constexpr std::string_view kPointerHeading = "----- Context/Matrix Pointers -----";
inline constexpr std::string_view kSoWhatHeading = "SO WHAT OBSERVATIONS";

// The amount levels of the Transfer Out slider.
enum TransferLevel : int {
    CitationAndSource = 0, // "Citation(s) and source only"
    WithSoWhats = 1,       // "with So What's"
    WithPointers = 2,      // "with pointers"
    WithEverything = 3,    // "with So What's and pointers"
};

// Called with true when a member's citation and source have been read and its pointer line is
// about to be built, and with false once its block has been appended; only at levels 2 and 3.
using MemberBusy = std::function<void(bool busy)>;

class TransferText {
public:
    TransferText();

    const std::string& outgoingText() const { return outgoing_; }
    const std::string& pointerLine() const { return pointerLine_; }

    // OutgoingText := the text of one member. A missing element still gives a text: an empty
    // citation and source, with the So What text and the pointers read from the element table
    // where the failed search left it (its end, where every field reads blank).
    void single(std::int16_t element, int level);
    // OutgoingText := " " followed by one block per member, in the order given; a member whose
    // element is missing is left out.
    void several(const std::vector<std::int16_t>& elements, int level, const MemberBusy& busy = {});
    // The pointer line of the element record HALVOREN.DBF stands on: the names of the probe
    // terms its 36 link fields bear (one per field, blank-led names left out), sorted without
    // regard to case, joined by "; " after a leading blank. Moves no record pointer.
    void getPointers();
    // OutgoingText := its plain-text form.
    void rtfClear();

private:
    struct Member {
        std::string citation, source, soWhat;
    };
    // Seeks the element and reads its citation and source; false when the element is missing,
    // in which case the table stands at its end.
    bool read(std::int16_t element, Member& member);
    void readRest(int level, Member& member);

    views::ProbeTermIndex terms_;
    std::string outgoing_;
    std::string pointerLine_;
};

} // namespace corvanth::companions
