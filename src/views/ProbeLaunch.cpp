// Probe views, window side: the probe launch by term name.
#include "ProbeLaunch.h"

#include "PROBEYIELDALT.h"
#include "ProbeTerms.h"
#include "WindowSupport.h"
#include "wcl/Services.h"
#include "wcl/ShellWindow.h"

namespace corvanth::views {

namespace {

QPointer<PROBEYIELDALT> openWorkspace() {
    QPointer<PROBEYIELDALT> workspace = new PROBEYIELDALT(shellWindow());
    workspace->SHOW();
    return workspace;
}

} // namespace

QPointer<PROBEYIELDALT> launchProbeByName(wcl::Window& caller, std::string name,
                                          LaunchForm form) {
    QPointer<PROBEYIELDALT> workspace;
    if (form == LaunchForm::CloseFirst) {
        caller.ENDWINDOW();
        if (!selectProbeByName(name))
            return workspace;
        wcl::APPLICATIONEXEC(1);
        return openWorkspace();
    }
    if (selectProbeByName(name))
        workspace = openWorkspace();
    caller.ENDWINDOW();
    return workspace;
}

} // namespace corvanth::views
