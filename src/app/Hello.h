// Application frame: HELLO, the welcome window that start-up opens until the user has once
// pressed "Continue". It stays on top of every window, closes itself after 3 seconds without
// storing anything, and holds start-up for one second after it is shown.
#pragma once

#include "wcl/WindowKinds.h"

namespace corvanth::app {

class HELLO : public wcl::DATADIALOG {
    WCL_METHODS(HELLO)
public:
    explicit HELLO(wcl::Window* owner = nullptr);

    void PUSHBUTTON1();
    void POSTINIT() override;
    void AXIT() override;
    int SHOW() override;
    void TIMER();
};

} // namespace corvanth::app
