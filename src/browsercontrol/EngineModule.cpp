// Web-browser control layer: the browser engine module's entry points (BrowserEngine.h). Only
// these two are exported.
#include "BrowserControl.h"
#include "BrowserEngine.h"
#include "SearchPage.h"

extern "C" {

Q_DECL_EXPORT void corvanth_browser_start() {
    corvanth::browsercontrol::registerSearchScheme();
}

Q_DECL_EXPORT corvanth::browsercontrol::WebBrowser*
corvanth_browser_create(const corvanth::wcl::ControlContext& context,
                        const corvanth::browsercontrol::BrowserSettings& settings) {
    return new corvanth::browsercontrol::BrowserControl(context, settings);
}

} // extern "C"
