// View companions, window side: the metaphor windows.
#include "MetaphorWindow.h"

#include "Delivery.h"
#include "Metaphors.h"
#include "ReadingWindows.h"
#include "app/WindowSupport.h"
#include "app/names/WebWindows.h"
#include "wcl/OtherControls.h"

#include <QPointer>

namespace corvanth::companions {

WCL_METHOD_TABLE(MetaphorWindow, DATADIALOG, WCL_METHOD(CLOSEBUTTON), WCL_METHOD(CLIPBOARDBUTTON),
                 WCL_METHOD(TRANSFERBUTTON), WCL_METHOD(SOWHATBUTTON), WCL_METHOD(EXPOSE),
                 WCL_METHOD(WWWBUTTON))

MetaphorWindow::MetaphorWindow(wcl::Window* owner, const MetaphorFamily& family)
    : DATADIALOG(owner), family_(family) {}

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
    app::openWindow(windows::CONTEXTURL_MM, workspace);
}

} // namespace corvanth::companions
