// Test support: a shown window used with the keyboard alone, keys sent to the focused widget as
// a person gives them:
//   - keyWithFocus: one key (with modifiers) to the widget that has the focus;
//   - tabCycle: the controls the focus reaches with Tab, from where it is, once round;
//   - checkTabOrder: one line per problem: a control the template marks as a tab stop that Tab
//     does not reach (visible and enabled ones), or reaches out of the template's order, in the
//     window and in each page of its tab controls.
#pragma once

#include <QKeySequence>
#include <QStringList>

namespace corvanth::wcl {
class Window;
}

namespace corvanth::support {

void keyWithFocus(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The labels of the window's controls the focus rests on after each Tab (a widget that is no
// control of the window by its class), until it comes back or `limit` keys were given.
QStringList tabCycle(wcl::Window& window, int limit = 60);
QStringList checkTabOrder(wcl::Window& window);
// The label of the control of `window` holding the focus; empty when the focus is elsewhere.
QString focusedControl(const wcl::Window& window);

} // namespace corvanth::support
