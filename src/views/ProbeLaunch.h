// Probe views, window side: the probe launch by term name, the one way in which a window that
// lists probe-term names opens a new probe workspace on the name the user chose. The name is
// taken as the list holds it (a term text with its trailing blanks); ProbeSelection gets it and
// the keys of the first ProbeTermList row whose text begins with it (selectProbeByName), and a
// new PROBEYIELDALT opens as a child of the shell window and shows.
//
//   CloseFirst: close the calling window, fill ProbeSelection, let every pending window event
//               run, then create and show the workspace.
//   CloseLast:  fill ProbeSelection, create and show the workspace, then close the caller.
//
// The caller is closed in both forms. A name that no row matches builds no workspace and leaves
// ProbeSelection as it was; the caller still closes, as a launch closes it.
#pragma once

#include <QPointer>

#include <string>

namespace corvanth::wcl {
class Window;
}

namespace corvanth::views {

class PROBEYIELDALT;

enum class LaunchForm { CloseFirst, CloseLast };

// The operation takes the name by value and touches nothing of `caller` once it has closed it,
// so a caller may pass a text it owns. Returns the new workspace (null when no row matched).
QPointer<PROBEYIELDALT> launchProbeByName(wcl::Window& caller, const std::string& name,
                                          LaunchForm form);

} // namespace corvanth::views
