// View companions, window side: the metaphor windows.
#include "MetaphorWindow.h"

#include "Delivery.h"
#include "MetaphorTransferWindow.h"
#include "Metaphors.h"
#include "ObservationsWindow.h"
#include "ReadingWindows.h"
#include "views/WindowSupport.h"
#include "wcl/OtherControls.h"

#include <QPointer>

namespace corvanth::companions {

namespace {
template <class W> wcl::Window* make(wcl::Window* owner) {
    return new W(owner);
}

const MetaphorFamily kFocused{app::Family::Focused,
                              "MetaphorsFocused",
                              "RTF_FOCUSEDMETAPHOR",
                              "RTF_FOCUSEDMETAPHORSOURCE",
                              &make<METAPHORSFOCUSEDSOWHAT>,
                              &make<METAPHORSFOCUSEDTRANSFER>,
                              true};
const MetaphorFamily kFuzzy{app::Family::Fuzzy,
                            "MetaphorsFuzzy",
                            "RTF_FUZZYMETAPHOR",
                            "RTF_FUZZYMETAPHORSOURCE",
                            &make<METAPHORSFUZZYSOWHAT>,
                            &make<METAPHORSFUZZYTRANSFER>,
                            false};
} // namespace

WCL_METHOD_TABLE(MetaphorWindow, DATADIALOG, {"POSTINIT", &MetaphorWindow::POSTINIT},
                 {"CLOSEBUTTON", &MetaphorWindow::CLOSEBUTTON},
                 {"CLIPBOARDBUTTON", &MetaphorWindow::CLIPBOARDBUTTON},
                 {"TRANSFERBUTTON", &MetaphorWindow::TRANSFERBUTTON},
                 {"SOWHATBUTTON", &MetaphorWindow::SOWHATBUTTON},
                 {"EXPOSE", &MetaphorWindow::EXPOSE}, {"WWWBUTTON", &MetaphorWindow::WWWBUTTON})

// Every method is the shared window's; the tables give the twins their own names.
WCL_METHOD_TABLE(METAPHORSFOCUSED, MetaphorWindow, )
WCL_METHOD_TABLE(METAPHORSFUZZY, MetaphorWindow, )

MetaphorWindow::MetaphorWindow(wcl::Window* owner, const MetaphorFamily& family)
    : DATADIALOG(owner), family_(family) {}

METAPHORSFOCUSED::METAPHORSFOCUSED(wcl::Window* owner) : MetaphorWindow(owner, kFocused) {
    INIT(QString::fromLatin1(kFocused.templateName));
}

METAPHORSFUZZY::METAPHORSFUZZY(wcl::Window* owner) : MetaphorWindow(owner, kFuzzy) {
    INIT(QString::fromLatin1(kFuzzy.templateName));
}

wcl::RICHEDIT* MetaphorWindow::citationField() const {
    return control<wcl::RICHEDIT>(QString::fromLatin1(family_.citationField));
}

wcl::RICHEDIT* MetaphorWindow::sourceField() const {
    return control<wcl::RICHEDIT>(QString::fromLatin1(family_.sourceField));
}

void MetaphorWindow::POSTINIT() {
    ICON(QStringLiteral("DARKBLUE"));
    const auto* text = metaphorText(family_.family);
    showStoredText(citationField(), text ? text->first : std::string());
    showStoredText(sourceField(), text ? text->second : std::string());
    companionStatus(kMetaphorStatus);
}

void MetaphorWindow::EXPOSE() {
    citationField()->SETFOCUS();
}

void MetaphorWindow::CLIPBOARDBUTTON() {
    // The family's MetaphorText as it is now: a later metaphor window of the family may have
    // replaced it. When a press that found no source emptied it, the clipboard keeps what it
    // held and no notice claims a copy.
    if (const auto text = metaphorClipboardText(family_.family))
        deliverToClipboard(*text, this);
    ENDWINDOW();
}

void MetaphorWindow::TRANSFERBUTTON() {
    wcl::Window* workspace = OWNER();
    if (family_.closeBeforeTransfer) {
        ENDWINDOW();
        family_.makeTransfer(workspace)->SHOW();
        return;
    }
    QPointer<wcl::Window> transfer = family_.makeTransfer(workspace);
    ENDWINDOW();
    transfer->SHOW();
    transfer->activateWindow();
}

void MetaphorWindow::SOWHATBUTTON() {
    // The So What window is this window's own; it stays open when this one closes.
    family_.makeSoWhat(this)->SHOW();
    ENDWINDOW();
}

void MetaphorWindow::WWWBUTTON() {
    wcl::Window* workspace = OWNER();
    ENDWINDOW();
    views::openIfRegistered(QString::fromLatin1(kMetaphorContextWindow), workspace);
}

} // namespace corvanth::companions
