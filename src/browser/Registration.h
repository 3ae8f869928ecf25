// Web-browser control layer: registration of "Shell.Explorer" with the window library's control
// registry. Start-up calls registerControls() once; a build without the web engine registers
// nothing, so that the start-up check fails and shows its stop notice.
#pragma once

namespace corvanth::browser {

void registerControls();

} // namespace corvanth::browser
