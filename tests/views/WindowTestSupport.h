// Tests of the probe-view windows: the test support's window driver and fixture, with the
// probe views' window classes registered.
#pragma once

#include "ViewTestKb.h"

#include "support/WindowDriver.h"

namespace corvanth::views::wintest {

using support::click;
using support::comboEntries;
using support::doubleClick;
using support::enabled;
using support::mouseClickAt;
using support::mouseRestOn;
using support::newestOpen;
using support::openWindows;
using support::pick;
using support::pickInCombo;
using support::settle;
using support::STANDIN;
using support::StandIns;
using support::text;

// The test support's fixture with the probe views' classes registered.
class WindowFixture : public support::WindowFixture {
public:
    WindowFixture();
};

} // namespace corvanth::views::wintest
