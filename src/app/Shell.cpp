// Application frame: the shell window's own commands, its quit question and CALLBROWSER.
#include "Shell.h"

#include "App.h"
#include "CommandIds.h"
#include "ProgramState.h"
#include "TextRules.h"
#include "WindowSupport.h"
#include "names/WebWindows.h"

#include "wcl/Menu.h"
#include "wcl/Services.h"

namespace corvanth::app {

const char* const kQuitQuestion =
    "Quit Now?         At any later time you may select [  File .../ History  ]  to restore to "
    "view any previous probes or web sites that you have not deliberately removed.";

WCL_METHOD_TABLE(VELK_SHELLWINDOW, SHELLWINDOW, WCL_METHOD(CASCADE_VIEWS), WCL_METHOD(GOFOCUSED),
                 WCL_METHOD(GOFUZZY), WCL_METHOD(QUERYCLOSE), WCL_METHOD(FILEEXIT),
                 WCL_METHOD(CLOSETOP), WCL_METHOD(CLEARHISTORY), WCL_METHOD(CLOSEALLVIEWS),
                 WCL_METHOD(CALLBROWSER))

VELK_SHELLWINDOW::VELK_SHELLWINDOW(wcl::Window* owner) : SHELLWINDOW(owner) {
    INIT(owner);
}

void VELK_SHELLWINDOW::INIT(wcl::Window*) {
    // The library's frame initialisation with the owner has run in SHELLWINDOW's constructor.
    ICON(QStringLiteral("VELKICON"));
    setSTATUSBARON(true);
    STATUSBAROBJ()->CLOCK(true);
    setCAPTION(shellCaption());
}

QString VELK_SHELLWINDOW::shellCaption() {
    const auto& settings = state().settings;
    const std::string suffix = settings.size() >= 6 ? trimRight(settings[5]) : std::string();
    return QStringLiteral("Corvanth\u00ae %1      %2").arg(QLatin1String(kVersion), shown(suffix));
}

void VELK_SHELLWINDOW::setCONFIRMCLOSE(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool)
        confirmClose_ = value.toBool();
}

bool VELK_SHELLWINDOW::QUERYCLOSE() {
    if (confirmClose_) {
        wcl::TEXTBOX question(this, CAPTION(), QString::fromLatin1(kQuitQuestion), 36);
        if (question.SHOW() != 6)
            return false;
    }
    closeExitTables();
    return true;
}

void VELK_SHELLWINDOW::FILEEXIT() {
    ENDWINDOW();
}

void VELK_SHELLWINDOW::CASCADE_VIEWS() {
    ARRANGE(1);
}

// The four view items, in the order they are disabled together.
void VELK_SHELLWINDOW::disableViewItems() {
    setMenuItems(menu(), {cmd::CascadeViews, cmd::CloseTopView, cmd::FuzzyView, cmd::FocusedView},
                 false);
}

// Reached when no workspace is in front. The shell knows no workspace, so with views still
// counted it only repaints.
void VELK_SHELLWINDOW::GOFOCUSED() {
    if (state().openViewCount <= 0)
        disableViewItems();
    REPAINT();
}

void VELK_SHELLWINDOW::GOFUZZY() {
    GOFOCUSED();
}

// Reached when the front child is neither a workspace nor a browser window, or no child is
// open: the counts of windows closed by their own close boxes come down one at a time.
void VELK_SHELLWINDOW::CLOSETOP() {
    ProgramState& s = state();
    if (s.openViewCount > 0)
        --s.openViewCount;
    else
        disableViewItems();
    if (s.openBrowserCount > 0)
        --s.openBrowserCount;
    else
        disableViewItems();
    REPAINT();
}

void VELK_SHELLWINDOW::CLEARHISTORY() {
    // Shown, it takes the focus; a modal one has ended when open() returns.
    openWindow(windows::ZAPHISTORY, OWNER());
}

void VELK_SHELLWINDOW::CLOSEALLVIEWS() {
    // CHILDREN() is taken whole first, so each next window is known before the current one
    // closes.
    for (wcl::Window* child : CHILDREN())
        child->ENDWINDOW();
    state().openViewCount = 0;
    setMenuItems(menu(),
                 {cmd::CloseAllViews, cmd::CloseTopView, cmd::FuzzyView, cmd::FocusedView,
                  cmd::CascadeViews},
                 false);
    REPAINT();
}

void VELK_SHELLWINDOW::CALLBROWSER() {
    // The first page view joining the shell makes the toolkit build the shell's native window
    // anew for composited drawing; the new one must come up where the user left the old one,
    // not where the window manager would place a new window.
    setAttribute(Qt::WA_Moved);
    openWindow(windows::BROWSER, this);
}

VELK_SHELLWINDOW* shell() {
    return static_cast<VELK_SHELLWINDOW*>(state().shell);
}

} // namespace corvanth::app
