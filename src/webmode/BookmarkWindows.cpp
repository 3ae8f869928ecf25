// Web mode, window side: the bookmark list and the window that adds a link.
#include "BookmarkWindows.h"

#include "ListSupport.h"
#include "WebCaller.h"
#include "WebTables.h"
#include "WebText.h"

#include "app/ElUpdate.h"
#include "app/FacesFrame.h"
#include "app/ProgramState.h"
#include "app/TextRules.h"
#include "rtf/Cp1252.h"
#include "wcl/ButtonControls.h"
#include "wcl/ListControls.h"
#include "wcl/Services.h"
#include "wcl/TextControls.h"

namespace corvanth::webmode {

// Lists the stored bookmarks by description and opens the chosen one, or stores a link the user
// types. In the list window, a selection only enables the fetch button; that button and a click on
// the list both lead to the same fetch, which ends the dialog with 1. Cancelling or going on to
// add a link ends it with 0.
WCL_METHOD_TABLE(EXURLS, DIALOGWINDOW, WCL_METHOD(CANCELBUTTON), WCL_METHOD(FETCHBUTTON),
                 WCL_METHOD(LISTBOXCLICK), WCL_METHOD(LISTBOXSELECT), WCL_METHOD(ADDBUTTON))

WCL_METHOD_TABLE(ADD_ADDITION, DATADIALOG, WCL_METHOD(CANCELBUTTON), WCL_METHOD(ADDBUTTON))

namespace {
const QString kList = QStringLiteral("LISTBOX1");
} // namespace

EXURLS::EXURLS(wcl::Window* owner) : DIALOGWINDOW(owner, true) {
    INIT(QStringLiteral("ExURLs"));
}

void EXURLS::POSTINIT() {
    fillList(*control<wcl::LISTBOX>(kList), app::state().bookmarkDescriptions, QColor(0, 0, 255),
             QColor(255, 255, 255));
    setHYPERLABEL({QStringLiteral("EXURLS"), CAPTION(), {}, {}});
    ICON(QStringLiteral("DARKBLUE"));
    app::placeFacesPicture(*this);
}

void EXURLS::AXIT() {
    app::destroyFacesPicture(*this);
}

void EXURLS::LISTBOXSELECT(const wcl::Event&) {
    control<wcl::PUSHBUTTON>(QStringLiteral("FETCHBUTTON"))->ENABLE();
}

void EXURLS::FETCHBUTTON() {
    fetch(control<wcl::LISTBOX>(kList)->CURRENTITEMNO());
}

void EXURLS::LISTBOXCLICK(const wcl::Event&) {
    fetch(control<wcl::LISTBOX>(kList)->CURRENTITEMNO());
}

void EXURLS::fetch(int itemNo) {
    const auto& s = app::state();
    // An item number below 1 or past the last address does nothing and leaves the dialog open.
    if (itemNo < 1 || itemNo > static_cast<int>(s.bookmarkAddresses.size()))
        return;
    // Item numbers start at 1 and the vectors at 0: item 3 reads index 2 in both, so descriptions
    // and addresses must stay in the same order.
    const std::size_t i = static_cast<std::size_t>(itemNo - 1);
    const std::string date = todayText();
    const std::string description = app::trim(s.bookmarkDescriptions[i]);
    const std::string address = app::trim(s.bookmarkAddresses[i]);
    recordVisit(description, address, date);
    app::openInWebMode(address);
    ENDDIALOG(1);
}

void EXURLS::ADDBUTTON() {
    // The owner is read before the dialog ends, because the new window is to belong to it and not
    // to the closing list.
    wcl::Window* owner = OWNER();
    ENDDIALOG(0);
    (new ADD_ADDITION(owner))->SHOW();
}

ADD_ADDITION::ADD_ADDITION(wcl::Window* owner) : DATADIALOG(owner) {
    INIT(QStringLiteral("Add_Addition"));
    setHYPERLABEL({QStringLiteral("ADD_ADDITION"), CAPTION(), {}, {}});
}

void ADD_ADDITION::ADDBUTTON() {
    const std::string description =
        rtf::toCp1252(control<wcl::SINGLELINEEDIT>(QStringLiteral("SINGLELINEEDIT1"))->TEXTVALUE());
    const std::string address =
        rtf::toCp1252(control<wcl::SINGLELINEEDIT>(QStringLiteral("SINGLELINEEDIT2"))->TEXTVALUE());
    // Blanks alone give nothing to store, as an empty text does.
    if (!app::trim(description).empty() && !app::trim(address).empty() &&
        addUserLink(description, address) == StoreResult::TooLong) {
        // Only an address that is too long keeps the window open, so the typed text can be
        // shortened. Blank fields skip the store call and close the window.
        wcl::TEXTBOX(this, CAPTION(), QString::fromLatin1(kAddressTooLongText), 0).SHOW();
        return;
    }
    ENDWINDOW();
}

} // namespace corvanth::webmode
