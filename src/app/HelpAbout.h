// Application frame: _HELPABOUT, the about box: the product's display texts from SettingsList
// (items 1, 12, 13, 8 and 7 as start-up loaded them) beside the "Faces" picture. Each command
// opens one more box.
#pragma once

#include "wcl/WindowKinds.h"

namespace corvanth::app {

class _HELPABOUT : public wcl::DATADIALOG {
    WCL_METHODS(_HELPABOUT)
public:
    explicit _HELPABOUT(wcl::Window* owner = nullptr);

    void POSTINIT() override;
    void PUSHBUTTON1() { ENDWINDOW(); }
    void AXIT() override;
};

} // namespace corvanth::app
