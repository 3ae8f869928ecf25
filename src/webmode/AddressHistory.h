// Web mode: the address history that every browser window shares: at most 33 addresses, entry 1
// the front end (the newest page when the user has not gone back), and the position of the
// current entry. Texts compare exactly. A new browser window empties it.
#pragma once

#include <QString>
#include <QStringList>

namespace corvanth::webmode {

class AddressHistory {
public:
    static constexpr int kMaxEntries = 33;

    void clear();
    // Records `text` as the current page: unchanged when it is the current entry, one step
    // towards the front when it is the entry before, otherwise inserted at the position (a full
    // history drops its oldest entry, or its front entry when the position is above 1).
    void update(const QString& text);
    // One step older / newer; false (and nothing changes) at the oldest entry / at entry 1.
    bool back();
    bool forward();

    // 1-based; 1 when the history is empty.
    int position() const { return position_; }
    const QStringList& entries() const { return entries_; }
    // The current entry; empty when the history is empty.
    QString current() const;
    // What the address box's drop-down list shows: the current entry and the older ones.
    QStringList dropDown() const;

private:
    QStringList entries_;
    int position_ = 1;
};

// The history the browser windows share.
AddressHistory& browserHistory();

} // namespace corvanth::webmode
