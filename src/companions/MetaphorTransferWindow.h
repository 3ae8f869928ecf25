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
    const char* templateName;
    const char* list;
    const char* completeButton;
};

class MetaphorTransferWindow : public wcl::DATADIALOG {
    WCL_METHODS(MetaphorTransferWindow)
public:
    wcl::LISTBOX* list() const;
    const MetaphorTransfer& transfer() const { return transfer_; }

    void POSTINIT() override;
    void CANCELBUTTON();
    void LISTBOXSELECT(const wcl::Event& event);
    // TRANSFERBUTTONFOCUSED / TRANSFERBUTTONFUZZY, "Complete &transfer".
    void TRANSFERBUTTON();

protected:
    MetaphorTransferWindow(wcl::Window* owner, const MetaphorTransferFamily& family);

private:
    const MetaphorTransferFamily& family_;
    MetaphorTransfer transfer_;
};

class METAPHORSFOCUSEDTRANSFER : public MetaphorTransferWindow {
    WCL_METHODS(METAPHORSFOCUSEDTRANSFER)
public:
    explicit METAPHORSFOCUSEDTRANSFER(wcl::Window* owner);
};

class METAPHORSFUZZYTRANSFER : public MetaphorTransferWindow {
    WCL_METHODS(METAPHORSFUZZYTRANSFER)
public:
    explicit METAPHORSFUZZYTRANSFER(wcl::Window* owner);
};

} // namespace corvanth::companions
