// Web-browser control layer: registration of the control's factory.
#include "Registration.h"

#ifdef CORVANTH_WITH_WEBENGINE
#include "BrowserControl.h"
#include "wcl/ControlRegistry.h"
#endif

namespace corvanth::browser {

void registerControls() {
#ifdef CORVANTH_WITH_WEBENGINE
    wcl::ControlRegistry::instance().add(
        BrowserControl::kProgId,
        [](const wcl::ControlContext& context) -> std::unique_ptr<wcl::HostedControl> {
            return std::make_unique<BrowserControl>(context);
        });
#endif
}

} // namespace corvanth::browser
