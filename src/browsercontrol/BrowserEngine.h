// Web-browser control layer: the browser engine module. The "Shell.Explorer" control over Qt
// WebEngine is built as a module of its own, kEngineModuleName in the program's private library
// folder (engineModuleCandidates), which is loaded when the first control is created; until then
// the process maps neither the web engine nor an OpenGL driver. The program links no part of the
// web engine, and the module links no part of the program: its controls raise their events through
// the sink that the window library's container sets, and their stored state is read here, on the
// program's side, so that every report goes through the program's one error handler.
#pragma once

#include "BrowserState.h"
#include "WebBrowser.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace corvanth::browsercontrol {

inline constexpr const char* kEngineModuleName = "corvanth-browser.so";

// The module's entry points. Start runs once, right after loading, before the first control:
// what the engine has to know before it starts (the control's own URL scheme) is settled there.
using EngineStartFunction = void (*)();
using EngineCreateFunction = WebBrowser* (*)(const wcl::ControlContext&, const BrowserSettings&);
inline constexpr const char* kEngineStartSymbol = "corvanth_browser_start";
inline constexpr const char* kEngineCreateSymbol = "corvanth_browser_create";

// Where a program in `programFolder` looks for the module, in this order: the private library
// folder of an installed tree (<prefix>/lib/corvanth beside <prefix>/bin; the build tree has the
// same layout around the program), then beside the program itself (the test programs).
QStringList engineModuleCandidates(const QString& programFolder);

// The first of the running program's candidates that is a file; empty when none is.
QString engineModulePath();

// Whether this process has loaded the module.
bool engineLoaded();

// A new control with the stored state of the context's working folder, the module loaded first
// when it is not yet. Null, with the cause reported through the error handler, when the module
// cannot be loaded.
std::unique_ptr<WebBrowser> createBrowserControl(const wcl::ControlContext& context);

} // namespace corvanth::browsercontrol
