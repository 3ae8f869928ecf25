// Test support: checks of what a shown window offers a person, one line per problem found:
//   - a visible, enabled button or edit control that is not the widget under its own centre
//     point (another control, declared after it, lies on top there);
//   - a visible control whose template gives a tool tip that a person resting the mouse on its
//     centre does not see.
// The window's pages (the form windows in its tab controls) are checked too, each tab in turn.
#pragma once

#include <QStringList>

#include <functional>

namespace corvanth::wcl {
class Window;
}

namespace corvanth::support {

QStringList checkShownWindow(wcl::Window& window);
// Calls `visit` with the window, then with each page of its tab controls while that page is
// the one shown (pages of pages too); the tabs shown before are shown again after.
void withEveryPage(wcl::Window& window, const std::function<void(wcl::Window&)>& visit);

} // namespace corvanth::support
