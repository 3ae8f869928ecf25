// Tests of the window class library: test windows written the way system windows are.
#pragma once

#include "wcl/ShellWindow.h"
#include "wcl/WindowKinds.h"

#include <QStringList>

namespace wcltest {

// Everything the library called on a window, in order ("OKBUTTON", "LISTBOXSELECT 2", ...).
struct CallLog {
    // Entries stay until a test clears them, so a test that looks for one particular call empties
    // the list first.
    QStringList calls;
};

// A form whose handlers write their own name to the log. QUERYCLOSE is the exception: it leaves no
// entry and just answers with allowClose.
class TESTFORM : public corvanth::wcl::DATAWINDOW {
    Q_OBJECT
    WCL_METHODS(TESTFORM)
public:
    explicit TESTFORM(corvanth::wcl::Window* owner,
                      const QString& templ = QStringLiteral("TestForm"));
    CallLog log;
    // Set to false to make QUERYCLOSE refuse.
    bool allowClose = true;
    // Counts down by one with each throw of FAILING; at 0 the method succeeds.
    int failuresLeft = 0;

    void PREINIT() override { log.calls.append(QStringLiteral("PREINIT")); }
    void POSTINIT() override { log.calls.append(QStringLiteral("POSTINIT")); }
    void AXIT() override { log.calls.append(QStringLiteral("AXIT")); }
    void OKBUTTON() { log.calls.append(QStringLiteral("OKBUTTON")); }
    void NEXTBUTTON(const corvanth::wcl::Event& e);
    void LISTBOXSELECT(const corvanth::wcl::Event& e);
    void LISTBOXCLICK(const corvanth::wcl::Event& e);
    void EXPOSE() { log.calls.append(QStringLiteral("EXPOSE")); }
    bool QUERYCLOSE() { return allowClose; }
    void TIMER() { log.calls.append(QStringLiteral("TIMER")); }
    void FRONTONLY() { log.calls.append(QStringLiteral("FRONTONLY")); }
    void BOTH() { log.calls.append(QStringLiteral("BOTH")); }
    // Fails while failuresLeft is above 0.
    void FAILING();
};

class TESTPAGE : public corvanth::wcl::DATAWINDOW {
    Q_OBJECT
    WCL_METHODS(TESTPAGE)
public:
    explicit TESTPAGE(corvanth::wcl::Window* owner);
    // A plain counter in place of a log, as EXPOSE is the one event this page tracks.
    int exposes = 0;
    void EXPOSE() { ++exposes; }
    void OPENBUTTON() {}
};

class TESTDIALOG : public corvanth::wcl::DIALOGWINDOW {
    Q_OBJECT
    WCL_METHODS(TESTDIALOG)
public:
    TESTDIALOG(corvanth::wcl::Window* owner, bool modal);
    // Ends with the fixed result 7, which a caller can tell from a default of 0.
    void CLOSEBUTTON() { ENDDIALOG(7); }
};

class TESTMODELESS : public corvanth::wcl::DATADIALOG {
    Q_OBJECT
    WCL_METHODS(TESTMODELESS)
public:
    explicit TESTMODELESS(corvanth::wcl::Window* owner,
                          const QString& templ = QStringLiteral("Small"));
    // Takes no result, unlike the dialog above.
    void CLOSEBUTTON() { ENDWINDOW(); }
};

// BOTH exists here and in TESTFORM, SHELLONLY and FRONTONLY in one of them each. As every window
// has its own log, a test can see which of the two took a call.
class TESTSHELL : public corvanth::wcl::SHELLWINDOW {
    Q_OBJECT
    WCL_METHODS(TESTSHELL)
public:
    TESTSHELL() = default;
    CallLog log;
    void SHELLONLY() { log.calls.append(QStringLiteral("SHELLONLY")); }
    void BOTH() { log.calls.append(QStringLiteral("BOTH")); }
};

} // namespace wcltest
