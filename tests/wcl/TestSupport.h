// Tests of the window class library: test data paths; the window driver, the box answers and
// the recorded errors are the test support's.
#pragma once

#include "support/WindowDriver.h"

#include <QString>

namespace wcltest {

QString dataPath(const QString& file);

using ScriptedUi = corvanth::support::UiRecorder;
using corvanth::support::RecordedErrors;
using corvanth::support::settle;

} // namespace wcltest
