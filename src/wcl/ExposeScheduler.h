// Window class library: the delivery of EXPOSE. A window's EXPOSE runs after it has been
// painted, and, when a window closes, on the windows it covered (its owner and the pages shown
// in its owner's tab controls). Requests are gathered and delivered once each from the event
// loop, never inside a paint event; a paint that EXPOSE itself causes does not ask again.
#pragma once

#include <QList>
#include <QPointer>

namespace corvanth::wcl {

class Window;

class ExposeScheduler {
public:
    static void request(Window* window);
    // Delivers what is pending now (also run from the event loop).
    static void flush();

private:
    static QList<QPointer<Window>>& pending();
    static bool& posted();
};

} // namespace corvanth::wcl
