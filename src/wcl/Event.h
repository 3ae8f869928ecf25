// Window class library: what the library hands to a window method it calls by name. Carries
// the event's name, the control that raised it (if any) and the event's arguments; raw
// messages for DISPATCH carry their message number and parameters.
#pragma once

#include <QString>
#include <QVariantList>

namespace corvanth::wcl {

class Control;

struct Event {
    QString name;
    Control* control = nullptr;
    QVariantList args;
    // DISPATCH only: the raw message number and its parameters.
    unsigned message = 0;
    qint64 wParam = 0;
    qint64 lParam = 0;

    QVariant arg(int i) const { return i < args.size() ? args.at(i) : QVariant(); }
};

} // namespace corvanth::wcl
