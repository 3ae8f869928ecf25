// View companions, window side: registers the window classes opened from a view page with the
// window library, so that the pages and command routing find them by name. The program calls it
// once at start-up.
#pragma once

namespace corvanth::companions {

void registerWindowClasses();

} // namespace corvanth::companions
