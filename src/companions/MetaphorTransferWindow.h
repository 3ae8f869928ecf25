// View companions, window side: the metaphor transfer window that METAPHORSFOCUSEDTRANSFER
// (Focused) and METAPHORSFUZZYTRANSFER (Fuzzy) are ("Transfer Out"). It lists the metaphors and
// modes of the member current on its family's page, sorted by name, lets the user choose any of
// them, and writes their descriptions (with their observations when ticked) to the clipboard or
// to a file. Complete transfer closes it in every case. The twins differ in what
// MetaphorTransferFamily names: the Focused window opens with the focus in the list and no
// destination chosen, the Fuzzy one with "To the clipboard" chosen.
#pragma once

#include "MetaphorTransfer.h"
#include "wcl/WindowKinds.h"

namespace corvanth::wcl {
class LISTBOX;
}

namespace corvanth::companions {

struct MetaphorTransferFamily {
    app::Family family;
    const char* list;
    const char* completeButton;
};

inline const MetaphorTransferFamily kTransferFocused{app::Family::Focused, "FOC_META_TRANSLIST",
                                                     "TRANSFERBUTTONFOCUSED"};
inline const MetaphorTransferFamily kTransferFuzzy{app::Family::Fuzzy, "FUZ_META_TRANSLIST",
                                                   "TRANSFERBUTTONFUZZY"};

class MetaphorTransferWindow : public wcl::DATADIALOG {
    WCL_METHODS(MetaphorTransferWindow)
public:
    wcl::LISTBOX* list() const;
    const MetaphorTransfer& transfer() const { return transfer_; }

    void POSTINIT() override;
    void CANCELBUTTON();
    void LISTBOXSELECT(const wcl::Event& event);
    // "Complete &transfer", of the Focused and of the Fuzzy template.
    void TRANSFERBUTTONFOCUSED() { completeTransfer(); }
    void TRANSFERBUTTONFUZZY() { completeTransfer(); }

protected:
    MetaphorTransferWindow(wcl::Window* owner, const MetaphorTransferFamily& family);

private:
    void completeTransfer();

    const MetaphorTransferFamily& family_;
    MetaphorTransfer transfer_;
};

WCL_TWIN(METAPHORSFOCUSEDTRANSFER, MetaphorTransferWindow, kTransferFocused,
         "MetaphorsFocusedTransfer")
WCL_TWIN(METAPHORSFUZZYTRANSFER, MetaphorTransferWindow, kTransferFuzzy, "MetaphorsFuzzyTransfer")

} // namespace corvanth::companions
