// Window class library: what a screen reader is told about the library's windows and controls.
// Qt's own accessible interfaces serve every control kind; the library adds its own only where
// those would give the wrong role, name or focus: its windows (a frame or a dialog named by its
// caption, a page named by its tab), radio buttons (grouped by their frame, not their parent,
// and a multi-line one showing its caption in a label of its own), tab bars (only the tab of
// the bar that has the focus reports it) and the inner parts that merely hand the focus on
// (a scroll area's viewport, a tab widget, an MDI child's frame).
//
// Names come from the template: a control's own caption; else the fixed text or group box that
// labels it (the statement just before it, else the nearest one to its left, else above it);
// else its description, else its tool tip; else the frame around it; else the fixed text just
// to its right (the help windows' picture button), else just below it; a field that nothing
// names bears the window's name. Descriptions are the accessible description.
#pragma once

#include <QString>

class QWidget;

namespace corvanth::wcl {

class Window;
struct DialogTemplate;

// Installs the library's interface factory; called once before the first window is made.
void installAccessibility();

// The name a screen reader gives a window without a caption: its class's name read as words
// ("SkipToFoc" -> "Skip To Foc").
QString readableName(const QString& name);
// A window's name for a screen reader: its caption (a page: its tab's), else its readable name.
QString windowName(const Window& window);

// The name the template gives its control at `index` when the control's own caption does not
// name it (an edit, a list, a slider, a button without a caption); empty when nothing does.
QString templateName(const DialogTemplate& dialog, int index);

// Gives every control the window built from its template its accessible name and description.
void nameControls(Window& window);
// Names the bar and tool bar of a menu installed in the window, and its status bar: the shell's
// are "Menu bar", "Tool bar" and "Status bar"; another window's tool bar bears its name.
void nameWindowBars(Window& window, QWidget* menuBar, QWidget* toolBar, QWidget* statusBar);

// Names the fields nothing in the template labels after the window (again after a new caption).
void nameUnlabelledControls(Window& window);

} // namespace corvanth::wcl
