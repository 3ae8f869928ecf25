// View companions, window side: the Relata windows RELATAFOCUSED and RELATAFUZZY, one window
// over the Relata list of its family (Relata.h). The page's "&Relata" button has set the
// family's RelataElement and put up the busy pointer; the window builds its list before its
// controls exist, and either closes at once (nothing to offer: RelataEmpty raised, the default
// pointer back) or shows the list with "&Launch Probe" disabled until the first selection. A
// launch, by the button or a double click, closes the window first and then opens the new
// workspace (the probe launch by term name, close-first).
//
// The list box shows the entries in the list's own order. It is not the library's sorting list
// box, whose order counts case and so would disagree with the case-insensitive order of the
// entries a launch takes by position.
#pragma once

#include "Relata.h"
#include "wcl/WindowKinds.h"

namespace corvanth::companions {

// What one twin has of its own.
struct RelataFamily {
    app::Family family;
    const char* listLabel;
    const char* titleLabel;
    const char* caption;
};

class RelataWindow : public wcl::DATADIALOG {
    WCL_METHODS(RelataWindow)
public:
    const RelataList& list() const { return list_; }

    void PREINIT() override;
    void POSTINIT() override;
    void CANCELBUTTON();
    void LISTBOXSELECT(const wcl::Event& event);
    void EXPOSE();
    void LAUNCHRELATEDPROBE();
    void LISTBOXCLICK(const wcl::Event& event);
    // A window that closed while it was being built is not shown.
    int SHOW() override;

protected:
    RelataWindow(wcl::Window* owner, app::Family family); // no INIT here: the twin runs it

private:
    const RelataFamily& family_;
    RelataList list_;
    int choice_ = 0; // RelataChoice: 1-based, 0 until the first selection
};

WCL_TWIN(RELATAFOCUSED, RelataWindow, app::Family::Focused, "RelataFocused")
WCL_TWIN(RELATAFUZZY, RelataWindow, app::Family::Fuzzy, "RelataFuzzy")

} // namespace corvanth::companions
