// Tests of the window class library: test windows.
#include "TestWindows.h"

#include "TestSupport.h"

#include <stdexcept>

namespace wcltest {

using corvanth::wcl::Event;

// Each table names the class, its base and the handlers the class offers by name. PREINIT,
// POSTINIT and AXIT are not listed: they are virtual overrides, reached without an entry.
WCL_METHOD_TABLE(TESTFORM, DATAWINDOW, WCL_METHOD(OKBUTTON), WCL_METHOD(NEXTBUTTON),
                 WCL_METHOD(LISTBOXSELECT), WCL_METHOD(LISTBOXCLICK), WCL_METHOD(EXPOSE),
                 WCL_METHOD(QUERYCLOSE), WCL_METHOD(TIMER), WCL_METHOD(FRONTONLY), WCL_METHOD(BOTH),
                 WCL_METHOD(FAILING))

TESTFORM::TESTFORM(corvanth::wcl::Window* owner, const QString& templ) : DATAWINDOW(owner) {
    // The name comes without its extension: "TestForm" loads TestForm.dlg. Running INIT in this
    // body means the log already exists and virtual calls land in TESTFORM's overrides.
    INIT(dataPath(templ + QStringLiteral(".dlg")));
}

void TESTFORM::NEXTBUTTON(const Event& e) {
    // An event may carry no control, which is logged as "?".
    log.calls.append(QStringLiteral("NEXTBUTTON from %1").arg(e.control ? e.control->NAME() : "?"));
}

void TESTFORM::LISTBOXSELECT(const Event& e) {
    log.calls.append(
        QStringLiteral("LISTBOXSELECT %1 %2").arg(e.control->NAME()).arg(e.arg(0).toInt()));
}

void TESTFORM::LISTBOXCLICK(const Event& e) {
    log.calls.append(
        QStringLiteral("LISTBOXCLICK %1 %2").arg(e.control->NAME()).arg(e.arg(0).toInt()));
}

void TESTFORM::FAILING() {
    // Logged before the throw, so failed attempts count as calls too. With failuresLeft at 2, two
    // calls throw and the third returns normally, leaving three entries.
    log.calls.append(QStringLiteral("FAILING"));
    if (failuresLeft > 0) {
        --failuresLeft;
        throw std::runtime_error("The table QUIST.DBT could not be written.");
    }
}

WCL_METHOD_TABLE(TESTPAGE, DATAWINDOW, WCL_METHOD(EXPOSE), WCL_METHOD(OPENBUTTON))

TESTPAGE::TESTPAGE(corvanth::wcl::Window* owner) : DATAWINDOW(owner) {
    INIT(dataPath(QStringLiteral("Page.dlg")));
}

WCL_METHOD_TABLE(TESTDIALOG, DIALOGWINDOW, WCL_METHOD(CLOSEBUTTON))

TESTDIALOG::TESTDIALOG(corvanth::wcl::Window* owner, bool modal) : DIALOGWINDOW(owner, modal) {
    INIT(dataPath(QStringLiteral("Small.dlg")));
}

WCL_METHOD_TABLE(TESTMODELESS, DATADIALOG, WCL_METHOD(CLOSEBUTTON))

TESTMODELESS::TESTMODELESS(corvanth::wcl::Window* owner, const QString& templ) : DATADIALOG(owner) {
    // The default name, "Small", is the template TESTDIALOG loads too.
    INIT(dataPath(templ + QStringLiteral(".dlg")));
}

WCL_METHOD_TABLE(TESTSHELL, SHELLWINDOW, WCL_METHOD(SHELLONLY), WCL_METHOD(BOTH))

} // namespace wcltest
