// Web mode: the caller side of UrlToOpen and CALLBROWSER, which every window that wants a web
// page shown follows: optionally record the visit in the web history, optionally switch the
// shell window to web mode (a new BROWSERMENU, shown normal, to the top), always in this order
// and before UrlToOpen is set and the shell's CALLBROWSER opens a browser window on it.
#pragma once

#include <string>
#include <string_view>

namespace corvanth::web {

// The day's date as the histories store it (the locale's short date, four-digit year).
std::string todayText();

// Gives the shell window a new BROWSERMENU built for it, shows it normal and brings it to the
// top.
void enterWebMode();

// UrlToOpen := `address`; then the shell's CALLBROWSER.
void callBrowser(std::string_view address);

} // namespace corvanth::web
