// Test support: what a screen reader is told about a shown window, read from Qt's accessibility
// tree in this process (QAccessible), one line per problem found:
//   - the window is not a frame or a dialog (a page: a panel), or its name is not its caption
//     (for a window without a caption: its class's readable name);
//   - a visible control that can take the focus, or a menu bar, tool bar or status bar, has no
//     name, or a text field is named by its own text (which is its value);
//   - a radio button or a slider reports another role;
//   - more than one object of the program reports the focus.
// The window's pages (the form windows in its tab controls) are checked too, each tab in turn.
#pragma once

#include <QStringList>

class QAccessibleInterface;
class QObject;

namespace corvanth::wcl {
class Window;
}

namespace corvanth::support {

QStringList checkAccessibleTree(wcl::Window& window);
// The names the tree gives the window and its visible controls, the window first; a control
// that can take the focus but has no name shows as "<nameless role>".
QStringList accessibleNames(wcl::Window& window);
// The objects of every open window of the program that report the focus ("role name" each).
QStringList focusReporters();
// A role as a short readable word ("radio button", "check box", ...).
QString roleName(const QAccessibleInterface& iface);

} // namespace corvanth::support
