// Application frame: VELK_SHELLWINDOW, the system's one frame window. It takes the menu
// commands no front child takes, asks before the program quits (and closes the tables when the
// user says Yes), and opens browser windows for the rest of the system (CALLBROWSER).
#pragma once

#include "wcl/ShellWindow.h"

#include <QVariant>

namespace corvanth::app {

// The version the caption shows after the product name.
inline constexpr const char* kVersion = "1.0";

// The exact text of the quit question.
extern const char* const kQuitQuestion;

class VELK_SHELLWINDOW : public wcl::SHELLWINDOW {
    WCL_METHODS(VELK_SHELLWINDOW)
public:
    explicit VELK_SHELLWINDOW(wcl::Window* owner = nullptr);

    void CASCADE_VIEWS();
    void GOFOCUSED();
    void GOFUZZY();
    bool CONFIRMCLOSE() const { return confirmClose_; }
    void setCONFIRMCLOSE(const QVariant& value);
    bool QUERYCLOSE();
    void FILEEXIT();
    void CLOSETOP();
    void CLEARHISTORY();
    void CLOSEALLVIEWS();
    void CALLBROWSER();

    // The caption INIT gives: "Corvanth®", a blank, the version, six blanks, SettingsList
    // item 6 without trailing blanks.
    static QString shellCaption();

private:
    void INIT(wcl::Window* owner);
    void disableViewItems();

    bool confirmClose_ = true;
};

// The shell of the running program (the program-wide shell object), or null.
VELK_SHELLWINDOW* shell();

} // namespace corvanth::app
