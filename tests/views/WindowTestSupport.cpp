// Tests of the probe-view windows: the fixture.
#include "WindowTestSupport.h"

#include "views/Register.h"

namespace corvanth::views::wintest {

WindowFixture::WindowFixture() : support::WindowFixture(&registerWindowClasses) {}

} // namespace corvanth::views::wintest
