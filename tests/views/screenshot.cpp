// Tests of the probe-view windows: a picture of a probe workspace on the sample knowledge base.
// Starts the program's start-up on the folder given, launches a probe from the launch window as
// a person would, moves to the second member, and saves the shell window as a PNG. Run by
// screenshot.sh under Xvfb.
//   viewswin_screenshot KB-FOLDER OUT.PNG [TERM]
#include "app/App.h"
#include "app/Shell.h"
#include "views/ProbeLaunchWindow.h"
#include "views/Register.h"
#include "views/WorkspaceWindow.h"
#include "wcl/ButtonControls.h"
#include "wcl/ControlRegistry.h"
#include "wcl/ListControls.h"
#include "wcl/UiHook.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

using namespace corvanth;

namespace {

// Deferred deletes are sent by type because processEvents() may leave them queued. Several rounds
// are run since handling one event can post the next.
void settle(int rounds = 20) {
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Keeps the last match in allWidgets() order. The result is null when no open window has the class
// name or when that last match is not a W, so callers test it before use.
template <class W> W* newest(const QString& className) {
    W* found = nullptr;
    for (QWidget* w : QApplication::allWidgets()) {
        if (auto* window = qobject_cast<wcl::Window*>(w);
            window && !window->isClosed() && window->className() == className)
            found = dynamic_cast<W*>(window);
    }
    return found;
}

// Returns false when the launch window, the term or the workspace does not turn up, or when the
// PNG cannot be written.
bool photograph(app::VELK_SHELLWINDOW& shell, const QString& term, const QString& out) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<wcl::Window*>(w);
            window && window->className() == QLatin1String("HELLO"))
            window->ENDWINDOW();
    }
    shell.mainWindow()->resize(900, 560);
    shell.mainWindow()->move(0, 0);
    settle();
    shell.ROUTE(QStringLiteral("DRUMEVIEW"));
    settle();
    auto* launch = newest<views::DRUMEVIEW>(QStringLiteral("DRUMEVIEW"));
    if (!launch)
        return false;
    auto* list = launch->control<wcl::LISTBOX>(QStringLiteral("LISTBOX1"));
    int item = 0;
    // Items count from 1, which leaves 0 free to mean not found, and the loop stops at the first
    // match.
    for (int i = 1; i <= list->ITEMCOUNT() && item == 0; ++i) {
        if (list->GETITEM(i).trimmed() == term)
            item = i;
    }
    if (item == 0)
        return false;
    // Qt rows count from 0, so item 1 is row 0.
    list->setCurrentRow(item - 1);
    launch->control<wcl::PUSHBUTTON>(QStringLiteral("PUSHBUTTON1"))->click();
    settle();
    auto* ws = newest<views::PROBEYIELDALT>(QStringLiteral("PROBEYIELDALT"));
    if (!ws)
        return false;
    ws->focusedPage()->control<wcl::PUSHBUTTON>(QStringLiteral("BUTTON_NEXT"))->click();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(ws->frame()))
        sub->move(16, 12);
    settle(40);
    return shell.mainWindow()->grab().save(out);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // By default Qt quits once the last visible window closes; here FILEEXIT ends the run instead.
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc < 3) {
        std::fprintf(stderr, "usage: viewswin_screenshot KB-FOLDER OUT.PNG [TERM]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    const QString term = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("Home");
    views::registerWindowClasses();
    // Start-up asks for the browser control; the picture needs none.
    wcl::ControlRegistry::instance().add(
        QStringLiteral("Shell.Explorer"),
        [](const wcl::ControlContext&) { return std::unique_ptr<wcl::HostedControl>(); });
    wcl::UiHook hook;
    // Answers message boxes without a person: Yes where it is offered, otherwise the first button,
    // or 1 when the list of buttons is empty.
    hook.messageBox = [](const wcl::MessageBoxRequest& r) {
        return r.buttons.contains(wcl::BoxYes) ? int(wcl::BoxYes) : r.buttons.value(0, 1);
    };
    wcl::setUiHook(hook);

    app::APP program(argv[1]);
    bool saved = false;
    QTimer poll;
    poll.setInterval(20);
    // The lambda holds locals of main by reference, which is sound because they outlive the event
    // processing inside START().
    QObject::connect(&poll, &QTimer::timeout, [&] {
        app::VELK_SHELLWINDOW* shell = app::shell();
        if (!shell || !shell->isVisible())
            return;
        // Stopped first, because photograph() processes events itself and another tick would start
        // a second picture inside the first.
        poll.stop();
        saved = photograph(*shell, term, out);
        // Called whether or not the picture succeeded; the outcome outlives START() in saved and
        // decides the exit code.
        shell->FILEEXIT();
    });
    poll.start();
    program.START();
    if (!saved) {
        std::fprintf(stderr, "no picture was taken\n");
        return 1;
    }
    std::printf("%s written\n", argv[2]);
    return 0;
}
