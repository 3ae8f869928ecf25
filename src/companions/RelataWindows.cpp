// View companions, window side: the Relata windows.
#include "RelataWindows.h"

#include "LeadOnSupport.h"
#include "app/WindowSupport.h"
#include "views/ProbeLaunch.h"
#include "wcl/ButtonControls.h"
#include "wcl/ListControls.h"
#include "wcl/ShellWindow.h"
#include "wcl/TextControls.h"

namespace corvanth::companions {

namespace {

// Offers the terms of a RelataList and launches a probe on the chosen one. PREINIT builds the
// list, POSTINIT copies it into the list box, and LISTBOXSELECT keeps only the selected position.
// LAUNCHRELATEDPROBE looks that position up in the list again, so box and list must stay in the
// same order.
const RelataFamily kFocused{app::Family::Focused, "COREFOCUSEDPOINTERS", "SLERELATAFOCUSED",
                            "Relata ( from focused view )"};
const RelataFamily kFuzzy{app::Family::Fuzzy, "COREFUZZYPOINTERS", "SLERELATAFUZZY",
                          "Relata ( from fuzzy view )"};

} // namespace

WCL_METHOD_TABLE(RelataWindow, DATADIALOG, WCL_METHOD(CANCELBUTTON), WCL_METHOD(LISTBOXSELECT),
                 WCL_METHOD(EXPOSE), WCL_METHOD(LAUNCHRELATEDPROBE), WCL_METHOD(LISTBOXCLICK))

RelataWindow::RelataWindow(wcl::Window* owner, app::Family family)
    : DATADIALOG(owner), family_(family == app::Family::Focused ? kFocused : kFuzzy),
      list_(family) {}

void RelataWindow::PREINIT() {
    list_.preInit();
}

void RelataWindow::POSTINIT() {
    auto* box = control<wcl::LISTBOX>(QString::fromLatin1(family_.listLabel));
    fillTermList(*box, list_.options(), 1);
    setCAPTION(QString::fromLatin1(family_.caption));
    setHYPERLABEL({className(), QString::fromLatin1(family_.caption), {}, {}});
    ICON(QStringLiteral("DARKBLUE"));

    control<wcl::SINGLELINEEDIT>(QString::fromLatin1(family_.titleLabel))
        ->setTEXTVALUE(currentMemberTitle(family_.family));
    // This branch returns early, so it has to put the default pointer back itself; the shell's
    // status text is left as it was.
    if (list_.options().empty()) {
        app::state().relataEmpty = true;
        app::shellPointer(wcl::POINTER_DEFAULT);
        ENDWINDOW();
        return;
    }
    app::shellStatusText(QStringLiteral("Options closely alligned with your current probe term"));
    app::shellPointer(wcl::POINTER_DEFAULT);
    app::repaintShell();
}

// POSTINIT may have ended the window before the opener calls SHOW; the answer is then 0 and the
// base class is not reached.
int RelataWindow::SHOW() {
    return isClosed() ? 0 : DATADIALOG::SHOW();
}

void RelataWindow::CANCELBUTTON() {
    ENDWINDOW();
}

void RelataWindow::LISTBOXSELECT(const wcl::Event&) {
    // Stored 1-based, as chosenName expects; the first entry is 1.
    choice_ = control<wcl::LISTBOX>(QString::fromLatin1(family_.listLabel))->CURRENTITEMNO();
    control<wcl::PUSHBUTTON>(QStringLiteral("LAUNCHRELATEDPROBE"))->ENABLE();
}

void RelataWindow::EXPOSE() {
    control<wcl::LISTBOX>(QString::fromLatin1(family_.listLabel))->SETFOCUS();
}

// Without a valid choice nothing happens and the window stays open, since closing is part of the
// launch.
void RelataWindow::LAUNCHRELATEDPROBE() {
    // The name is copied out before the window closes.
    if (const auto name = list_.chosenName(choice_))
        views::launchProbeByName(*this, *name, views::LaunchForm::CloseFirst);
}

void RelataWindow::LISTBOXCLICK(const wcl::Event&) {
    // A double click before any selection launches nothing.
    LAUNCHRELATEDPROBE();
}

} // namespace corvanth::companions
