// Web mode, window side: EXURLS, the modal bookmark list (BookmarkList's descriptions), and
// ADD_ADDITION, the window in which the user types a link of their own. A fetch records the
// visit in the web history, switches the shell to web mode and opens a browser window on the
// link; "&Add" ends the list and opens ADD_ADDITION for the shell.
#pragma once

#include "wcl/WindowKinds.h"

namespace corvanth::webmode {

class EXURLS : public wcl::DIALOGWINDOW {
    WCL_METHODS(EXURLS)
public:
    explicit EXURLS(wcl::Window* owner);

    void CANCELBUTTON() { ENDDIALOG(0); }
    void FETCHBUTTON();
    void POSTINIT() override;
    void LISTBOXCLICK(const wcl::Event& event);
    void LISTBOXSELECT(const wcl::Event& event);
    void AXIT() override;
    void ADDBUTTON();

private:
    void fetch(int itemNo);
};

class ADD_ADDITION : public wcl::DATADIALOG {
    WCL_METHODS(ADD_ADDITION)
public:
    explicit ADD_ADDITION(wcl::Window* owner);

    void CANCELBUTTON() { ENDWINDOW(); }
    void ADDBUTTON();
};

} // namespace corvanth::webmode
