// Web mode, window side: registration of the web-mode window classes.
#include "Register.h"

#include "BookmarkWindows.h"
#include "ContextWindows.h"
#include "HistoryWindow.h"
#include "Purge.h"

#include "app/names/CompanionWindows.h"
#include "app/names/WebWindows.h"
#include "wcl/WindowClasses.h"

#ifdef CORVANTH_WITH_WEBENGINE
#include "BrowserWindow.h"
#endif

namespace corvanth::webmode {

// Ties each web window class to the name it is opened by and to its window kind: modal, modeless
// or, for the browser, MDI child. The browser class is added only when CORVANTH_WITH_WEBENGINE is
// defined.
void registerWindowClasses() {
    using wcl::WindowClasses;
    using wcl::WindowKind;

    // Browser window, bookmarks, history window.
#ifdef CORVANTH_WITH_WEBENGINE
    WindowClasses::add<BROWSER>(windows::BROWSER, WindowKind::MdiChild);
#endif
    WindowClasses::add<EXURLS>(windows::EXURLS, WindowKind::Modal);
    WindowClasses::add<ADD_ADDITION>(windows::ADD_ADDITION, WindowKind::Modeless);
    WindowClasses::add<DUALHISTORY>(windows::DUALHISTORY, WindowKind::Modeless);
    WindowClasses::add<CONTEXTSMT>(windows::CONTEXTSMT, WindowKind::Modeless);
    WindowClasses::add<CONTEXTSMTFUZ>(windows::CONTEXTSMTFUZ, WindowKind::Modeless);
    WindowClasses::add<CONTEXTURL_MM>(windows::CONTEXTURL_MM, WindowKind::Modeless);

    // Purge and removal of the user's links.
    WindowClasses::add<ZAPHISTORY>(windows::ZAPHISTORY, WindowKind::Modal);
    // Modeless, because the purge dialog opens this window and then ends itself while the removal
    // goes on.
    WindowClasses::add<SELECTURLS>(windows::SELECTURLS, WindowKind::Modeless);
}

} // namespace corvanth::webmode
