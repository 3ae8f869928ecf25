// Probe views, window side: the probe workspace.
#include "WorkspaceWindow.h"

#include "ViewPageWindow.h"
#include "Workspace.h"
#include "app/WindowSupport.h"
#include "app/names/ViewWindows.h"
#include "wcl/OtherControls.h"
#include "wcl/Services.h"
#include "wcl/ShellWindow.h"

#include <QDate>

namespace corvanth::views {

WCL_METHOD_TABLE(PROBEYIELDALT, DATAWINDOW, WCL_METHOD(GOFOCUSED), WCL_METHOD(GOFUZZY),
                 WCL_METHOD(CLOSETOP), WCL_METHOD(BUTTONSET))

PROBEYIELDALT::PROBEYIELDALT(wcl::Window* owner) : DATAWINDOW(owner) {
    INIT(QStringLiteral("ProbeYieldAlt"));
}

// The map is keyed by the window's address. Erasing the entry here keeps a later window at the
// same address from finding an old term.
PROBEYIELDALT::~PROBEYIELDALT() {
    app::state().workspaceTerms.erase(this);
}

void PROBEYIELDALT::PREINIT() {
    // The term this workspace is built for, for the windows it owns (workspaceTerms).
    app::state().workspaceTerms[this] = app::state().probeSelection.term;
    if (workspacePreInit() == PreInit::LimitReached) {
        // Set before the notice and the program's end, because POSTINIT and SHOW test it if they
        // still run for this window.
        refused_ = true;
        wcl::BEEP();
        // The notice's texts are the program's own (UTF-8), not text from the tables.
        wcl::TEXTBOX(app::shellWindow(), QString::fromUtf8(kFreshStartTitle),
                     QString::fromUtf8(kFreshStartText), 16)
            .SHOW();
        // The tables are closed before the program is ended, since ending it may not come back
        // here.
        closeTablesForFreshStart();
        app::endProgram();
        return;
    }
    app::shellPointer(wcl::POINTER_BUSY);
}

wcl::TABCONTROL* PROBEYIELDALT::tabs() const {
    return control<wcl::TABCONTROL>(QStringLiteral("ALTTABCONTROL1"));
}

// Expects the tab control to exist already, as its pointer is used untested. The caption stays
// empty until POSTINIT fills it from the history step.
void PROBEYIELDALT::buildPages() {
    setCAPTION(QString());
    setHYPERLABEL({windows::PROBEYIELDALT, {}, {}, {}});
    ICON(QStringLiteral("DARKBLUE"));
    // The Fuzzy view leaves out what the Focused view shows, so the Focused page comes first.
    focused_ = new ALTTABCONTROL1_PAGE1(this);
    tabs()->APPENDTAB(windows::ALTTABCONTROL1_PAGE1, QStringLiteral("Focused View"), focused_);
    fuzzy_ = new ALTTABCONTROL1_PAGE2(this);
    tabs()->APPENDTAB(windows::ALTTABCONTROL1_PAGE2, QStringLiteral("Fuzzy View"), fuzzy_);
    // Puts the Focused page in front whatever tab the appending left selected.
    tabs()->SELECTTAB(windows::ALTTABCONTROL1_PAGE1);
}

void PROBEYIELDALT::POSTINIT() {
    if (refused_)
        return;
    buildPages();
    // The date is converted to the tables' text form because it goes into the history record; the
    // caption that comes back is converted the other way for display.
    const std::string date = app::stored(wcl::DATETEXT(QDate::currentDate()));
    setCAPTION(app::shown(workspacePostInit(date)));
    ENABLESYSTEMMENU(true);
    app::applyMenuChanges(historyMenuChanges());
    app::shellStatusText(QString::fromUtf8(kWorkspaceStatusText));
    // Comes last because it also repaints the shell, which then shows the history items changed
    // above as well.
    BUTTONSET();
}

// A refused window has no pages, so it is ended without reaching the base class's SHOW, and 0 is
// returned.
int PROBEYIELDALT::SHOW() {
    if (refused_) {
        ENDWINDOW();
        return 0;
    }
    return DATAWINDOW::SHOW();
}

void PROBEYIELDALT::GOFOCUSED() {
    tabs()->SELECTTAB(windows::ALTTABCONTROL1_PAGE1);
}

void PROBEYIELDALT::GOFUZZY() {
    tabs()->SELECTTAB(windows::ALTTABCONTROL1_PAGE2);
}

// What follows CANCEL uses no member of this window, only the shared state and the shell. Each
// call lowers the count by one: from 2 to 1, the cascade item goes off and the other view items
// stay on.
void PROBEYIELDALT::CLOSETOP() {
    CANCEL();
    app::applyMenuChanges(workspaceCloseTop());
    app::repaintShell();
}

// Only reads the count, so it can be called at any time to bring the menu back in step.
void PROBEYIELDALT::BUTTONSET() {
    app::applyMenuChanges(buttonSet());
    app::repaintShell();
}

} // namespace corvanth::views
