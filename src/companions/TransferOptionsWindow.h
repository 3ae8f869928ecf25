// View companions, window side: the options window "Transfer Out Which Citations ?" that
// TRANSFERFOCUSEDOPTIONS (Focused) and TRANSFERFUZZYOPTIONS (Fuzzy) are. It lists the members
// of its family's current view slot as the slot is when it opens; the user ticks any of them,
// and Next writes the ticked members, in member order, at the level and to the target that the
// last Transfer Out window handed over. The twins differ only in their family (the Fuzzy one
// keeps the library's default icon).
#pragma once

#include "TransferOut.h"

#include "wcl/WindowKinds.h"

#include <optional>

namespace corvanth::wcl {
class LISTBOX;
}

namespace corvanth::companions {

struct TransferOptionsFamily;

class TransferOptionsWindow : public wcl::DATADIALOG {
    WCL_METHODS(TransferOptionsWindow)
public:
    const TransferOptions& options() const { return *options_; }
    const TransferText& text() const { return text_; }
    wcl::LISTBOX* list() const;

    void PREINIT() override;
    void POSTINIT() override;
    void NEXTBUTTON();
    void EXPOSE();
    void LISTBOXSELECT(const wcl::Event& event);
    void RTFCLEAR();
    void GETPOINTERS();
    void CANCELBUTTON();

protected:
    TransferOptionsWindow(wcl::Window* owner, Family family); // no INIT here: the twin runs it

private:
    Family family_;
    const TransferOptionsFamily& twin_;
    std::optional<TransferOptions> options_;
    TransferText text_;
};

WCL_TWIN(TRANSFERFOCUSEDOPTIONS, TransferOptionsWindow, app::Family::Focused,
         "TransferFocusedOptions")
WCL_TWIN(TRANSFERFUZZYOPTIONS, TransferOptionsWindow, app::Family::Fuzzy, "TransferFuzzyOptions")

} // namespace corvanth::companions
