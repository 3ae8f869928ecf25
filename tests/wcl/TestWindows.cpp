// Tests of the window class library: test windows.
#include "TestWindows.h"

#include "TestSupport.h"

#include <stdexcept>

namespace wcltest {

using corvanth::wcl::Event;

WCL_METHOD_TABLE(TESTFORM, DATAWINDOW, {"OKBUTTON", &TESTFORM::OKBUTTON},
                 {"NEXTBUTTON", &TESTFORM::NEXTBUTTON}, {"LISTBOXSELECT", &TESTFORM::LISTBOXSELECT},
                 {"LISTBOXCLICK", &TESTFORM::LISTBOXCLICK}, {"EXPOSE", &TESTFORM::EXPOSE},
                 {"QUERYCLOSE", &TESTFORM::QUERYCLOSE}, {"TIMER", &TESTFORM::TIMER},
                 {"FRONTONLY", &TESTFORM::FRONTONLY}, {"BOTH", &TESTFORM::BOTH},
                 {"FAILING", &TESTFORM::FAILING})

TESTFORM::TESTFORM(corvanth::wcl::Window* owner, const QString& templ) : DATAWINDOW(owner) {
    INIT(dataPath(templ + QStringLiteral(".dlg")));
}

void TESTFORM::NEXTBUTTON(const Event& e) {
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
    log.calls.append(QStringLiteral("FAILING"));
    if (failuresLeft > 0) {
        --failuresLeft;
        throw std::runtime_error("The table QUIST.DBT could not be written.");
    }
}

WCL_METHOD_TABLE(TESTPAGE, DATAWINDOW, {"EXPOSE", &TESTPAGE::EXPOSE},
                 {"OPENBUTTON", &TESTPAGE::OPENBUTTON})

TESTPAGE::TESTPAGE(corvanth::wcl::Window* owner) : DATAWINDOW(owner) {
    INIT(dataPath(QStringLiteral("Page.dlg")));
}

WCL_METHOD_TABLE(TESTDIALOG, DIALOGWINDOW, {"CLOSEBUTTON", &TESTDIALOG::CLOSEBUTTON})

TESTDIALOG::TESTDIALOG(corvanth::wcl::Window* owner, bool modal) : DIALOGWINDOW(owner, modal) {
    INIT(dataPath(QStringLiteral("Small.dlg")));
}

WCL_METHOD_TABLE(TESTMODELESS, DATADIALOG, {"CLOSEBUTTON", &TESTMODELESS::CLOSEBUTTON})

TESTMODELESS::TESTMODELESS(corvanth::wcl::Window* owner) : DATADIALOG(owner) {
    INIT(dataPath(QStringLiteral("Small.dlg")));
}

WCL_METHOD_TABLE(TESTSHELL, SHELLWINDOW, {"SHELLONLY", &TESTSHELL::SHELLONLY},
                 {"BOTH", &TESTSHELL::BOTH})

} // namespace wcltest
