// Probe views, window side: DRUMEVIEW, the probe-launch window. It lists the probe terms; a
// launch (button or double click) fills ProbeSelection, closes the window and opens a probe
// workspace owned by the shell. Cancel is the default button.
#pragma once

#include "wcl/WindowKinds.h"

namespace corvanth::views {

class DRUMEVIEW : public wcl::DATADIALOG {
    WCL_METHODS(DRUMEVIEW)
public:
    explicit DRUMEVIEW(wcl::Window* owner);

    void POSTINIT() override;
    void LISTBOXSELECT(const wcl::Event& event);
    void PREINIT() override;
    void PUSHBUTTON2();
    void AXIT() override;
    void PUSHBUTTON1();
    void LISTBOXCLICK(const wcl::Event& event);

private:
    void fillWindow();
    void launch(int itemNo);
};

} // namespace corvanth::views
