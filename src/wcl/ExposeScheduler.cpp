// Window class library: the delivery of EXPOSE.
#include "ExposeScheduler.h"

#include "Window.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace corvanth::wcl {

// Gathers the windows that are due an EXPOSE and sends it to them from the event loop. request()
// queues a window once and posts a single flush() for the whole batch. flush() resets the flag and
// takes the list before sending, so a request made during delivery starts a new batch.
QList<QPointer<Window>>& ExposeScheduler::pending() {
    static QList<QPointer<Window>> windows;
    return windows;
}

bool& ExposeScheduler::posted() {
    static bool flag = false;
    return flag;
}

void ExposeScheduler::request(Window* window) {
    if (!window || window->isClosed() || pending().contains(window))
        return;
    pending().append(window);
    if (!posted()) {
        posted() = true;
        QMetaObject::invokeMethod(QCoreApplication::instance(), &ExposeScheduler::flush,
                                  Qt::QueuedConnection);
    }
}

void ExposeScheduler::flush() {
    posted() = false;
    const QList<QPointer<Window>> windows = std::exchange(pending(), {});
    for (const QPointer<Window>& window : windows) {
        if (!window || window->isClosed())
            continue;
        window->inExpose_ = true;
        window->SEND(QStringLiteral("EXPOSE"));
        // The EXPOSE method may have destroyed the window, so the guarded pointer is tested again.
        if (window) {
            window->inExpose_ = false;
            window->exposeArmed_ = false;
        }
    }
}

} // namespace corvanth::wcl
