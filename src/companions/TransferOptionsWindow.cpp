// View companions, window side: the Transfer Out options windows.
#include "TransferOptionsWindow.h"

#include "Delivery.h"
#include "views/WindowSupport.h"
#include "wcl/ButtonControls.h"
#include "wcl/ListControls.h"
#include "wcl/ShellWindow.h"

#include <vector>

namespace corvanth::companions {

WCL_METHOD_TABLE(TransferOptionsWindow, DATADIALOG, {"PREINIT", &TransferOptionsWindow::PREINIT},
                 {"POSTINIT", &TransferOptionsWindow::POSTINIT},
                 {"NEXTBUTTON", &TransferOptionsWindow::NEXTBUTTON},
                 {"EXPOSE", &TransferOptionsWindow::EXPOSE},
                 {"LISTBOXSELECT", &TransferOptionsWindow::LISTBOXSELECT},
                 {"RTFCLEAR", &TransferOptionsWindow::RTFCLEAR},
                 {"GETPOINTERS", &TransferOptionsWindow::GETPOINTERS},
                 {"CANCELBUTTON", &TransferOptionsWindow::CANCELBUTTON})

TransferOptionsWindow::TransferOptionsWindow(wcl::Window* owner,
                                             const TransferOptionsFamily& family)
    : DATADIALOG(owner), family_(family) {}

wcl::LISTBOX* TransferOptionsWindow::list() const {
    return control<wcl::LISTBOX>(QString::fromLatin1(family_.list));
}

// Runs before the controls exist: the slot's members as they are now.
void TransferOptionsWindow::PREINIT() {
    options_.emplace(family_.family);
}

// The list of the entries built before, with its colours; caption, label and icon.
void TransferOptionsWindow::POSTINIT() {
    QStringList entries;
    for (const std::string& entry : options_->entries())
        entries.append(views::shown(entry));
    wcl::LISTBOX* box = list();
    box->FILLUSING(entries);
    box->TEXTCOLOR(wcl::PREDEFINEDCOLOR(1));
    box->BACKGROUND(wcl::PREDEFINEDCOLOR(7));
    const QString caption = QStringLiteral("Transfer Out Which Citations ?");
    setCAPTION(caption);
    setHYPERLABEL({QString::fromLatin1(family_.className), caption, {}, {}});
    if (family_.ownIcon)
        ICON(QStringLiteral("DARKBLUE"));
}

void TransferOptionsWindow::EXPOSE() {
    list()->SETFOCUS();
}

void TransferOptionsWindow::LISTBOXSELECT(const wcl::Event&) {
    wcl::LISTBOX* box = list();
    std::vector<int> positions;
    for (int at = box->FIRSTSELECTED(); at > 0; at = box->NEXTSELECTED())
        positions.push_back(at);
    options_->select(positions);
    control<wcl::PUSHBUTTON>(QStringLiteral("NEXTBUTTON"))->setEnabled(options_->nextEnabled());
}

void TransferOptionsWindow::NEXTBUTTON() {
    views::shellPointer(wcl::POINTER_BUSY);
    if (options_->write(text_)) {
        RTFCLEAR();
        views::shellPointer(wcl::POINTER_DEFAULT);
        if (app::state().transferToClipboard)
            deliverToClipboard(text_.outgoingText(), this);
        else
            deliverToFile(text_.outgoingText(), this);
    } else {
        views::shellPointer(wcl::POINTER_DEFAULT);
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
