// Probe views, window side: the probe launch by term name.
#include "ProbeLaunch.h"

#include "ProbeTerms.h"
#include "WorkspaceWindow.h"
#include "app/WindowSupport.h"
#include "wcl/Services.h"
#include "wcl/ShellWindow.h"
#include "wcl/Window.h"

#include <QCoreApplication>
#include <QEvent>

namespace corvanth::views {

namespace {

QPointer<PROBEYIELDALT> openWorkspace() {
    QPointer<PROBEYIELDALT> workspace = new PROBEYIELDALT(app::shellWindow());
    workspace->SHOW();
    return workspace;
}

} // namespace

QPointer<PROBEYIELDALT> launchProbeByName(wcl::Window& caller, const std::string& name,
                                          LaunchForm form) {
    QPointer<PROBEYIELDALT> workspace;
    if (form == LaunchForm::CloseFirst) {
        caller.ENDWINDOW();
        if (!selectProbeByName(name))
            return workspace;
        // The closed window is deleted only once the event that launched from it is over: a
        // list's double click is still being delivered to the window's list while the pending
        // events run here.
        QPointer<QWidget> closed(caller.frame());
        QCoreApplication::removePostedEvents(closed, QEvent::DeferredDelete);
        wcl::APPLICATIONEXEC(1);
        workspace = openWorkspace();
        if (closed)
            closed->deleteLater();
        return workspace;
    }
    if (selectProbeByName(name))
        workspace = openWorkspace();
    caller.ENDWINDOW();
    return workspace;
}

} // namespace corvanth::views
