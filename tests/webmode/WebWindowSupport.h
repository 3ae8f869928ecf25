// Web mode window tests: a fixture knowledge base in a temporary working folder (with the
// browser control's stored state), the real shell window with its main menu, every message
// box recorded and answered OK, and helpers that act on the browser windows as a person does.
#pragma once

#include "WindowTestSupport.h"

#include "support/FixtureKb.h"
#include "wcl/UiHook.h"

#include "RoadSupport.h"
#include <QPointer>
#include <QString>

#include <QStringList>
#include <QVector>

#include <functional>
#include <ostream>

namespace corvanth::app {
class VELK_SHELLWINDOW;
}
namespace corvanth::wcl {
class Window;
}
namespace corvanth::webmode {
class BROWSER;
}

namespace corvanth::webtest {

constexpr int kLoadTimeoutMs = 20000;

// Registers the control and the window classes of every subsystem the web windows reach.
void registerEverything();

class ShellFixture {
public:
    // `kb` is written and opened; the process works in its folder while the fixture lives.
    explicit ShellFixture(support::FixtureKb& kb);
    ~ShellFixture();
    ShellFixture(const ShellFixture&) = delete;
    ShellFixture& operator=(const ShellFixture&) = delete;

    app::VELK_SHELLWINDOW& shell() { return *shell_; }
    bool itemEnabled(int commandId) const;

    QVector<wcl::MessageBoxRequest> boxes;
    // The answer to a message box; empty: its first button.
    std::function<int(const wcl::MessageBoxRequest&)> answer;
    // What the next modal window meets; empty: it is ended at once.
    std::function<void(wcl::Window&)> onModal;
    // The print dialog's answer: the PDF file to print to (empty: Cancel).
    QString printTo;

private:
    QPointer<app::VELK_SHELLWINDOW> shell_;
    wcl::UiHook previousHook_;
    QString previousFolder_;
};

// The open windows of a class (owned, directly or not, by the shell; and the shell's children).
QList<wcl::Window*> openWindows(const QString& className);
template <class W> W* newestOpen(const QString& className) {
    const QList<wcl::Window*> all = openWindows(className);
    return all.isEmpty() ? nullptr : dynamic_cast<W*>(all.last());
}

// Waits until `browser` shows `address` with the title `title` and its download has ended.
bool waitForPage(webmode::BROWSER& browser, const QString& address, const QString& title);
// Clicks the browser tool bar's button of that command; false when it is disabled.
bool clickTool(wcl::Window& window, int commandId);
// Whether that button shows enabled.
bool toolEnabled(wcl::Window& window, int commandId);
// Clicks the address box, types `address` on the focused window and presses `enter` there
// (Return, or Enter of the keypad).
void typeAddress(webmode::BROWSER& browser, const QString& address, Qt::Key enter = Qt::Key_Return);
QStringList dropDown(webmode::BROWSER& browser);

// Clicking, picking and settling as the probe-view window tests do.
using views::wintest::click;
using views::wintest::doubleClick;
using views::wintest::enabled;
using views::wintest::pick;
using views::wintest::settle;
QStringList listEntries(wcl::Window& window, const QString& listLabel);
void typeInto(wcl::Window& window, const QString& editLabel, const QString& text);

// The rows of a table file, trimmed field by field and joined with "|".
std::vector<std::string> rowsOf(const std::string& path);

// The real program's start-up over a copy of the sample, run in its folder with every subsystem
// registered, message boxes answered OK and the welcome window closed; `walk` runs once the shell
// is shown. A modal window is handed to the action in `onModal` (taken once; none ends it at
// once), and `modalShown` lists the class of every modal window shown. Returns START's result.
// The address of a local page of the sample's copy.
QString pageOf(const views::wintest::SampleCopy& kb, const char* name);

struct SampleRoad {
    int run(const std::function<void(app::VELK_SHELLWINDOW&)>& walk);
    views::wintest::SampleCopy kb;
    std::function<void(wcl::Window&)> onModal;
    QStringList modalShown;
};

// An HTML page with `title` and `body`, written to `folder`/`name`; its file address.
QString writePage(const std::string& folder, const QString& name, const QByteArray& title,
                  const QByteArray& body = {});

} // namespace corvanth::webtest
