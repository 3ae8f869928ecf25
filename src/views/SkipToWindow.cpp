// Probe views, window side: the skip-to windows.
#include "SkipToWindow.h"

#include "SkipTo.h"
#include "app/WindowSupport.h"
#include "wcl/ListControls.h"

namespace corvanth::views {

// Fills a list box with the stored member titles of one family and reports the pick. PREINIT makes
// the entries before POSTINIT puts them into the control; a selection goes to skipToChoose before
// the window ends, while the push button ends it with no choice recorded.
WCL_METHOD_TABLE(SkipToWindow, DATADIALOG, WCL_METHOD(PUSHBUTTON1), WCL_METHOD(LISTBOXSELECT))

SkipToWindow::SkipToWindow(wcl::Window* owner, app::Family family)
    : DATADIALOG(owner), family_(family) {}

void SkipToWindow::PREINIT() {
    // Emptied first, so that a second run would not double the entries.
    entries_.clear();
    for (const std::string& entry : skipToEntries(app::state().skipToTitles[app::index(family_)]))
        entries_.append(app::shown(entry));
}

void SkipToWindow::POSTINIT() {
    auto* list = control<wcl::LISTBOX>(QStringLiteral("LISTBOX1"));
    list->FILLUSING(entries_);
    list->TEXTCOLOR(wcl::PREDEFINEDCOLOR(1));
    list->BACKGROUND(wcl::PREDEFINEDCOLOR(7));
    setCAPTION(QString());
    ENABLESYSTEMMENU(false);
}

void SkipToWindow::LISTBOXSELECT(const wcl::Event&) {
    skipToChoose(family_, control<wcl::LISTBOX>(QStringLiteral("LISTBOX1"))->CURRENTITEMNO());
    ENDWINDOW();
}

void SkipToWindow::PUSHBUTTON1() {
    ENDWINDOW();
}

} // namespace corvanth::views
