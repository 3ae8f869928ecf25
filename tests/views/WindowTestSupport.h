// Tests of the probe-view windows: a shell window with the main menu's "&File" and "&Views"
// commands, a UI hook that records and answers every message box, a recorded program end, and
// helpers that find open windows by class name, click buttons and pick entries by label.
#pragma once

#include "ViewTestKb.h"

#include "wcl/ShellWindow.h"
#include "wcl/UiHook.h"
#include "wcl/Window.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace corvanth::views::wintest {

// Everything a window test needs around the windows. Make it after the knowledge base is open
// (it puts its shell into app::state()); it closes every window it finds open when it goes.
class WindowFixture {
public:
    WindowFixture();
    ~WindowFixture();
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    wcl::SHELLWINDOW& shell() { return *shell_; }
    bool itemEnabled(int commandId) const;

    QVector<wcl::MessageBoxRequest> boxes;
    int boxAnswer = wcl::BoxOk;
    int programEnds = 0;

private:
    QPointer<wcl::SHELLWINDOW> shell_;
    wcl::UiHook previousHook_;
};

// Runs pending events, deferred deletes and repaint hand-overs.
void settle();
// The open windows of that class, oldest first.
QList<wcl::Window*> openWindows(const QString& className);
template <class W> W* newestOpen(const QString& className) {
    const QList<wcl::Window*> all = openWindows(className);
    return all.isEmpty() ? nullptr : dynamic_cast<W*>(all.last());
}
// Presses and releases the left mouse button on the window at the centre of `widget` (or at
// `at` in it): the event goes to whatever lies on top at that point, as a person's click does.
void mouseClickAt(QWidget& widget, QPoint at = {});
// Rests the mouse on the window at the centre of `widget`.
void mouseRestOn(QWidget& widget);
// Clicks the push button of that label with the mouse as a person would; false when it is
// disabled.
bool click(wcl::Window& window, const QString& label);
// Selects the list-box entry at the 1-based position as a person would.
void pick(wcl::Window& window, const QString& listLabel, int itemNo);
// Double-clicks that list-box entry.
void doubleClick(wcl::Window& window, const QString& listLabel, int itemNo);
// Picks the entry of that text in a combo box as a person would.
void pickInCombo(wcl::Window& window, const QString& comboLabel, const QString& text);
QStringList comboEntries(wcl::Window& window, const QString& comboLabel);
QString text(wcl::Window& window, const QString& label);
bool enabled(wcl::Window& window, const QString& label);

} // namespace corvanth::views::wintest
