// Probe views, window side: registers the window classes of the probe views with the window
// library, so that command routing and the pages find them by name. The program calls it once
// at start-up.
#pragma once

namespace corvanth::views {

void registerWindowClasses();

} // namespace corvanth::views
