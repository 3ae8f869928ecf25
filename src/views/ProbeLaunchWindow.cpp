// Probe views, window side: the probe-launch window.
#include "ProbeLaunchWindow.h"

#include "WorkspaceWindow.h"
#include "app/FacesFrame.h"
#include "app/ProgramState.h"
#include "app/TextRules.h"
#include "app/WindowSupport.h"
#include "app/names/ViewWindows.h"
#include "wcl/ButtonControls.h"
#include "wcl/ListControls.h"
#include "wcl/ShellWindow.h"

#include <QStringList>

namespace corvanth::views {

// Fills a list box with the stored probe terms and turns a chosen line into a new workspace. The
// launch button and the list's LISTBOXCLICK both read the current item number and go through
// launch(), which fills the shared probeSelection before the workspace is built. List lines and
// probeTerms rows correspond by position alone, so the two must keep the same order.
WCL_METHOD_TABLE(DRUMEVIEW, DATADIALOG, WCL_METHOD(LISTBOXSELECT), WCL_METHOD(PUSHBUTTON2),
                 WCL_METHOD(PUSHBUTTON1), WCL_METHOD(LISTBOXCLICK))

DRUMEVIEW::DRUMEVIEW(wcl::Window* owner) : DATADIALOG(owner) {
    INIT(QStringLiteral("DrumeView"));
}

// The busy pointer set here stays until POSTINIT puts the default one back, after the list is
// filled.
void DRUMEVIEW::PREINIT() {
    app::shellPointer(wcl::POINTER_BUSY);
}

void DRUMEVIEW::fillWindow() {
    auto* list = control<wcl::LISTBOX>(QStringLiteral("LISTBOX1"));
    list->setHyperLabel({QStringLiteral("LISTBOX1"), QStringLiteral("Probe the Trellide system"),
                         QStringLiteral("Display of available probe terms"),
                         QStringLiteral("Probe_List")});
    QStringList terms;
    // One line for each row, blank terms included: leaving a row out would shift the later lines,
    // and launch() would pick the wrong term.
    for (const app::ProbeTermRow& row : app::state().probeTerms)
        terms.append(app::shown(row.term));
    list->FILLUSING(terms);
    list->TEXTCOLOR(wcl::PREDEFINEDCOLOR(1));
    list->BACKGROUND(wcl::PREDEFINEDCOLOR(7));

    setCAPTION(QStringLiteral("Probe the Trellide system"));
    setHYPERLABEL({windows::DRUMEVIEW, QStringLiteral("Probe the Trellide system"),
                   QStringLiteral("Select a term and press Launch Probe"),
                   QStringLiteral("New_Probe")});
    ICON(QStringLiteral("DARKBLUE"));
    HELPDISPLAY(QStringLiteral("Velk1"));
}

void DRUMEVIEW::POSTINIT() {
    fillWindow();
    app::placeFacesPicture(*this);
    app::shellPointer(wcl::POINTER_DEFAULT);
}

void DRUMEVIEW::LISTBOXSELECT(const wcl::Event&) {
    control<wcl::PUSHBUTTON>(QStringLiteral("PUSHBUTTON1"))->ENABLE();
}

void DRUMEVIEW::PUSHBUTTON2() {
    ENDWINDOW();
}

void DRUMEVIEW::AXIT() {
    app::destroyFacesPicture(*this);
}

void DRUMEVIEW::PUSHBUTTON1() {
    launch(control<wcl::LISTBOX>(QStringLiteral("LISTBOX1"))->CURRENTITEMNO());
}

void DRUMEVIEW::LISTBOXCLICK(const wcl::Event&) {
    launch(control<wcl::LISTBOX>(QStringLiteral("LISTBOX1"))->CURRENTITEMNO());
}

// Item numbers count from 1, so item 3 is row 2. A number below 1 or past the last row returns
// with the window still open and probeSelection unchanged.
void DRUMEVIEW::launch(int itemNo) {
    auto& s = app::state();
    if (itemNo < 1 || itemNo > static_cast<int>(s.probeTerms.size()))
        return;
    const app::ProbeTermRow& row = s.probeTerms[static_cast<std::size_t>(itemNo - 1)];
    s.probeSelection.term = app::trimRight(row.term);
    s.probeSelection.focusedKey = static_cast<std::int16_t>(row.focusedKey);
    s.probeSelection.fuzzyKey = static_cast<std::int16_t>(row.fuzzyKey);

    app::shellStatusText(QStringLiteral(" "));
    app::repaintShell();
    // The owner is read before the window closes, because the workspace is given that same owner
    // afterwards.
    wcl::Window* owner = OWNER();
    ENDWINDOW();
    auto* workspace = new PROBEYIELDALT(owner);
    workspace->SHOW();
}

} // namespace corvanth::views
