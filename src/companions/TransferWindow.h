// View companions, window side: the Transfer Out window that TRANSFERFOCUSED (Focused) and
// TRANSFERFUZZY (Fuzzy) are. It copies the member on show and the view's elements from its
// family's view slot when it opens, and lets the user choose what (the member, a selection, the
// whole view), how much (the slider's four levels) and where to (clipboard or file). Next writes
// through the transfer-out writer and delivery, or, for a selection, hands the level and the
// target over to the options window of its family. The twins differ only in what
// TransferFamily names.
#pragma once

#include "TransferOut.h"

#include "wcl/WindowKinds.h"

#include <optional>

namespace corvanth::companions {

struct TransferFamily;

class TransferWindow : public wcl::DATADIALOG {
    WCL_METHODS(TransferWindow)
public:
    const TransferOutView& view() const { return *view_; }
    const TransferText& text() const { return text_; }

    void POSTINIT() override;
    void CANCELBUTTON();
    void NEXTBUTTON();
    void RTFCLEAR();
    void GETPOINTERS();

protected:
    TransferWindow(wcl::Window* owner, Family family); // no INIT here: the twin runs it

private:
    void bindControls();
    TransferWhat what() const;

    Family family_;
    const TransferFamily& twin_;
    std::optional<TransferOutView> view_;
    TransferText text_;
};

WCL_TWIN(TRANSFERFOCUSED, TransferWindow, app::Family::Focused, "TransferFocused")
WCL_TWIN(TRANSFERFUZZY, TransferWindow, app::Family::Fuzzy, "TransferFuzzy")

} // namespace corvanth::companions
