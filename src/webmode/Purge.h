// Web mode and history: the purge window ZAPHISTORY, which empties the probe history and the
// web history on request and opens SELECTURLS, the removal window for the user's own links.
// After each change the history commands whose tables are empty are disabled.
#pragma once

#include "wcl/WindowKinds.h"

#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

namespace corvanth::wcl {
class MENU;
}

namespace corvanth::webmode {

// The purge rule on a menu: "&Open history" off when both histories are empty, "Purge &history"
// off when the user's links are empty too. It never enables anything.
void disableEmptyHistoryCommands(wcl::MENU& menu);

class ZAPHISTORY : public wcl::DIALOGWINDOW {
    WCL_METHODS(ZAPHISTORY)
public:
    explicit ZAPHISTORY(wcl::Window* owner = nullptr);

    void CANCELBUTTON() { ENDDIALOG(); }
    void CONTINUEBUTTON();
};

class SELECTURLS : public wcl::DATADIALOG {
    WCL_METHODS(SELECTURLS)
public:
    explicit SELECTURLS(wcl::Window* owner = nullptr);

    void LISTBOXSELECT();
    void REMOVESELECTIONSBUTTON();
    void CLEARALLBUTTON();
    void PREINIT() override;
    void POSTINIT() override;
    void AXIT() override;
    void RESETBUTTONS();
    void CANCELBUTTON() { ENDWINDOW(); }

private:
    // The descriptions listed, in record order of QUIST.DBT as it was when the window was built.
    QStringList descriptions_;
    // The stored entry of each listed row: what identifies the row when the window acts.
    std::vector<std::string> entries_;
};

} // namespace corvanth::webmode
