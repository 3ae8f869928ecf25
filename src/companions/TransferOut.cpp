// View companions: the Transfer Out windows' decisions.
#include "TransferOut.h"

#include "app/TextRules.h"
#include "views/SkipTo.h"
#include "views/ViewPage.h"

namespace corvanth::companions {

using app::state;

// Without a current slot only the view line is filled: the elements stay empty, the member number
// stays 0, and the other two lines stay blank.
TransferOutView::TransferOutView(Family family, std::string_view probeTerm) {
    viewLine_ = std::string(views::ViewPage::titlePrefix(family)) + app::trimRight(probeTerm);
    const app::CurrentMember member = app::currentViewMember(family);
    if (!member.slot)
        return;
    elements_ = member.slot->elements;
    currentMember_ = static_cast<std::int16_t>(member.number);
    if (const std::string* title = member.title())
        titleLine_ = *title;
    // The total is the number of titles in the slot: member 3 of a slot with 12 titles reads
    // "Member 3 of 12".
    const int n = static_cast<int>(member.slot->titles.size());
    positionLine_ = "Member " + std::to_string(currentMember_) + " of " + std::to_string(n);
}

void TransferOutView::write(TransferText& text, TransferWhat what, int level,
                            const MemberBusy& busy) const {
    switch (what) {
    case TransferWhat::Member: {
        const int i = currentMember_;
        // A view without members offers no Transfer Out; element 0 would be a missing one.
        const std::int16_t element =
            i >= 1 && i <= static_cast<int>(elements_.size()) ? elements_[i - 1] : std::int16_t{0};
        text.single(element, level);
        break;
    }
    case TransferWhat::All:
        text.several(elements_, level, busy);
        break;
    // Leaves the text untouched; this path goes through handOver() and TransferOptions::write()
    // instead.
    case TransferWhat::Selection:
        break;
    }
}

// Must run before the options window's Next, because TransferOptions::write() reads the level from
// the state at that moment, not when the window opens.
void handOver(int level, bool toClipboard) {
    state().transferLevel = static_cast<std::int16_t>(level);
    state().transferToClipboard = toClipboard;
}

TransferOptions::TransferOptions(Family family) {
    if (const app::ViewSlot* slot = app::currentViewMember(family).slot) {
        titles_ = slot->titles;
        elements_ = slot->elements;
    }
    // The skip-to windows list a view's members in the same form.
    entries_ = views::skipToEntries(titles_);
}

// Maps positions to elements: with elements 40, 41, 42, the positions 1 and 3 select 40 and 42.
// Positions outside the list are dropped.
void TransferOptions::select(const std::vector<int>& positions) {
    changed_ = true;
    selected_.clear();
    for (const int position : positions) {
        if (position >= 1 && position <= static_cast<int>(elements_.size()))
            selected_.push_back(elements_[position - 1]);
    }
    // The 0 stands for an emptied selection, and write() recognises it by looking at the first
    // value.
    if (selected_.empty())
        selected_.push_back(0);
}

bool TransferOptions::write(TransferText& text) const {
    // An untouched selection is empty and an emptied one starts with 0; both leave the text as it
    // was.
    if (selected_.empty() || selected_.front() <= 0)
        return false;
    text.several(selected_, state().transferLevel);
    return true;
}

} // namespace corvanth::companions
