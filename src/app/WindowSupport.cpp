// Application frame: the shared pieces of the system's windows.
#include "WindowSupport.h"

#include "ProgramState.h"
#include "TextRules.h"

#include "rtf/Cp1252.h"
#include "wcl/Menu.h"
#include "wcl/Services.h"
#include "wcl/ShellWindow.h"

#include <cstdlib>
#include <utility>

namespace corvanth::app {

namespace {

// The ending is built on the first call, so it can be used at any point of the program's start. It
// begins empty, which endProgram() reads as leaving the process.
ProgramEnd& programEnd() {
    static ProgramEnd end;
    return end;
}

} // namespace

wcl::SHELLWINDOW* shellWindow() {
    if (state().shell)
        return state().shell;
    return wcl::SHELLWINDOW::current();
}

void shellPointer(int kind) {
    if (auto* shell = shellWindow())
        shell->POINTER(kind);
}

void shellStatusText(const QString& text) {
    if (auto* shell = shellWindow())
        shell->STATUSBAROBJ()->SETTEXT(text);
}

void repaintShell() {
    if (auto* shell = shellWindow())
        shell->REPAINT();
}

void setMenuItems(wcl::MENU* menu, std::initializer_list<std::uint16_t> commands, bool enable) {
    if (!menu)
        return;
    for (std::uint16_t command : commands) {
        if (enable)
            menu->ENABLEITEM(command);
        else
            menu->DISABLEITEM(command);
    }
}

void applyMenuChanges(wcl::MENU* menu, const std::vector<MenuChange>& changes) {
    if (!menu)
        return;
    for (const MenuChange& change : changes)
        setMenuItems(menu, {change.command}, change.enable);
}

// The menu is looked up at each call, so the changes reach whichever menu the shell has now;
// without a shell the null menu makes the call do nothing.
void applyMenuChanges(const std::vector<MenuChange>& changes) {
    auto* shell = shellWindow();
    applyMenuChanges(shell ? shell->menu() : nullptr, changes);
}

void deliverToClipboard(std::string_view text8bit, wcl::Window* owner) {
    wcl::CLIPBOARD clipboard;
    clipboard.CLEAR();
    clipboard.INSERT(shown(text8bit));
    wcl::TEXTBOX(owner, QString::fromUtf8(kClipboardNoticeTitle), QStringLiteral(" "), 0).SHOW();
}

QString shown(std::string_view stored) {
    return rtf::fromCp1252(stored);
}

std::string stored(const QString& text) {
    return rtf::toCp1252(text);
}

// False has two causes: the name is not registered, or the registered class gave no window when
// opened.
bool openWindow(const QString& className, wcl::Window* owner) {
    if (!wcl::WindowClasses::contains(className))
        return false;
    return wcl::WindowClasses::open(className, owner) != nullptr;
}

bool openWindow(wcl::WindowClassName className, wcl::Window* owner) {
    return openWindow(className.toString(), owner);
}

// Hands back the ending that was in force, so a test can put it back afterwards; an empty one
// restores the process exit.
ProgramEnd setProgramEnd(ProgramEnd end) {
    return std::exchange(programEnd(), std::move(end));
}

void endProgram() {
    // An installed ending returns to the caller, while std::exit does not and skips the
    // destructors of objects still on the stack, such as those of main.
    if (programEnd()) {
        programEnd()();
        return;
    }
    // The tables are closed already; nothing is left to save.
    std::exit(0);
}

} // namespace corvanth::app
