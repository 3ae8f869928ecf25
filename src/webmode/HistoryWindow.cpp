// Web mode, window side: the history window and its two pages.
#include "HistoryWindow.h"

#include "ListSupport.h"
#include "WebCaller.h"
#include "WebTables.h"
#include "WebText.h"

#include "app/FacesFrame.h"
#include "app/ProgramState.h"
#include "app/TextRules.h"
#include "app/WindowSupport.h"
#include "rtf/Cp1252.h"
#include "views/ProbeLaunch.h"
#include "wcl/ButtonControls.h"
#include "wcl/ListControls.h"
#include "wcl/OtherControls.h"
#include "wcl/ShellWindow.h"

namespace corvanth::webmode {

// Shows the probe history and the web history as two tab pages of one window and acts on the
// chosen line. Each page takes its rows in PREINIT, fills its list in POSTINIT and keeps in
// chosen_ the 1-based number that chooseLine returns. The launch and the fetch check that number
// against their vector before they use it. The lists are snapshots, so rows added later do not
// appear in a window that is already open.
WCL_METHOD_TABLE(DUALHISTORY, DATADIALOG)
WCL_METHOD_TABLE(PROBEHISTORY, DATAWINDOW, WCL_METHOD(LAUNCHPROBEBUTTON),
                 WCL_METHOD(CANCELPROBEBUTTON), WCL_METHOD(LISTBOXCLICK), WCL_METHOD(LISTBOXSELECT))
WCL_METHOD_TABLE(WEBHISTORY, DATAWINDOW, WCL_METHOD(LISTBOXCLICK), WCL_METHOD(LISTBOXSELECT),
                 WCL_METHOD(CANCELFETCHBUTTON), WCL_METHOD(FETCHURLBUTTON))

namespace {

const QString kProbePage = QStringLiteral("PROBEHISTORY");
const QString kWebPage = QStringLiteral("WEBHISTORY");

// Closing a page closes the history window that holds it, and with it both pages.
void closeHistoryWindow(wcl::Window& page) {
    // A page without an owner has nothing to close, and the call does nothing.
    if (wcl::Window* history = page.OWNER())
        history->ENDWINDOW();
}

} // namespace

DUALHISTORY::DUALHISTORY(wcl::Window* owner) : DATADIALOG(owner) {
    INIT(QStringLiteral("DualHistory"));
    setHYPERLABEL({QStringLiteral("DUALHISTORY"), CAPTION(), {}, {}});
    ICON(QStringLiteral("DARKBLUE"));
    auto* tabs = control<wcl::TABCONTROL>(QStringLiteral("TABCONTROL1"));
    // Each page gets this window as its owner. The pages reach it through OWNER() to close it, and
    // a page without an owner would ignore selections.
    tabs->APPENDTAB(kProbePage, QStringLiteral("Probe History"), new PROBEHISTORY(this));
    tabs->APPENDTAB(kWebPage, QStringLiteral("Web History"), new WEBHISTORY(this));
    tabs->SELECTTAB(kProbePage);
}

// ---- PROBEHISTORY

PROBEHISTORY::PROBEHISTORY(wcl::Window* owner) : DATAWINDOW(owner) {
    INIT(QStringLiteral("ProbeHistory"));
}

void PROBEHISTORY::PREINIT() {
    // An empty table still yields one line, the placeholder, so the range check in launch would
    // accept 1. What keeps the placeholder from being launched is the 0 that chooseLine returns
    // for it.
    lines_ = probeHistoryLines();
}

void PROBEHISTORY::POSTINIT() {
    setHYPERLABEL({QStringLiteral("PROBEHISTORY"), QStringLiteral("Probe History"), {}, {}});
    setSTATUSBARON(false);
    fillList(*control<wcl::LISTBOX>(QStringLiteral("LISTBOX1")), lines_, wcl::PREDEFINEDCOLOR(1),
             wcl::PREDEFINEDCOLOR(7));
    app::placeFacesPicture(*this);
}

void PROBEHISTORY::AXIT() {
    app::destroyFacesPicture(*this);
}

void PROBEHISTORY::LISTBOXSELECT(const wcl::Event&) {
    if (wcl::Window* history = OWNER())
        chosen_ = chooseLine(*this, QStringLiteral("LISTBOX1"), QStringLiteral("LAUNCHPROBEBUTTON"),
                             *history);
}

void PROBEHISTORY::LAUNCHPROBEBUTTON() {
    launch();
}

void PROBEHISTORY::LISTBOXCLICK(const wcl::Event&) {
    launch();
}

void PROBEHISTORY::CANCELPROBEBUTTON() {
    closeHistoryWindow(*this);
}

void PROBEHISTORY::launch() {
    // chosen_ starts at 0, so a double click before any selection does nothing. With three lines,
    // 1 to 3 pass and 3 reads index 2.
    if (chosen_ < 1 || chosen_ > static_cast<int>(lines_.size()))
        return;
    // The term is a copy, since the message below still needs it after the launch call, when no
    // member is read any more.
    const std::string term = probeTermOfLine(lines_[static_cast<std::size_t>(chosen_ - 1)]);
    wcl::Window* history = OWNER();
    if (!history)
        return;
    // Whether a workspace opened is all this window asks of the launch.
    if (views::launchProbeByName(*history, term, views::LaunchForm::CloseFirst).isNull())
        app::shellStatusText(
            QStringLiteral("No probe term begins with \"%1\": nothing was launched.")
                .arg(app::shown(app::trimRight(term))));
}

// ---- WEBHISTORY

WEBHISTORY::WEBHISTORY(wcl::Window* owner) : DATAWINDOW(owner) {
    INIT(QStringLiteral("WebHistory"));
}

void WEBHISTORY::PREINIT() {
    WebHistoryList list = webHistoryLines();
    // Lines and addresses share their positions, except for an empty history, which has the
    // placeholder line and no address.
    lines_ = std::move(list.lines);
    addresses_ = std::move(list.addresses);
}

void WEBHISTORY::POSTINIT() {
    setHYPERLABEL({QStringLiteral("WEBHISTORY"), {}, {}, {}});
    auto* list = control<wcl::LISTBOX>(QStringLiteral("WEBLISTBOX"));
    list->setHyperLabel({QStringLiteral("WEBLISTBOX"), QStringLiteral("Web History"), {}, {}});
    fillList(*list, lines_, wcl::PREDEFINEDCOLOR(1), wcl::PREDEFINEDCOLOR(7));
}

void WEBHISTORY::LISTBOXSELECT(const wcl::Event&) {
    if (wcl::Window* history = OWNER())
        chosen_ = chooseLine(*this, QStringLiteral("WEBLISTBOX"), QStringLiteral("FETCHURLBUTTON"),
                             *history);
}

void WEBHISTORY::FETCHURLBUTTON() {
    fetch();
}

void WEBHISTORY::LISTBOXCLICK(const wcl::Event&) {
    fetch();
}

void WEBHISTORY::CANCELFETCHBUTTON() {
    closeHistoryWindow(*this);
}

void WEBHISTORY::fetch() {
    // The check is against the addresses, not the lines: with the placeholder alone there are
    // none, and no number passes.
    if (chosen_ < 1 || chosen_ > static_cast<int>(addresses_.size()))
        return;
    // The address is copied and trimmed before the history window is closed, because it must
    // outlive this page's vectors.
    const std::string address = app::trim(addresses_[static_cast<std::size_t>(chosen_ - 1)]);
    closeHistoryWindow(*this);
    callBrowser(address);
}

} // namespace corvanth::webmode
