// View companions, window side: the Transfer Out options windows.
#include "TransferOptionsWindow.h"

#include "Delivery.h"
#include "app/WindowSupport.h"
#include "app/names/CompanionWindows.h"
#include "wcl/ButtonControls.h"
#include "wcl/ListControls.h"
#include "wcl/ShellWindow.h"

#include <vector>

namespace corvanth::companions {

// What one twin has of its own.
struct TransferOptionsFamily {
    // Passed to the hyper label in POSTINIT as the twin's own name.
    wcl::WindowClassName className;
    const char* list; // the label of the list
    bool ownIcon;     // false: the window keeps the library's default icon
};

namespace {
const TransferOptionsFamily kFocused{windows::TRANSFERFOCUSEDOPTIONS,
                                     "TRANSFERCITATIONOPTIONSFOCUSED", true};
const TransferOptionsFamily kFuzzy{windows::TRANSFERFUZZYOPTIONS, "TRANSFERCITATIONOPTIONSFUZZY",
                                   false};
} // namespace

WCL_METHOD_TABLE(TransferOptionsWindow, DATADIALOG, WCL_METHOD(NEXTBUTTON), WCL_METHOD(EXPOSE),
                 WCL_METHOD(LISTBOXSELECT), WCL_METHOD(RTFCLEAR), WCL_METHOD(GETPOINTERS),
                 WCL_METHOD(CANCELBUTTON))

TransferOptionsWindow::TransferOptionsWindow(wcl::Window* owner, Family family)
    : DATADIALOG(owner), family_(family), twin_(family == Family::Focused ? kFocused : kFuzzy) {}

// Looks the control up by the twin's label on every call and keeps no pointer, so it is of use
// only once the controls exist, from POSTINIT on and not in PREINIT.
wcl::LISTBOX* TransferOptionsWindow::list() const {
    return control<wcl::LISTBOX>(QString::fromLatin1(twin_.list));
}

// Runs before the controls exist: the slot's members as they are now.
void TransferOptionsWindow::PREINIT() {
    // options() dereferences this optional, so it may be called only after PREINIT has run.
    options_.emplace(family_);
}

// The list of the entries built before, with its colours; caption, label and icon.
void TransferOptionsWindow::POSTINIT() {
    QStringList entries;
    for (const std::string& entry : options_->entries())
        entries.append(app::shown(entry));
    wcl::LISTBOX* box = list();
    box->FILLUSING(entries);
    box->TEXTCOLOR(wcl::PREDEFINEDCOLOR(1));
    box->BACKGROUND(wcl::PREDEFINEDCOLOR(7));
    const QString caption = QStringLiteral("Transfer Out Which Citations ?");
    setCAPTION(caption);
    setHYPERLABEL({QString(twin_.className), caption, {}, {}});
    if (twin_.ownIcon)
        ICON(QStringLiteral("DARKBLUE"));
}

void TransferOptionsWindow::EXPOSE() {
    list()->SETFOCUS();
}

void TransferOptionsWindow::LISTBOXSELECT(const wcl::Event&) {
    wcl::LISTBOX* box = list();
    std::vector<int> positions;
    // Positions are 1-based, so a result of 0 or less ends the walk. The order met here is passed
    // on unchanged and becomes the order of the blocks in the text.
    for (int at = box->FIRSTSELECTED(); at > 0; at = box->NEXTSELECTED())
        positions.push_back(at);
    options_->select(positions);
    // Asked after select(), which sets the flag behind nextEnabled(). Unticking the last entry
    // therefore leaves Next enabled, and Next then closes the window without delivering.
    control<wcl::PUSHBUTTON>(QStringLiteral("NEXTBUTTON"))->setEnabled(options_->nextEnabled());
}

void TransferOptionsWindow::NEXTBUTTON() {
    app::shellPointer(wcl::POINTER_BUSY);
    // False when no element above 0 leads the selection; nothing is then converted or delivered,
    // but the window still closes.
    if (options_->write(text_)) {
        // Must come before delivery, since until then the outgoing text still holds the stored
        // rich text codes.
        RTFCLEAR();
        app::shellPointer(wcl::POINTER_DEFAULT);
        // Level and target come from the program state that handOver() filled, as this window has
        // no controls for them.
        if (app::state().transferToClipboard)
            deliverToClipboard(text_.outgoingText(), this);
        else
            deliverToFile(text_.outgoingText(), this);
    } else {
        app::shellPointer(wcl::POINTER_DEFAULT);
    }
    ENDWINDOW();
}

void TransferOptionsWindow::RTFCLEAR() {
    text_.rtfClear();
}

void TransferOptionsWindow::GETPOINTERS() {
    text_.getPointers();
}

void TransferOptionsWindow::CANCELBUTTON() {
    ENDWINDOW();
}

} // namespace corvanth::companions
