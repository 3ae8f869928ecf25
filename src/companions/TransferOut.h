// View companions: what the Transfer Out windows decide apart from their widgets. Both twin
// families (Focused, Fuzzy) use it alike; each reads the view slot of its own family.
//
// The Transfer Out window (TRANSFERFOCUSED, TRANSFERFUZZY) drives a TransferOutView:
//   POSTINIT    view := TransferOutView(family, the owning workspace's term); show its three
//               lines; "The citation referred to above", "To the clipboard", slider at 0
//   NEXTBUTTON  selection: handOver(level, to clipboard), then the options window; otherwise
//               view.write(text, what, level, busy), RTFCLEAR, delivery; then it closes
//
// The options window (TRANSFERFOCUSEDOPTIONS, TRANSFERFUZZYOPTIONS) drives a TransferOptions:
//   PREINIT        options := TransferOptions(family); its list is options.entries()
//   LISTBOXSELECT  options.select(the selected positions, in list order); Next enabled
//   NEXTBUTTON     busy pointer; if (options.write(text)) RTFCLEAR, default pointer, delivery
//                  by the hand-over's target; else the default pointer; then it closes
#pragma once

#include "TransferText.h"

#include "app/ProgramState.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvanth::companions {

using app::Family;

// The three choices of "What ?".
enum class TransferWhat { Member, Selection, All };

inline constexpr std::string_view kTransferStatusText =
    "Transfer-out duplicates, but does not delete Trellides";

// What a Transfer Out window copies from its family's current view slot when it opens; later
// moves on the page do not change it.
class TransferOutView {
public:
    TransferOutView(Family family, std::string_view probeTerm);

    const std::vector<std::int16_t>& elements() const { return elements_; }
    std::int16_t currentMember() const { return currentMember_; }
    // "Focused view of <term>" (Fuzzy: "Fuzzy view of "), the term without trailing blanks.
    const std::string& viewLine() const { return viewLine_; }
    // "Member <i> of <n>".
    const std::string& positionLine() const { return positionLine_; }
    // The current member's title.
    const std::string& titleLine() const { return titleLine_; }

    // Next on the member or the whole-view path: OutgoingText of `text` becomes the member's
    // single-member text, or the several-member text of every member, at `level`. `busy` goes
    // on for each member at levels 2 and 3 of the whole view. Nothing for the selection path.
    void write(TransferText& text, TransferWhat what, int level, const MemberBusy& busy) const;

private:
    std::vector<std::int16_t> elements_;
    std::int16_t currentMember_ = 0;
    std::string viewLine_, positionLine_, titleLine_;
};

// The hand-over of the selection path: TransferLevel and TransferToClipboard.
void handOver(int level, bool toClipboard);

// What an options window copies when it opens, and its selection.
class TransferOptions {
public:
    explicit TransferOptions(Family family);

    // One entry per member, in member order: a pad (three blanks below 10, one below 100, none
    // from 100 on), the number, "  | " and the member's title; sorted, they keep that order.
    const std::vector<std::string>& entries() const { return entries_; }
    const std::vector<std::int16_t>& elements() const { return elements_; }

    // A change of the selection: the 1-based positions of the selected entries, in list order.
    void select(const std::vector<int>& positions);
    // Next is enabled from the first change of the selection on.
    bool nextEnabled() const { return changed_; }
    // The selected elements in member order; the single value 0 once the selection was emptied.
    const std::vector<std::int16_t>& selectedElements() const { return selected_; }

    // Next: when the first selected element is above 0, OutgoingText of `text` becomes the
    // several-member text of the selection at the hand-over's level, and true is returned;
    // false when there is nothing to write.
    bool write(TransferText& text) const;

private:
    std::vector<std::string> titles_;
    std::vector<std::int16_t> elements_;
    std::vector<std::string> entries_;
    std::vector<std::int16_t> selected_;
    bool changed_ = false;
};

} // namespace corvanth::companions
