// Application frame: the window classes of the application frame that commands open by name.
#pragma once

namespace corvanth::app {

void registerWindowClasses();

} // namespace corvanth::app
