// Web mode: the shared address history.
#include "AddressHistory.h"

namespace corvanth::webmode {

// Keeps one list ordered from newer to older and a 1-based position in it, which going back raises
// and going forward lowers.
void AddressHistory::clear() {
    entries_.clear();
    position_ = 1;
}

QString AddressHistory::current() const {
    return position_ >= 1 && position_ <= entries_.size() ? entries_.at(position_ - 1) : QString();
}

void AddressHistory::update(const QString& text) {
    const int k = static_cast<int>(entries_.size());
    if (k > 0 && position_ <= k && text == entries_.at(position_ - 1))
        return;
    if (position_ > 1 && position_ - 1 <= k && text == entries_.at(position_ - 2)) {
        --position_;
        return;
    }
    // Dropping the front entry shifts the rest down by one, so the position moves too and still
    // names the same entry.
    if (k >= kMaxEntries && position_ > 1) {
        entries_.removeFirst();
        --position_;
    }
    // With C, B, A at position 2, recording D gives C, D, B, A: D is current, and forward still
    // leads to C.
    entries_.insert(qMin(position_ - 1, static_cast<int>(entries_.size())), text);
    while (entries_.size() > kMaxEntries)
        entries_.removeLast();
}

bool AddressHistory::back() {
    if (entries_.size() - position_ <= 0)
        return false;
    ++position_;
    return true;
}

bool AddressHistory::forward() {
    if (position_ <= 1)
        return false;
    --position_;
    return true;
}

QStringList AddressHistory::dropDown() const {
    return entries_.mid(position_ - 1);
}

AddressHistory& browserHistory() {
    static AddressHistory history;
    return history;
}

} // namespace corvanth::webmode
