// Tests of the probe-view windows: the test support's window driver and fixture, with the
// probe views' window classes registered.
#pragma once

#include "ViewTestKb.h"

#include "support/WindowDriver.h"

namespace corvanth::views::wintest {

using support::comboEntries;
using support::doubleClick;
using support::enabled;
using support::newestOpen;
using support::openWindows;
using support::pick;
using support::pickInCombo;
using support::settle;
using support::STANDIN;
using support::StandIns;
using support::text;

// The view pages' group box still lies over the buttons it frames, so a click at a button's
// centre would reach the group box: a page button is pressed on the button itself.
inline bool click(wcl::Window& window, const QString& label) {
    return support::pressButton(window, label);
}

// The test support's fixture with the probe views' classes registered.
class WindowFixture : public support::WindowFixture {
public:
    WindowFixture();
};

} // namespace corvanth::views::wintest
