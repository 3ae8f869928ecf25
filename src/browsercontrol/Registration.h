// Web-browser control layer: registration of "Shell.Explorer" with the window library's control
// registry. Start-up calls registerControls() once; it loads nothing of the web engine. A build
// without the web engine, a run on a machine where the engine's helper program is missing (the
// engine would end the process on the first page), or a program that does not find the browser
// engine module registers nothing, so that the start-up check fails and shows its stop notice.
#pragma once

#include <QString>
#include <QStringList>

namespace corvanth::browsercontrol {

void registerControls();

// Where the engine's helper program would be taken from; empty when it is not there.
QString webEngineHelperPath();
// The places the engine looks for its helper program, in order; empty in a build without the
// engine.
QStringList webEngineHelperCandidates();
// The places the running program looks for the browser engine module, in order; empty in a
// build without the engine.
QStringList engineModuleCandidates();

} // namespace corvanth::browsercontrol
