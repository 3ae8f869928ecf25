// Application frame: what every window of the system needs beside its own logic, for every
// window subsystem (views, companions, web) alike: the shell window it acts on (pointer, status
// text, repaint, menu items), the 8-bit text at the widget edge, opening a window by its class
// name (a constant of names/*Windows.h), and the end of the program after the fresh-start
// notice.
#pragma once

#include "MenuChange.h"

#include "wcl/WindowClasses.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace corvanth::wcl {
class MENU;
class SHELLWINDOW;
class Window;
} // namespace corvanth::wcl

namespace corvanth::app {

// The shell window of the running program; without one (some tests) the library's current
// shell; null when there is none.
wcl::SHELLWINDOW* shellWindow();
// POINTER on the shell window: wcl::POINTER_BUSY, wcl::POINTER_DEFAULT.
void shellPointer(int kind);
void shellStatusText(const QString& text);
void repaintShell();

// Enables or disables the commands on `menu` (null: nothing), in the order given.
void setMenuItems(wcl::MENU* menu, std::initializer_list<std::uint16_t> commands, bool enable);
// Applies the changes to `menu`, or by default to the shell window's current menu, in order.
void applyMenuChanges(const std::vector<MenuChange>& changes);
void applyMenuChanges(wcl::MENU* menu, const std::vector<MenuChange>& changes);

// Text out to the clipboard, as every sender gives it: the clipboard emptied, the stored 8-bit
// text put on it as plain text with CR LF line ends, then the notice titled
// kClipboardNoticeTitle with a single blank as its text, owned by `owner`.
void deliverToClipboard(std::string_view text8bit, wcl::Window* owner = nullptr);

// Stored 8-bit text as the widgets show it, and back.
QString shown(std::string_view stored);
std::string stored(const QString& text);

// Opens a window of that class with `owner` when the class is registered (shown by its kind;
// a modal one has ended on return); false when no class of that name is registered.
bool openWindow(wcl::WindowClassName className, wcl::Window* owner);
bool openWindow(const QString& className, wcl::Window* owner);

// How the program ends after the fresh-start notice: by default the process exits at once.
// Tests install their own ending and see it called; the caller then builds nothing further.
using ProgramEnd = std::function<void()>;
ProgramEnd setProgramEnd(ProgramEnd end);
void endProgram();

} // namespace corvanth::app
