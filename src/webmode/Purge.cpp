// Web mode and history: the purge window and the removal window for the user's links.
#include "Purge.h"

#include "app/Bookmarks.h"
#include "app/CommandIds.h"
#include "app/FacesFrame.h"
#include "app/ProgramState.h"
#include "app/Shell.h"
#include "app/TextRules.h"
#include "app/WindowSupport.h"
#include "app/layouts/TableLayouts.h"
#include "app/names/WebWindows.h"

#include "rtf/Cp1252.h"
#include "wcl/ButtonControls.h"
#include "wcl/ListControls.h"
#include "wcl/Menu.h"
#include "wcl/Services.h"
#include "wcl/WindowClasses.h"

#include <algorithm>

namespace corvanth::webmode {

using app::state;

WCL_METHOD_TABLE(ZAPHISTORY, DIALOGWINDOW, WCL_METHOD(CANCELBUTTON), WCL_METHOD(CONTINUEBUTTON))
WCL_METHOD_TABLE(SELECTURLS, DATADIALOG, WCL_METHOD(LISTBOXSELECT),
                 WCL_METHOD(REMOVESELECTIONSBUTTON), WCL_METHOD(CLEARALLBUTTON),
                 WCL_METHOD(RESETBUTTONS), WCL_METHOD(CANCELBUTTON))

namespace {

bool empty(const std::unique_ptr<app::Table>& table) {
    return !table || table->recordCount() == 0;
}

// The stored link entry of every row of the user's links, in record order.
std::vector<std::string> storedEntries(app::Table& links) {
    std::vector<std::string> entries;
    for (links.goTop(); !links.eof(); links.skip())
        entries.push_back(links.readText(app::field::BOOK_URL));
    links.goTop();
    return entries;
}

void applyPurgeRule() {
    if (app::VELK_SHELLWINDOW* shell = app::shell(); shell && shell->menu())
        disableEmptyHistoryCommands(*shell->menu());
}

bool checked(wcl::Window& window, const char* label) {
    return window.control<wcl::CHECKBOX>(QString::fromLatin1(label))->CHECKED();
}

} // namespace

void disableEmptyHistoryCommands(wcl::MENU& menu) {
    const app::ProgramState& s = state();
    const bool historiesEmpty = empty(s.morvelDbt) && empty(s.quistNtx);
    if (historiesEmpty)
        menu.DISABLEITEM(app::cmd::OpenHistory);
    if (historiesEmpty && empty(s.quistDbt))
        menu.DISABLEITEM(app::cmd::PurgeHistory);
}

// --- ZAPHISTORY ------------------------------------------------------------------------------

ZAPHISTORY::ZAPHISTORY(wcl::Window* owner) : DIALOGWINDOW(owner, true) {
    INIT(QStringLiteral("ZapHistory"));
    wcl::HYPERLABEL label = HYPERLABELOBJ();
    label.CAPTION = CAPTION();
    setHYPERLABEL(label);
}

void ZAPHISTORY::CONTINUEBUTTON() {
    app::ProgramState& s = state();
    if (checked(*this, "CHECKBOX1")) {
        s.morvelDbt->zap();
        s.morvelDbt->commit();
    }
    if (checked(*this, "CHECKBOX2")) {
        s.quistNtx->zap();
        s.quistNtx->commit();
    }
    // The removal window goes on after this one has ended, so the shell owns it.
    if (checked(*this, "CHECKBOX3"))
        app::openWindow(windows::SELECTURLS, app::shell());
    applyPurgeRule();
    ENDDIALOG();
}

// --- SELECTURLS ------------------------------------------------------------------------------

SELECTURLS::SELECTURLS(wcl::Window* owner) : DATADIALOG(owner) {
    INIT(QStringLiteral("SelectURLs"));
    wcl::HYPERLABEL label = HYPERLABELOBJ();
    label.CAPTION = CAPTION();
    setHYPERLABEL(label);
    ICON(QStringLiteral("DARKBLUE"));
}

void SELECTURLS::PREINIT() {
    entries_ = storedEntries(*state().quistDbt);
    for (const std::string& entry : entries_)
        descriptions_ << rtf::fromCp1252(app::trimRight(app::splitLinkEntry(entry).description));
}

void SELECTURLS::POSTINIT() {
    auto* list = control<wcl::LISTBOX>(QStringLiteral("LISTBOX1"));
    list->TEXTCOLOR(QColor(0, 0, 255));
    list->BACKGROUND(QColor(255, 255, 255));
    list->FILLUSING(descriptions_);
    app::placeFacesPicture(*this);
}

void SELECTURLS::AXIT() {
    app::destroyFacesPicture(*this);
}

void SELECTURLS::LISTBOXSELECT() {
    control<wcl::PUSHBUTTON>(QStringLiteral("REMOVESELECTIONSBUTTON"))->setEnabled(true);
}

// The listed item numbers name the rows of QUIST.DBT only while the table still begins with the
// rows listed (links added meanwhile come after them). Once another removal window has packed
// or emptied it, each chosen entry is looked for by its stored text instead, every row taken at
// most once, and the user is told how many were still there: a row the user did not choose is
// never deleted.
void SELECTURLS::REMOVESELECTIONSBUTTON() {
    app::Table& links = *state().quistDbt;
    std::vector<int> chosen;
    auto* list = control<wcl::LISTBOX>(QStringLiteral("LISTBOX1"));
    for (int item = list->FIRSTSELECTED(); item > 0; item = list->NEXTSELECTED())
        chosen.push_back(item);

    const std::vector<std::string> now = storedEntries(links);
    const bool unchanged =
        now.size() >= entries_.size() && std::equal(entries_.begin(), entries_.end(), now.begin());
    std::vector<std::uint32_t> rows;
    if (unchanged) {
        for (int item : chosen)
            rows.push_back(static_cast<std::uint32_t>(item));
    } else {
        std::vector<bool> taken(now.size(), false);
        for (int item : chosen) {
            const std::string& entry = entries_[static_cast<std::size_t>(item - 1)];
            for (std::size_t n = 0; n < now.size(); ++n) {
                if (!taken[n] && now[n] == entry) {
                    taken[n] = true;
                    rows.push_back(static_cast<std::uint32_t>(n + 1));
                    break;
                }
            }
        }
        std::sort(rows.begin(), rows.end());
    }
    for (std::uint32_t row : rows) {
        links.goTo(row);
        links.deleteRecord();
    }
    links.pack();
    links.commit();
    app::rebuildBookmarkList();
    RESETBUTTONS();
    if (!unchanged) {
        wcl::TEXTBOX(this, CAPTION(),
                     QStringLiteral("Your list of web sites was changed by another window after "
                                    "this one opened. Of the %1 chosen, %2 were still listed and "
                                    "have been removed; nothing else was removed.")
                         .arg(chosen.size())
                         .arg(rows.size()))
            .SHOW();
    }
    ENDWINDOW();
}

void SELECTURLS::CLEARALLBUTTON() {
    app::Table& links = *state().quistDbt;
    links.zap();
    links.commit();
    app::rebuildBookmarkList();
    RESETBUTTONS();
    ENDWINDOW();
}

void SELECTURLS::RESETBUTTONS() {
    applyPurgeRule();
}

} // namespace corvanth::webmode
