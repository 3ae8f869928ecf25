// Probe views: the window support under its former names, kept while the windows written
// against them move to app/WindowSupport.h (the one window-support module of every subsystem).
// New code includes app/WindowSupport.h and opens windows with app::openWindow(windows::NAME,
// owner).
#pragma once

#include "Workspace.h"

#include "app/WindowSupport.h"

namespace corvanth::views {

using app::applyMenuChanges;
using app::endProgram;
using app::ProgramEnd;
using app::repaintShell;
using app::setProgramEnd;
using app::shellPointer;
using app::shellStatusText;
using app::shellWindow;
using app::shown;

[[deprecated("use app::openWindow with a windows:: class-name constant")]] inline bool
openIfRegistered(const QString& className, wcl::Window* owner) {
    return app::openWindow(className, owner);
}

} // namespace corvanth::views
