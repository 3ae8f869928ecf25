// View companions, window side: the What Else windows.
#include "WhatElseWindows.h"

#include "LeadOnSupport.h"
#include "app/WindowSupport.h"
#include "app/names/CompanionWindows.h"
#include "views/ProbeLaunch.h"
#include "views/ProbeTerms.h"
#include "wcl/ButtonControls.h"
#include "wcl/ListControls.h"
#include "wcl/Services.h"
#include "wcl/ShellWindow.h"
#include "wcl/TextControls.h"

namespace corvanth::companions {

namespace {

using app::state;

// Both records last as long as the program, so the windows keep a reference to their family's
// record. The first window opens elicitingClass next, and the eliciting-pointers window opens
// thirdClass.
const WhatElseFamily kFocused{app::Family::Focused, windows::WHATELSEFOCUSED2,
                              windows::WHATELSEFOCUSED3};
const WhatElseFamily kFuzzy{app::Family::Fuzzy, windows::WHATELSEFUZZY2, windows::WHATELSEFUZZY3};

// A family other than Focused gets the Fuzzy record, so a third family would need its own branch
// here.
const WhatElseFamily& familyOf(app::Family family) {
    return family == app::Family::Focused ? kFocused : kFuzzy;
}

const QString kOptionList = QStringLiteral("CURRENTVIEWPOINTERS");

// Hands out the list in the shared state by reference, so callers see it as it stands at the
// moment of the call.
const std::vector<std::string>& optionsOf(const WhatElseFamily& family) {
    return state().whatElseOptions[app::index(family.family)];
}

// Creates the window of that class with `owner` and shows it.
void openSuccessor(wcl::WindowClassName className, wcl::Window* owner) {
    app::openWindow(className, owner);
}

} // namespace

// ---- the first and third windows' option list

WCL_METHOD_TABLE(WhatElseChoiceWindow, DATADIALOG, WCL_METHOD(CANCELBUTTON),
                 WCL_METHOD(LAUNCHEXPANDEDPROBEBUTTON), WCL_METHOD(LISTBOXSELECT),
                 WCL_METHOD(LISTBOXCLICK))

WhatElseChoiceWindow::WhatElseChoiceWindow(wcl::Window* owner, app::Family family)
    : DATADIALOG(owner), family_(familyOf(family)) {}

// Called from POSTINIT of the first and the third window. In the first it follows the build in
// PREINIT, so the list shows what that build left in the state.
void WhatElseChoiceWindow::fillWindow() {
    fillTermList(*control<wcl::LISTBOX>(kOptionList), optionsOf(family_), 1);
    setCAPTION(QStringLiteral("What Else ?"));
    ICON(QStringLiteral("DARKBLUE"));
}

// The first window can call ENDWINDOW in its own POSTINIT, when the build is declined or leaves no
// options. Such a window answers 0 here without reaching the dialog's own SHOW.
int WhatElseChoiceWindow::SHOW() {
    return isClosed() ? 0 : DATADIALOG::SHOW();
}

void WhatElseChoiceWindow::CANCELBUTTON() {
    ENDWINDOW();
}

// Remembers the entry for chosenName() and enables the launch button, which has something to
// launch from now on.
void WhatElseChoiceWindow::LISTBOXSELECT(const wcl::Event&) {
    choice_ = control<wcl::LISTBOX>(kOptionList)->CURRENTITEMNO();
    control<wcl::PUSHBUTTON>(QStringLiteral("LAUNCHEXPANDEDPROBEBUTTON"))->ENABLE();
}

// Turns the 1-based entry number into an index and checks it against the list as it is now. With
// three options, entry 3 gives index 2, while 0 (no choice yet) and 4 give nullopt.
std::optional<std::string> WhatElseChoiceWindow::chosenName() const {
    const auto& options = optionsOf(family_);
    if (choice_ < 1 || choice_ > static_cast<int>(options.size()))
        return std::nullopt;
    return options[static_cast<std::size_t>(choice_ - 1)];
}

void WhatElseChoiceWindow::LAUNCHEXPANDEDPROBEBUTTON() {
    if (const auto name = chosenName())
        views::launchProbeByName(*this, *name, views::LaunchForm::CloseLast);
}

void WhatElseChoiceWindow::LISTBOXCLICK(const wcl::Event&) {
    // A double click before any choice launches nothing.
    if (const auto name = chosenName())
        views::launchProbeByName(*this, *name, views::LaunchForm::CloseFirst);
}

// ---- the first window

WCL_METHOD_TABLE(WhatElseFirstWindow, WhatElseChoiceWindow, WCL_METHOD(ELICITINGPOINTERSFOCBUTTON),
                 WCL_METHOD(ELICITINGPOINTERSFUZBUTTON))

WhatElseFirstWindow::WhatElseFirstWindow(wcl::Window* owner, app::Family family)
    : WhatElseChoiceWindow(owner, family), building_(family) {}

// Asks before the window is built, and records the answer in build_ for POSTINIT, which cannot end
// the window until its controls are there to fill.
void WhatElseFirstWindow::PREINIT() {
    const int answer =
        wcl::TEXTBOX(OWNER(), QStringLiteral("Build What Else contents?"),
                     QStringLiteral("It is necessary to meta-model the systematicity of the "
                                    "Trellides. This may take some time.   Proceed ?"),
                     36)
            .SHOW();
    build_ = answer == 6;
    if (!build_)
        return;
    // The busy pointer is set only on the path that builds; POSTINIT puts the default pointer back
    // on that same path.
    app::shellPointer(wcl::POINTER_BUSY);
    building_.build();
}

void WhatElseFirstWindow::POSTINIT() {
    fillWindow();
    // After a refusal the pointer was never changed, so the window can end without restoring it.
    if (!build_) {
        ENDWINDOW();
        return;
    }
    app::shellPointer(wcl::POINTER_DEFAULT);
    if (!optionsOf(family()).empty()) {
        app::shellStatusText(
            QStringLiteral("Options that expand out from your original probe term"));
        app::repaintShell();
        return;
    }
    // The successor gets this window's owner, not this window, because this one ends without
    // having been shown.
    openSuccessor(family().elicitingClass, OWNER());
    ENDWINDOW();
}

void WhatElseFirstWindow::reviewElicitingPointers() {
    openSuccessor(family().elicitingClass, this);
    ENDWINDOW();
}

// ---- the eliciting-pointers window

WCL_METHOD_TABLE(ElicitingPointersWindow, DATADIALOG, WCL_METHOD(CANCELBUTTON))

ElicitingPointersWindow::ElicitingPointersWindow(wcl::Window* owner, app::Family family)
    : DATADIALOG(owner), family_(familyOf(family)) {}

// Sorts a copy, so that elicitingTerms keeps its own order while the list box shows the sorted
// one. It must run before POSTINIT, which fills the list from the copy.
void ElicitingPointersWindow::PREINIT() {
    auto& s = state();
    const auto f = app::index(family_.family);
    s.sortedElicitingTerms[f] = s.elicitingTerms[f];
    views::sortByUpperCase(s.sortedElicitingTerms[f]);
}

void ElicitingPointersWindow::POSTINIT() {
    fillTermList(*control<wcl::LISTBOX>(QStringLiteral("ELICITINGFOCUSEDPOINTERS")),
                 state().sortedElicitingTerms[app::index(family_.family)], 4);
    setCAPTION(QStringLiteral("Eliciting Pointers"));
    ICON(QStringLiteral("DARKBLUE"));
    // Both twins fill the title line and the status text, each from its own family.
    control<wcl::SINGLELINEEDIT>(QStringLiteral("SINGLELINEEDIT1"))
        ->setTEXTVALUE(currentMemberTitle(family_.family));
    app::shellStatusText(
        QStringLiteral("Other avenues to the Trellide you are currently examining"));
    app::repaintShell();
}

// Goes on to the third window only when there are options to offer; with an empty list, Cancel
// simply closes.
void ElicitingPointersWindow::CANCELBUTTON() {
    if (!optionsOf(family_).empty())
        openSuccessor(family_.thirdClass, this);
    ENDWINDOW();
}

// ---- the third window

WCL_METHOD_TABLE(WhatElseThirdWindow, WhatElseChoiceWindow, )

WhatElseThirdWindow::WhatElseThirdWindow(wcl::Window* owner, app::Family family)
    : WhatElseChoiceWindow(owner, family) {}

void WhatElseThirdWindow::POSTINIT() {
    fillWindow();
}

} // namespace corvanth::companions
