// Web mode, window side: registers the browser, bookmark, history and purge window classes with
// the window library, so that command routing and their openers find them by name. The program
// calls it once at start-up.
#pragma once

namespace corvanth::webmode {

void registerWindowClasses();

} // namespace corvanth::webmode
