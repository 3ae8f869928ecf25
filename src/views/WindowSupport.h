// Probe views, window side: what the probe-view windows share beside their own logic: the shell
// window they act on (pointer, status text, repaint, menu items), the text conversion at the
// window edge, the opening of a companion window by class name, and the end of the program
// after the fresh-start notice.
#pragma once

#include "Workspace.h"

#include <QString>

#include <functional>
#include <string_view>
#include <vector>

namespace corvanth::wcl {
class SHELLWINDOW;
class Window;
} // namespace corvanth::wcl

namespace corvanth::views {

// The shell window of the running program (null when there is none, as in some tests).
wcl::SHELLWINDOW* shellWindow();
// POINTER on the shell window: 5 busy, 0 the default pointer.
void shellPointer(int kind);
void shellStatusText(const QString& text);
void repaintShell();
// Applies the changes to the shell window's current menu, in order.
void applyMenuChanges(const std::vector<MenuChange>& changes);

// Stored 8-bit text as the widgets show it.
QString shown(std::string_view stored);

// Opens a window of that class with `owner` when the class is registered; false otherwise.
bool openIfRegistered(const QString& className, wcl::Window* owner);

// How the program ends after the fresh-start notice: by default the process exits at once.
// Tests install their own ending and see it called; the caller then builds nothing further.
using ProgramEnd = std::function<void()>;
ProgramEnd setProgramEnd(ProgramEnd end);
void endProgram();

} // namespace corvanth::views
