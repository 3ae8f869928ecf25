// Test support: driving windows as a person does, for every window test. Clicks go to the window
// at a control's centre point (whatever lies on top there takes them), list and combo picks go
// through the list itself, message boxes, Save As and modal windows are answered through the
// window library's UI hook, and a fixture gives the windows a shell and closes every window
// when it goes.
#pragma once

#include "wcl/DialogTemplate.h"
#include "wcl/ErrorHandler.h"
#include "wcl/ShellWindow.h"
#include "wcl/UiHook.h"
#include "wcl/Window.h"
#include "wcl/WindowKinds.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <ostream>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{' << texts.join(QStringLiteral(", ")).toStdString() << '}';
}
inline void PrintTo(const QRect& r, std::ostream* out) {
    *out << r.x() << ", " << r.y() << ", " << r.width() << " by " << r.height();
}

namespace corvanth::wcl {
class SHELLWINDOW;
}

namespace corvanth::support {

// ---- Running the event loop
// Runs pending events, deferred deletes and repaint hand-overs.
void settle();

// ---- Finding windows
// The open windows of that class, oldest first within each owner.
QList<wcl::Window*> openWindows(const QString& className);
template <class W> W* newestOpen(const QString& className) {
    const QList<wcl::Window*> all = openWindows(className);
    return all.isEmpty() ? nullptr : dynamic_cast<W*>(all.last());
}
// Destroys every open window (owned ones first), the shell last; then settles.
void closeEveryWindow();

// ---- Mouse and keys, as a person gives them
// Presses and releases the left mouse button on the window at the centre of `widget` (or at
// `at` in it): the event goes to whatever lies on top at that point, as a person's click does.
// The widget must be on screen.
void mouseClickAt(QWidget& widget, QPoint at = {});
// Double-clicks the left mouse button there, in the same way.
void mouseDoubleClickAt(QWidget& widget, QPoint at = {});
// Rests the mouse on the window at the centre of `widget`.
void mouseRestOn(QWidget& widget);
// Presses and releases a key, or types a text, on the window that has the focus: the key goes
// where a person's key goes, to the widget with the focus there. The focus must be somewhere.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void typeKeys(const QString& text);
// Clicks the close box on the title bar of a child window's frame, at its centre.
void clickCloseBox(wcl::Window& child);
// mouseClickAt the centre of the control of that label.
void clickAtCentre(wcl::Window& window, const QString& label);
// Clicks the push button of that label at its centre; false, and no click, when it is disabled.
bool click(wcl::Window& window, const QString& label);
// Selects the list-box entry at the 1-based position with a click on it.
void pick(wcl::Window& window, const QString& listLabel, int itemNo);
// Double-clicks that list-box entry.
void doubleClick(wcl::Window& window, const QString& listLabel, int itemNo);
// Picks the entry of that text in a combo box as its drop-down list gives it.
void pickInCombo(wcl::Window& window, const QString& comboLabel, const QString& text);

// ---- Reading what shows
QStringList comboEntries(wcl::Window& window, const QString& comboLabel);
QString text(wcl::Window& window, const QString& label);
bool enabled(wcl::Window& window, const QString& label);

// ---- Answering the library's questions
// Answers every message box with boxAnswer (or what `answer` gives, when set) and Save As with
// saveAsAnswer, keeping what was asked; `modal` acts on each modal window shown (else the one
// installed before, if any, else the library ends it). Each box also goes to `onBox`. The previous
// hook comes back when it goes.
class UiRecorder {
public:
    UiRecorder();
    ~UiRecorder();
    UiRecorder(const UiRecorder&) = delete;
    UiRecorder& operator=(const UiRecorder&) = delete;

    QVector<wcl::MessageBoxRequest> boxes;
    QVector<wcl::SaveAsRequest> saveAs;
    int boxAnswer = wcl::BoxOk;
    std::function<int(const wcl::MessageBoxRequest&)> answer;
    QString saveAsAnswer;
    std::function<void(wcl::Window&)> modal;
    std::function<void(const wcl::MessageBoxRequest&)> onBox;

private:
    wcl::UiHook previous_;
};

// Records error reports and answers them with `answer`, restoring the handler afterwards.
class RecordedErrors {
public:
    explicit RecordedErrors(wcl::ErrorAnswer answer = wcl::ErrorAnswer::Ignore);
    ~RecordedErrors();
    RecordedErrors(const RecordedErrors&) = delete;
    RecordedErrors& operator=(const RecordedErrors&) = delete;
    QVector<wcl::ErrorReport> reports;
    wcl::ErrorAnswer answer;
    QStringList descriptions() const;

private:
    wcl::ErrorHandlerFunction previous_;
};

// ---- Windows standing in for classes not at hand
// An empty template of that name and size, for the small window classes tests make.
wcl::DialogTemplate emptyTemplate(const char* name, int width, int height);

// The window a stand-in class opens: an empty modeless dialog.
class STANDIN : public wcl::DATADIALOG {
    WCL_METHODS(STANDIN)
public:
    explicit STANDIN(wcl::Window* owner);
};

// Registers a stand-in under each name while it lives (removing the names after); `onOpen`
// runs on each stand-in opened.
class StandIns {
public:
    struct Opened {
        QString name;
        wcl::Window* owner;
        int pointer; // the shell's pointer while the window was being made; -1 without a shell
    };
    explicit StandIns(const QStringList& names, const std::function<void(STANDIN&)>& onOpen = {});
    ~StandIns();
    StandIns(const StandIns&) = delete;
    StandIns& operator=(const StandIns&) = delete;
    std::vector<Opened> opened;

private:
    QStringList names_;
};

// ---- A shell for the windows
// Everything a window test needs around the windows: a library shell window with the main menu
// as MAINMENU builds it, a recorder answering every box, a recorded program end. Make it after the
// knowledge base is open (it puts its shell into app::state()); `registerClasses` runs first. It
// closes every window it finds open when it goes.
class WindowFixture {
public:
    explicit WindowFixture(const std::function<void()>& registerClasses = {});
    ~WindowFixture();
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    wcl::SHELLWINDOW& shell() { return *shell_; }
    bool itemEnabled(int commandId) const;

    UiRecorder recorder;
    QVector<wcl::MessageBoxRequest>& boxes = recorder.boxes;
    int& boxAnswer = recorder.boxAnswer;
    int programEnds = 0;

private:
    QPointer<wcl::SHELLWINDOW> shell_;
};

} // namespace corvanth::support
