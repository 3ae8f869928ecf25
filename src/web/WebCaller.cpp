// Web mode: the caller side of CALLBROWSER.
#include "WebCaller.h"

#include "app/Menus.h"
#include "app/ProgramState.h"
#include "rtf/Cp1252.h"
#include "wcl/Services.h"
#include "wcl/ShellWindow.h"

#include <QDate>

namespace corvanth::web {

// The caller steps work through the shell pointer in the program state; without a shell, the mode
// switch does nothing.
std::string todayText() {
    return rtf::toCp1252(wcl::DATETEXT(QDate::currentDate()));
}

void enterWebMode() {
    wcl::SHELLWINDOW* shell = app::state().shell;
    if (!shell)
        return;
    shell->setMENU(std::make_unique<app::BROWSERMENU>(shell));
    if (shell->isMinimized() || shell->isMaximized())
        shell->showNormal();
    shell->TOTOP();
}

void callBrowser(std::string_view address) {
    // Stored before the message goes out: CALLBROWSER is sent without an argument, so the address
    // travels only through the state.
    app::state().urlToOpen = std::string(address);
    if (wcl::SHELLWINDOW* shell = app::state().shell)
        shell->SEND(QStringLiteral("CALLBROWSER"));
}

} // namespace corvanth::web
