// Probe views, window side: the shared pieces of the probe-view windows.
#include "WindowSupport.h"

#include "app/ProgramState.h"
#include "rtf/Cp1252.h"
#include "wcl/Menu.h"
#include "wcl/ShellWindow.h"
#include "wcl/WindowClasses.h"

#include <cstdlib>
#include <utility>

namespace corvanth::views {

namespace {

// Created on the first call, so a handler can be set before anything else here has run. Setting
// and running the handler share this one object.
ProgramEnd& programEnd() {
    static ProgramEnd end;
    return end;
}

} // namespace

wcl::SHELLWINDOW* shellWindow() {
    // The shell recorded in the program state wins over the library's current one. The result can
    // be null, so callers test it.
    if (app::state().shell)
        return app::state().shell;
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

// Entries are applied in list order, so the last one for a command decides. Without a shell or
// menu the changes are dropped, not kept for later.
void applyMenuChanges(const std::vector<MenuChange>& changes) {
    auto* shell = shellWindow();
    wcl::MENU* menu = shell ? shell->menu() : nullptr;
    if (!menu)
        return;
    for (const MenuChange& change : changes) {
        if (change.enable)
            menu->ENABLEITEM(change.command);
        else
            menu->DISABLEITEM(change.command);
    }
}

QString shown(std::string_view stored) {
    return rtf::fromCp1252(stored);
}

bool openIfRegistered(const QString& className, wcl::Window* owner) {
    if (!wcl::WindowClasses::contains(className))
        return false;
    return wcl::WindowClasses::open(className, owner) != nullptr;
}

// Hands back the previous handler so that a caller can restore it.
ProgramEnd setProgramEnd(ProgramEnd end) {
    return std::exchange(programEnd(), std::move(end));
}

// Returns to the caller when a handler is set and itself returns; otherwise the process exits with
// code 0.
void endProgram() {
    if (programEnd()) {
        programEnd()();
        return;
    }
    // The tables are closed already; nothing is left to save.
    std::exit(0);
}

} // namespace corvanth::views
