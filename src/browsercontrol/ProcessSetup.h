// Web-browser control layer: what the process has to settle before the first Qt object exists
// for the web engine to start private and quiet: Chromium's command-line flags (through
// QTWEBENGINE_CHROMIUM_FLAGS). Nothing of the engine itself is set up here: the engine module
// settles the rest when it is loaded, at the first browser control (BrowserEngine.h).
#pragma once

#include <QString>

namespace corvanth::browsercontrol {

// Start-up calls this before the QApplication is created. Without the web engine it does
// nothing.
void prepareProcess();

// The flags the engine gets: `userFlags` (what QTWEBENGINE_CHROMIUM_FLAGS already held) kept,
// with ours added. Chromium cannot start its sandbox as root, so only then it is switched off.
QString mergedChromiumFlags(const QString& userFlags, bool runningAsRoot);

} // namespace corvanth::browsercontrol
