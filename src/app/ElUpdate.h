// Application frame: EL_UPDATE, the dataset-update window: where updates are published and the
// date of the last one (SettingsList items 10 and 14, shown trimmed), beside the "Faces"
// picture; with "Download Now!" checked, "&OK" takes the program to web mode on the update page.
// The address shows whole, on as many lines as it needs; the two read-only boxes take no focus,
// which starts on "&OK".
#pragma once

#include "wcl/WindowKinds.h"

namespace corvanth::app {

// The dataset-update page. No publisher of dataset updates exists: the host is one under the
// domain reserved for examples.
inline constexpr const char* kUpdatePageAddress = "http://updates.example.com/TXUpdate.htm";

class EL_UPDATE : public wcl::DIALOGWINDOW {
    WCL_METHODS(EL_UPDATE)
public:
    explicit EL_UPDATE(wcl::Window* owner = nullptr);

    void PUSHBUTTON1();
    void POSTINIT() override;
    void AXIT() override;
};

// Web mode on `address`: UrlToOpen set, the browser menu on the shell window, the shell shown in
// its normal state in front, and a browser window opened through the shell's CALLBROWSER.
void openInWebMode(const std::string& address);

} // namespace corvanth::app
