// Probe views, window side: the view page window shared by the two twin pages.
#include "ViewPageWindow.h"

#include "app/WindowSupport.h"
#include "app/names/CompanionWindows.h"
#include "app/names/ViewWindows.h"
#include "app/names/WebWindows.h"
#include "wcl/ButtonControls.h"
#include "wcl/ListControls.h"
#include "wcl/OtherControls.h"
#include "wcl/Services.h"
#include "wcl/ShellWindow.h"
#include "wcl/TextControls.h"
#include "wcl/WindowClasses.h"

#include <QByteArray>
#include <utility>

namespace corvanth::views {

// Connects one ViewPage model to the controls of a page. PREINIT builds the model, POSTINIT fills
// the controls from it, and from then on the handlers call the model first and then copy its
// result back through showMember(), WHICHMETAPHORS2() and applyButtons(). Handlers that open
// another window first let the model store what that window may need in the shared program state.
// The BROWSERBUTTON handler is the exception and opens its window directly.
WCL_METHOD_TABLE(ViewPageWindow, DATAWINDOW, WCL_METHOD(BUTTON_FIRST), WCL_METHOD(BUTTON_PREVIOUS),
                 WCL_METHOD(BUTTON_NEXT), WCL_METHOD(BUTTON_LAST), WCL_METHOD(VIEWSET),
                 WCL_METHOD(PREDICTRELATA), WCL_METHOD(EXPOSE), WCL_METHOD(FOCUSCHANGE),
                 WCL_METHOD(WHICHMETAPHORS2), WCL_METHOD(LISTBOXSELECT),
                 WCL_METHOD(CLIPBOARDBUTTON), WCL_METHOD(SOWHATBUTTON), WCL_METHOD(TRANSFERBUTTON),
                 WCL_METHOD(WHATELSEBUTTON), WCL_METHOD(RELATABUTTON), WCL_METHOD(METAPHORBUTTON),
                 WCL_METHOD(SKIPTOBUTTON), WCL_METHOD(BROWSERBUTTON))

using app::shellPointer;
using app::shown;

// Designated initializers must follow the order in which PageFamily declares its fields. The
// labels are looked up as strings at run time, so a misspelt one is not noticed by the compiler.
const PageFamily kFocusedPage{
    .family = Family::Focused,
    .citationField = "RTFCITATION",
    .sourceField = "RTFSOURCE",
    .metaphorBox = "COMBOBOXFOCUSED",
    .soWhatWindow = windows::SOWHATFOCUSED,
    .transferWindow = windows::TRANSFERFOCUSED,
    .whatElseWindow = windows::WHATELSEFOCUSED1,
    .relataWindow = windows::RELATAFOCUSED,
    .metaphorWindow = windows::METAPHORSFOCUSED,
    .skipToWindow = windows::SKIPTOFOC,
    .contextWindow = windows::CONTEXTSMT,
};
const PageFamily kFuzzyPage{
    .family = Family::Fuzzy,
    .citationField = "RTF_FUZZYCITATION",
    .sourceField = "RTF_FUZZYSOURCE",
    .metaphorBox = "COMBOBOXFUZZY",
    .soWhatWindow = windows::SOWHATFUZZY,
    .transferWindow = windows::TRANSFERFUZZY,
    .whatElseWindow = windows::WHATELSEFUZZY1,
    .relataWindow = windows::RELATAFUZZY,
    .metaphorWindow = windows::METAPHORSFUZZY,
    .skipToWindow = windows::SKIPTOFUZZ,
    .contextWindow = windows::CONTEXTSMTFUZ,
};

// family_ is a reference, so the PageFamily must outlive the window; the twins pass the two
// constants above, which last as long as the program.
ViewPageWindow::ViewPageWindow(wcl::Window* owner, const PageFamily& family)
    : DATAWINDOW(owner), family_(family), page_(family.family) {}

wcl::COMBOBOX* ViewPageWindow::metaphorBox() const {
    return control<wcl::COMBOBOX>(QString::fromLatin1(family_.metaphorBox));
}

wcl::RICHEDIT* ViewPageWindow::citationField() const {
    return control<wcl::RICHEDIT>(QString::fromLatin1(family_.citationField));
}

wcl::RICHEDIT* ViewPageWindow::sourceField() const {
    return control<wcl::RICHEDIT>(QString::fromLatin1(family_.sourceField));
}

// The builder runs before the page has any control.
void ViewPageWindow::PREINIT() {
    // The Focused twin has to come first in a workspace, because the Fuzzy builder leaves out the
    // elements the Focused one recorded. With Focused elements 4 and 9 and a Fuzzy row of 9 and
    // 12, the Fuzzy page gets only 12.
    page_.build();
}

void ViewPageWindow::POSTINIT() {
    // The rest of building: the metaphor box from the builder's metaphors, no caption.
    wcl::COMBOBOX* box = metaphorBox();
    box->TEXTCOLOR(wcl::PREDEFINEDCOLOR(1));
    box->BACKGROUND(wcl::PREDEFINEDCOLOR(7));
    // Can run before postInit(), since build() has already sorted the box entries.
    WHICHMETAPHORS2();
    setCAPTION(QString());

    for (wcl::RICHEDIT* field : {citationField(), sourceField()}) {
        field->ALIGNMENT(1);
        field->SETOPTION(wcl::RICHEDIT::AUTOVSCROLL);
        field->SETOPTION(wcl::RICHEDIT::READONLY);
    }
    // Sets the title and the button states in the model, so it must precede the title field and
    // applyButtons() below; before it the title is empty and the buttons are off.
    page_.postInit();
    control<wcl::SINGLELINEEDIT>(QStringLiteral("SINGLELINEEDIT1"))
        ->setTEXTVALUE(shown(page_.viewTitle()));
    showMember();
    applyButtons();
    // The workspace builds the Fuzzy page second, so only this twin puts the pointer back.
    if (page_.family() == Family::Fuzzy)
        shellPointer(wcl::POINTER_DEFAULT);
}

void ViewPageWindow::showMember() {
    const MemberDisplay d = page_.display();
    // The empty-view message is plain text and goes through shown(); member texts are rich text
    // and are handed over as their raw bytes.
    if (d.citationIsPlain) {
        citationField()->setPlainText(shown(d.citation));
        sourceField()->setPlainText(shown(d.source));
    } else {
        citationField()->setVALUE(QByteArray::fromStdString(d.citation));
        sourceField()->setVALUE(QByteArray::fromStdString(d.source));
    }
    control<wcl::SINGLELINEEDIT>(QStringLiteral("SINGLELINEEDIT2"))
        ->setTEXTVALUE(shown(d.position));
}

void ViewPageWindow::applyButtons() {
    const PageButtons& b = page_.buttons();
    // The pairs hold copies of the states, so the table is made anew on each call. A button added
    // to PageButtons needs a row here, or its control never follows the model.
    const std::pair<const char*, bool> states[] = {
        {"BUTTON_FIRST", b.first},        {"BUTTON_PREVIOUS", b.previous},
        {"BUTTON_NEXT", b.next},          {"BUTTON_LAST", b.last},
        {"SKIPTOBUTTON", b.skipTo},       {"METAPHORBUTTON", b.metaphor},
        {"RELATABUTTON", b.relata},       {"SOWHATBUTTON", b.soWhat},
        {"CLIPBOARDBUTTON", b.clipboard}, {"TRANSFERBUTTON", b.transfer},
        {"WHATELSEBUTTON", b.whatElse},   {"BROWSERBUTTON", b.browser}};
    for (const auto& [label, on] : states)
        control<wcl::PUSHBUTTON>(QString::fromLatin1(label))->setEnabled(on);
}

// After a move: the new member's metaphors, the member itself, the focus in the box.
void ViewPageWindow::afterMove() {
    // The model has already read the new member's metaphors during the move, so this only refills
    // the box. It also clears the selection, in step with the metaphor button that the move turned
    // off.
    WHICHMETAPHORS2();
    showMember();
    metaphorBox()->SETFOCUS();
    applyButtons();
}

void ViewPageWindow::BUTTON_FIRST() {
    page_.first();
    afterMove();
}

void ViewPageWindow::BUTTON_PREVIOUS() {
    page_.previous();
    afterMove();
}

void ViewPageWindow::BUTTON_NEXT() {
    page_.next();
    afterMove();
}

void ViewPageWindow::BUTTON_LAST() {
    page_.last();
    afterMove();
}

void ViewPageWindow::VIEWSET() {
    page_.viewSet();
    applyButtons();
}

void ViewPageWindow::PREDICTRELATA() {
    // The rule itself is in ViewPage::viewSet(); this only shows the state it last left.
    applyButtons();
}

void ViewPageWindow::EXPOSE() {
    // Even without a move the Relata button may have changed, through a raised RelataEmpty flag,
    // so the buttons are set in both cases.
    if (page_.expose())
        afterMove();
    else
        applyButtons();
}

void ViewPageWindow::FOCUSCHANGE(const wcl::Event&) {
    // Makes this page's slot the family's current one again, which matters when a page of another
    // workspace was the last to publish its own.
    VIEWSET();
}

void ViewPageWindow::WHICHMETAPHORS2() {
    // Each entry carries its place in the page's list, so a pick maps to its own number
    // whatever place the sorted box gives it.
    wcl::ListItems items;
    const auto& entries = page_.metaphorBoxEntries();
    for (std::size_t k = 0; k < entries.size(); ++k)
        items.append({shown(entries[k].name), static_cast<int>(k + 1)});
    wcl::COMBOBOX* box = metaphorBox();
    box->FILLUSING(items);
    // Item numbers count from 1, so 0 leaves nothing selected.
    box->setCURRENTITEMNO(0);
}

void ViewPageWindow::LISTBOXSELECT(const wcl::Event&) {
    wcl::COMBOBOX* box = metaphorBox();
    // VALUE() gives the place attached to the entry when the box was filled, not its row in the
    // box: a value of 3 means boxEntries_[2] in the model. With nothing selected the value is not
    // read and 0 is passed.
    page_.listBoxSelect(box->CURRENTITEMNO() > 0 ? box->VALUE().toInt() : 0);
    applyButtons();
}

void ViewPageWindow::CLIPBOARDBUTTON() {
    app::deliverToClipboard(page_.clipboardButton(), this);
}

void ViewPageWindow::open(wcl::WindowClassName className) {
    // The new window is given the page's owner rather than the page itself.
    app::openWindow(className, OWNER());
}

void ViewPageWindow::SOWHATBUTTON() {
    // Publishes the slot and current member before the window opens, so that the shared state
    // already names this member. viewSet() also settles the Relata button again, hence the
    // applyButtons() that follows.
    page_.soWhatButton();
    applyButtons();
    open(family_.soWhatWindow);
}

void ViewPageWindow::TRANSFERBUTTON() {
    page_.transferButton();
    applyButtons();
    open(family_.transferWindow);
}

void ViewPageWindow::WHATELSEBUTTON() {
    // The element number is stored before the window opens, so it is in place while that window is
    // being built.
    page_.whatElseButton();
    open(family_.whatElseWindow);
}

void ViewPageWindow::RELATABUTTON() {
    page_.relataButton();
    // The Relata window puts the default pointer back once built; without one nothing would.
    if (!wcl::WindowClasses::contains(family_.relataWindow))
        return;
    shellPointer(wcl::POINTER_BUSY);
    open(family_.relataWindow);
}

void ViewPageWindow::METAPHORBUTTON() {
    // Nothing opens when no metaphor has been chosen, its number lies past the last record or its
    // source row is not found.
    if (page_.metaphorButton())
        open(family_.metaphorWindow);
}

void ViewPageWindow::SKIPTOBUTTON() {
    // Stores the titles first: SkipToWindow lists what it finds in the shared state at its
    // PREINIT, so the other order would show the titles of an earlier press.
    page_.skipToButton();
    open(family_.skipToWindow);
}

void ViewPageWindow::BROWSERBUTTON() {
    open(family_.contextWindow);
}

} // namespace corvanth::views
