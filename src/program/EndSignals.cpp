// The program: ending on a signal.
#include "EndSignals.h"

#include "app/Shell.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace corvanth::program {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The signal handler only writes a byte into this pipe; the GUI thread reads it.
int endPipe[2] = {-1, -1};

void onEndSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(endPipe[1], &byte, 1);
    errno = saved;
}

void setHandler(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kEndSignals)
        ::sigaction(s, &action, nullptr);
}

// Ends the program as File > Exit does once the shell shows and nothing waits for an answer.
bool endWhenIdle() {
    app::VELK_SHELLWINDOW* shell = app::shell();
    if (!shell || !shell->isVisible() || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget())
        return false;
    shell->setCONFIRMCLOSE(false);
    shell->ENDWINDOW();
    return true;
}

void endRequested(QSocketNotifier* notifier) {
    char bytes[16];
    while (::read(endPipe[0], bytes, sizeof bytes) > 0) {
    }
    notifier->setEnabled(false);
    setHandler(SIG_DFL);
    if (endWhenIdle())
        return;
    auto* retry = new QTimer(qApp);
    retry->setInterval(100);
    QObject::connect(retry, &QTimer::timeout, retry, [retry] {
        if (endWhenIdle())
            retry->stop();
    });
    retry->start();
}

} // namespace

void endOnSignals() {
    if (endPipe[0] >= 0 || ::pipe2(endPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(endPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [notifier] { endRequested(notifier); });
    setHandler(onEndSignal);
}

} // namespace corvanth::program
