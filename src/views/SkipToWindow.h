// Probe views, window side: the skip-to window that SKIPTOFOC (Focused) and SKIPTOFUZZ (Fuzzy)
// are. It lists the members of a view from its family's SkipToTitles; a pick leaves the member
// number in the family's SkipToChoice and closes, and the page under it applies the choice on
// its next repaint.
#pragma once

#include "app/ProgramState.h"
#include "wcl/WindowKinds.h"

#include <QStringList>

namespace corvanth::views {

class SkipToWindow : public wcl::DATADIALOG {
    WCL_METHODS(SkipToWindow)
public:
    const QStringList& entries() const { return entries_; }

    void PUSHBUTTON1();
    void LISTBOXSELECT(const wcl::Event& event);
    void PREINIT() override;
    void POSTINIT() override;

protected:
    SkipToWindow(wcl::Window* owner, app::Family family);

private:
    app::Family family_;
    QStringList entries_;
};

WCL_TWIN(SKIPTOFOC, SkipToWindow, app::Family::Focused, "SkipToFoc")
WCL_TWIN(SKIPTOFUZZ, SkipToWindow, app::Family::Fuzzy, "SkipToFuzz")

} // namespace corvanth::views
