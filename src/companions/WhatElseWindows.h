// View companions, window side: the What Else windows of each view family.
//
//   WHATELSEFOCUSED1 / WHATELSEFUZZY1  the first window: asks whether to build, builds the
//                                      family's lists (WhatElse.h) and offers the options;
//                                      without options the eliciting-pointers window opens in
//                                      its place
//   WHATELSEFOCUSED2 / WHATELSEFUZZY2  the eliciting-pointers window: the terms the element's
//                                      own links name; its Cancel opens the third window when
//                                      the family has options
//   WHATELSEFOCUSED3 / WHATELSEFUZZY3  the options again, without building
//
// A window that opens its successor with itself as owner closes right after showing it; the
// successor stays open. A launch by "&Launch Probe" opens the workspace and then closes the
// window (close-last), a double click closes the window first (close-first).
#pragma once

#include "WhatElse.h"
#include "wcl/WindowClasses.h"
#include "wcl/WindowKinds.h"

#include <optional>

namespace corvanth::companions {

// What one family's twins have of their own.
struct WhatElseFamily {
    app::Family family;
    wcl::WindowClassName elicitingClass; // the eliciting-pointers window's class
    wcl::WindowClassName thirdClass;
};

// The first and the third window: an option list, "&Launch Probe" and "&Cancel".
class WhatElseChoiceWindow : public wcl::DATADIALOG {
    WCL_METHODS(WhatElseChoiceWindow)
public:
    void CANCELBUTTON();
    void LAUNCHEXPANDEDPROBEBUTTON();
    void LISTBOXSELECT(const wcl::Event& event);
    void LISTBOXCLICK(const wcl::Event& event);
    // A window that closed while it was being built is not shown.
    int SHOW() override;

protected:
    WhatElseChoiceWindow(wcl::Window* owner, app::Family family);
    // The list from the family's WhatElseOptions as they stand; caption and icon.
    void fillWindow();
    const WhatElseFamily& family() const { return family_; }

private:
    std::optional<std::string> chosenName() const;

    const WhatElseFamily& family_;
    int choice_ = 0; // the chosen entry number, 0 until the user chooses
};

class WhatElseFirstWindow : public WhatElseChoiceWindow {
    WCL_METHODS(WhatElseFirstWindow)
public:
    void PREINIT() override;
    void POSTINIT() override;
    // "&Review eliciting pointers": the Focused template's button, the Fuzzy template's.
    void ELICITINGPOINTERSFOCBUTTON() { reviewElicitingPointers(); }
    void ELICITINGPOINTERSFUZBUTTON() { reviewElicitingPointers(); }
    const WhatElseBuilding& building() const { return building_; }

protected:
    WhatElseFirstWindow(wcl::Window* owner, app::Family family); // no INIT: the twin runs it

private:
    void reviewElicitingPointers();
    bool build_ = false; // the answer to the question
    WhatElseBuilding building_;
};

class ElicitingPointersWindow : public wcl::DATADIALOG {
    WCL_METHODS(ElicitingPointersWindow)
public:
    void CANCELBUTTON();
    void PREINIT() override;
    void POSTINIT() override;

protected:
    ElicitingPointersWindow(wcl::Window* owner, app::Family family); // the twin runs INIT

private:
    const WhatElseFamily& family_;
};

class WhatElseThirdWindow : public WhatElseChoiceWindow {
    WCL_METHODS(WhatElseThirdWindow)
public:
    void POSTINIT() override;

protected:
    WhatElseThirdWindow(wcl::Window* owner, app::Family family); // the twin runs INIT
};

WCL_TWIN(WHATELSEFOCUSED1, WhatElseFirstWindow, app::Family::Focused, "WhatElseFocused1")
WCL_TWIN(WHATELSEFUZZY1, WhatElseFirstWindow, app::Family::Fuzzy, "WhatElseFuzzy1")
WCL_TWIN(WHATELSEFOCUSED2, ElicitingPointersWindow, app::Family::Focused, "WhatElseFocused2")
WCL_TWIN(WHATELSEFUZZY2, ElicitingPointersWindow, app::Family::Fuzzy, "WhatElseFuzzy2")
WCL_TWIN(WHATELSEFOCUSED3, WhatElseThirdWindow, app::Family::Focused, "WhatElseFocused3")
WCL_TWIN(WHATELSEFUZZY3, WhatElseThirdWindow, app::Family::Fuzzy, "WhatElseFuzzy3")

} // namespace corvanth::companions
