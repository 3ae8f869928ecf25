// Probe views, window side: PROBEYIELDALT, the probe workspace: an MDI child of the shell with
// the Focused and the Fuzzy page in its tab control. It counts itself and takes its slot (or,
// as the 25th since the numbering restarted, gives the fresh-start notice and ends the
// program), records the probe in the history, and keeps the "&Views" items in step.
#pragma once

#include "ViewPageWindow.h"

#include <QPointer>

namespace corvanth::wcl {
class TABCONTROL;
}

namespace corvanth::views {

class PROBEYIELDALT : public wcl::DATAWINDOW {
    WCL_METHODS(PROBEYIELDALT)
public:
    explicit PROBEYIELDALT(wcl::Window* owner);
    ~PROBEYIELDALT() override;

    void PREINIT() override;
    void POSTINIT() override;
    void GOFOCUSED();
    void GOFUZZY();
    void CLOSETOP();
    void BUTTONSET();

    // A workspace refused by the limit shows nothing and closes.
    int SHOW() override;
    bool refused() const { return refused_; }
    wcl::TABCONTROL* tabs() const;
    ViewPageWindow* focusedPage() const { return focused_; }
    ViewPageWindow* fuzzyPage() const { return fuzzy_; }

private:
    void buildPages();
    bool refused_ = false;
    QPointer<ViewPageWindow> focused_;
    QPointer<ViewPageWindow> fuzzy_;
};

} // namespace corvanth::views
