// Tests of the window class library: shows one window of each frame the library gives (a
// dialog with its system menu, a form window, a bare title bar with and without a caption, a
// template without a caption bar) and prints each one's name and native window id, one a
// line; frames.sh reads what each asks the window manager for. It ends when its input closes.
#include "wcl/DialogTemplate.h"
#include "wcl/WindowKinds.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

using namespace corvanth::wcl;

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    struct Case {
        const char* name;
        bool dialog;
        const char* statements;
        bool systemMenu;
    } cases[] = {
        {"dialog", true, "caption \"A dialog\"", true},
        {"form", false, "caption \"A form\"", true},
        {"bare-caption", true, "caption \"No system menu\"", false},
        {"bare-empty", true, "", false},
        {"no-caption-bar", true, "titlebar none", false},
    };
    int row = 0;
    for (const Case& c : cases) {
        Window* w = c.dialog ? static_cast<Window*>(new DATADIALOG(nullptr))
                             : static_cast<Window*>(new DATAWINDOW(nullptr));
        w->INIT(parseDialogTemplate(
            QStringLiteral("dialog Frame 120 40\n%1").arg(QLatin1String(c.statements)),
            QStringLiteral("Frame")));
        if (!c.systemMenu)
            w->ENABLESYSTEMMENU(false);
        w->move(20 + 40 * row, 20 + 90 * row);
        ++row;
        w->SHOW();
        std::printf("%s 0x%llx\n", c.name, static_cast<unsigned long long>(w->winId()));
    }
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            application.quit();
    });
    return application.exec();
}
