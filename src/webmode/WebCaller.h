// Web mode: the caller side of UrlToOpen and CALLBROWSER, which every window that wants a web
// page shown follows: optionally record the visit in the web history (WebTables.h), optionally
// switch the shell window to web mode (app::openInWebMode, which then opens the page), always
// in this order; the web-history page opens its page without the switch (callBrowser).
#pragma once

#include <string>
#include <string_view>

namespace corvanth::webmode {

// The day's date as the histories store it (the locale's short date, four-digit year).
std::string todayText();

// UrlToOpen := `address`; then the shell's CALLBROWSER, the shell keeping its menu.
void callBrowser(std::string_view address);

} // namespace corvanth::webmode
