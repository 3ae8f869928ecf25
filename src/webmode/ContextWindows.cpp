// Web mode, window side: the web-context windows.
#include "ContextWindows.h"

#include "ListSupport.h"
#include "WebCaller.h"
#include "WebTables.h"

#include "app/ElUpdate.h"
#include "app/FacesFrame.h"
#include "app/TextRules.h"
#include "wcl/ButtonControls.h"
#include "wcl/ListControls.h"

namespace corvanth::webmode {

// Lists the web links supplied for one element, or for one metaphor or mode, and opens the chosen
// one. The concrete class loads labels_ and addresses_ as parallel vectors in PREINIT, which the
// shared POSTINIT needs done before it fills the list. The button and the double click both end in
// the virtual fetch, which turns the 1-based item number into an index. With no links the list
// holds a single placeholder label and no address, and a fetch then just closes the window.
WCL_METHOD_TABLE(ContextWindow, DATADIALOG, WCL_METHOD(CANCELBUTTON), WCL_METHOD(FETCHBUTTON),
                 WCL_METHOD(LISTBOXCLICK), WCL_METHOD(LISTBOXSELECT))
WCL_METHOD_TABLE(ElementContextWindow, ContextWindow)
WCL_METHOD_TABLE(CONTEXTURL_MM, ContextWindow)

namespace {
const QString kList = QStringLiteral("LISTBOX1");
} // namespace

ContextWindow::ContextWindow(wcl::Window* owner) : DATADIALOG(owner) {}

void ContextWindow::setLinks(std::int16_t owner, const char* emptyText) {
    ContextLinks links = contextLinks(owner);
    labels_ = std::move(links.labels);
    addresses_ = std::move(links.addresses);
    // The placeholder goes into labels_ alone, so an empty addresses_ is what tells a fetch that
    // there is nothing to open.
    if (labels_.empty())
        labels_.push_back(emptyText);
}

void ContextWindow::POSTINIT() {
    fillList(*control<wcl::LISTBOX>(kList), labels_, QColor(0, 0, 255), QColor(255, 255, 255));
    setHYPERLABEL({className(), CAPTION(), {}, {}});
    ICON(QStringLiteral("DARKBLUE"));
    app::placeFacesPicture(*this);
}

void ContextWindow::AXIT() {
    app::destroyFacesPicture(*this);
}

void ContextWindow::LISTBOXSELECT(const wcl::Event&) {
    control<wcl::PUSHBUTTON>(QStringLiteral("FETCHBUTTON"))->ENABLE();
}

void ContextWindow::FETCHBUTTON() {
    // The number is passed on unchecked, so an override of fetch must cope with 0; both do so by
    // closing the window.
    fetch(control<wcl::LISTBOX>(kList)->CURRENTITEMNO());
}

void ContextWindow::LISTBOXCLICK(const wcl::Event&) {
    // A double click that no selection came with fetches nothing.
    const int itemNo = control<wcl::LISTBOX>(kList)->CURRENTITEMNO();
    if (itemNo > 0)
        fetch(itemNo);
}

// ---- CONTEXTSMT, CONTEXTSMTFUZ

ElementContextWindow::ElementContextWindow(wcl::Window* owner, app::Family family)
    : ContextWindow(owner), family_(family) {}

void ElementContextWindow::PREINIT() {
    labels_.clear();
    addresses_.clear();
    // A null element skips the lookup, and the placeholder is set below instead.
    if (const std::int16_t* element = app::currentViewMember(family_).element())
        setLinks(*element, kNoElementLinks);
    linksFound_ = !addresses_.empty();
    if (!linksFound_)
        labels_ = {kNoElementLinks};
}

void ElementContextWindow::fetch(int itemNo) {
    if (linksFound_ && itemNo >= 1 && itemNo <= static_cast<int>(labels_.size())) {
        const std::string date = todayText();
        const std::string label = app::trim(labels_[static_cast<std::size_t>(itemNo - 1)]);
        // A label that matches this text is neither recorded nor opened, even if its row has an
        // address.
        if (!app::textMatches(label, "No available web")) {
            const std::string address = app::trim(addresses_[static_cast<std::size_t>(itemNo - 1)]);
            // The result is ignored on purpose of flow: a link too long for the history still
            // opens.
            recordVisit(label, address, date);
            app::openInWebMode(address);
        }
    }
    ENDWINDOW();
}

// ---- CONTEXTURL_MM

CONTEXTURL_MM::CONTEXTURL_MM(wcl::Window* owner) : ContextWindow(owner) {
    INIT(QStringLiteral("ContextURL_MM"));
    control<wcl::LISTBOX>(kList)->setHyperLabel(
        {kList, QStringLiteral("Selected context for metaphors and modes"), {}, {}});
}

void CONTEXTURL_MM::PREINIT() {
    labels_.clear();
    addresses_.clear();
    if (app::state().selectedMetaphor > 0)
        setLinks(app::state().selectedMetaphor, kNoMetaphorLinks);
    else
        labels_ = {kNoMetaphorLinks};
}

void CONTEXTURL_MM::fetch(int itemNo) {
    if (addresses_.empty() || itemNo < 1 || itemNo > static_cast<int>(addresses_.size())) {
        ENDWINDOW();
        return;
    }
    // The address is copied out before the window ends, so nothing after ENDWINDOW reads a member.
    const std::string address = addresses_[static_cast<std::size_t>(itemNo - 1)];
    ENDWINDOW();
    app::openInWebMode(address);
}

} // namespace corvanth::webmode
