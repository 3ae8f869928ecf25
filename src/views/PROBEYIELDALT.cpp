// Probe views, window side: the probe workspace.
#include "PROBEYIELDALT.h"

#include "ALTTABCONTROL1_PAGE1.h"
#include "ALTTABCONTROL1_PAGE2.h"
#include "WindowSupport.h"
#include "Workspace.h"
#include "rtf/Cp1252.h"
#include "wcl/OtherControls.h"
#include "wcl/Services.h"
#include "wcl/ShellWindow.h"

#include <QDate>

namespace corvanth::views {

namespace {
// Runs the workspace window that holds the Focused and Fuzzy pages as tabs. PREINIT asks whether
// another workspace may start; if not, it sets refused_, which POSTINIT and SHOW test so that no
// pages are built or shown. Otherwise POSTINIT builds the pages, then sets the caption, menus and
// status text. Menu changes come from shared functions as lists and are applied here.
const QString kFocusedPage = QStringLiteral("ALTTABCONTROL1_PAGE1");
const QString kFuzzyPage = QStringLiteral("ALTTABCONTROL1_PAGE2");
} // namespace

WCL_METHOD_TABLE(PROBEYIELDALT, DATAWINDOW, {"PREINIT", &PROBEYIELDALT::PREINIT},
                 {"POSTINIT", &PROBEYIELDALT::POSTINIT}, {"GOFOCUSED", &PROBEYIELDALT::GOFOCUSED},
                 {"GOFUZZY", &PROBEYIELDALT::GOFUZZY}, {"CLOSETOP", &PROBEYIELDALT::CLOSETOP},
                 {"BUTTONSET", &PROBEYIELDALT::BUTTONSET})

PROBEYIELDALT::PROBEYIELDALT(wcl::Window* owner) : DATAWINDOW(owner) {
    INIT(QStringLiteral("ProbeYieldAlt"));
}

void PROBEYIELDALT::PREINIT() {
    probeTerm_ = app::state().probeSelection.term;
    if (workspacePreInit() == PreInit::LimitReached) {
        // Set before anything else in this branch, as POSTINIT and SHOW rely on it to leave the
        // window alone.
        refused_ = true;
        wcl::BEEP();
        // The notice's texts are the program's own (UTF-8), not text from the tables.
        wcl::TEXTBOX(shellWindow(), QString::fromUtf8(kFreshStartTitle),
                     QString::fromUtf8(kFreshStartText), 16)
            .SHOW();
        closeTablesForFreshStart();
        endProgram();
        return;
    }
    shellPointer(wcl::POINTER_BUSY);
}

wcl::TABCONTROL* PROBEYIELDALT::tabs() const {
    return control<wcl::TABCONTROL>(QStringLiteral("ALTTABCONTROL1"));
}

void PROBEYIELDALT::buildPages() {
    setCAPTION(QString());
    setHYPERLABEL({QStringLiteral("PROBEYIELDALT"), {}, {}, {}});
    ICON(QStringLiteral("DARKBLUE"));
    // The Fuzzy view leaves out what the Focused view shows, so the Focused page comes first.
    focused_ = new ALTTABCONTROL1_PAGE1(this);
    tabs()->APPENDTAB(kFocusedPage, QStringLiteral("Focused View"), focused_);
    fuzzy_ = new ALTTABCONTROL1_PAGE2(this);
    tabs()->APPENDTAB(kFuzzyPage, QStringLiteral("Fuzzy View"), fuzzy_);
    // Both tabs are in place by now, and the window starts on the first.
    tabs()->SELECTTAB(kFocusedPage);
}

void PROBEYIELDALT::POSTINIT() {
    // Without pages there is nothing for the steps below to work on.
    if (refused_)
        return;
    buildPages();
    // The workspace code takes its text as Windows-1252 bytes, so the date is converted on the way
    // in and the caption is converted back by shown().
    const std::string date = rtf::toCp1252(wcl::DATETEXT(QDate::currentDate()));
    setCAPTION(shown(workspacePostInit(date)));
    ENABLESYSTEMMENU(true);
    applyMenuChanges(historyMenuChanges());
    shellStatusText(QString::fromUtf8(kWorkspaceStatusText));
    BUTTONSET();
}

int PROBEYIELDALT::SHOW() {
    if (refused_) {
        // A refused window is ended here and never reaches the base class's SHOW.
        ENDWINDOW();
        return 0;
    }
    return DATAWINDOW::SHOW();
}

void PROBEYIELDALT::GOFOCUSED() {
    tabs()->SELECTTAB(kFocusedPage);
}

void PROBEYIELDALT::GOFUZZY() {
    tabs()->SELECTTAB(kFuzzyPage);
}

void PROBEYIELDALT::CLOSETOP() {
    CANCEL();
    // The menu changes follow the cancel, and the shell is repainted last so that it shows them.
    applyMenuChanges(workspaceCloseTop());
    repaintShell();
}

void PROBEYIELDALT::BUTTONSET() {
    applyMenuChanges(buttonSet());
    repaintShell();
}

} // namespace corvanth::views
