// View companions, window side: the metaphor transfer windows.
#include "MetaphorTransferWindow.h"

#include "Delivery.h"
#include "Metaphors.h"
#include "ReadingWindows.h"
#include "app/WindowSupport.h"
#include "wcl/ButtonControls.h"
#include "wcl/ListControls.h"

namespace corvanth::companions {

WCL_METHOD_TABLE(MetaphorTransferWindow, DATADIALOG, WCL_METHOD(CANCELBUTTON),
                 WCL_METHOD(LISTBOXSELECT), WCL_METHOD(TRANSFERBUTTONFOCUSED),
                 WCL_METHOD(TRANSFERBUTTONFUZZY))

MetaphorTransferWindow::MetaphorTransferWindow(wcl::Window* owner,
                                               const MetaphorTransferFamily& family)
    : DATADIALOG(owner), family_(family), transfer_(family.family) {}

// The twins' list boxes bear different names, so the box is looked up by the family's own on each
// call.
wcl::LISTBOX* MetaphorTransferWindow::list() const {
    return control<wcl::LISTBOX>(QString::fromLatin1(family_.list));
}

void MetaphorTransferWindow::POSTINIT() {
    ICON(QStringLiteral("DARKBLUE"));
    auto* where = control<wcl::RADIOBUTTONGROUP>(QStringLiteral("RADIOBUTTONGROUP2"));
    where->ADDBUTTON(control<wcl::RADIOBUTTON>(QStringLiteral("TOCLIPBOARD")), QStringLiteral("1"));
    where->ADDBUTTON(control<wcl::RADIOBUTTON>(QStringLiteral("TOFILE")), QStringLiteral("2"));

    wcl::LISTBOX* box = list();
    box->TEXTCOLOR(wcl::PREDEFINEDCOLOR(1));
    box->BACKGROUND(wcl::PREDEFINEDCOLOR(7));
    // Each row carries its metaphor's number as its value, so that LISTBOXSELECT reads the right
    // numbers back whatever order the sorting gives the rows.
    wcl::ListItems items;
    for (const app::Metaphor& m : transfer_.entries())
        items.append({app::shown(m.name), static_cast<int>(m.number)});
    box->FILLUSING(items); // the sorted list puts them in order of name

    // The Focused window presses neither destination here; until the user picks one,
    // completeTransfer() builds the text but sends it nowhere.
    if (family_.family == app::Family::Focused)
        box->SETFOCUS();
    else
        control<wcl::RADIOBUTTON>(QStringLiteral("TOCLIPBOARD"))->setPRESSED(true);
    companionStatus(kTransferStatus);
}

void MetaphorTransferWindow::LISTBOXSELECT(const wcl::Event&) {
    wcl::LISTBOX* box = list();
    std::vector<std::int16_t> numbers;
    // A position of 0 or less ends the walk. With rows 2 and 5 selected, holding 14 and 3, the
    // numbers become {14, 3}: list order, not numeric order.
    for (int at = box->FIRSTSELECTED(); at > 0; at = box->NEXTSELECTED())
        numbers.push_back(static_cast<std::int16_t>(box->GETVALUE(at).toInt()));
    // Passed on even when empty: the model then holds {0}, and the button is enabled all the same.
    transfer_.select(std::move(numbers));
    control<wcl::PUSHBUTTON>(QString::fromLatin1(family_.completeButton))
        ->setEnabled(transfer_.completeEnabled());
}

void MetaphorTransferWindow::CANCELBUTTON() {
    companionStatus(kMetaphorStatus);
    ENDWINDOW();
}

// With nothing chosen the window just closes. The result of deliverToFile() is not looked at, so a
// cancelled Save As or a failed write, which has shown its own warning, closes it too.
void MetaphorTransferWindow::completeTransfer() {
    if (transfer_.anythingChosen()) {
        const bool withObservations =
            control<wcl::CHECKBOX>(QStringLiteral("CHECKBOX1"))->CHECKED();
        const std::string& text = transfer_.build(withObservations);
        if (control<wcl::RADIOBUTTON>(QStringLiteral("TOCLIPBOARD"))->PRESSED())
            deliverToClipboard(text, this);
        else if (control<wcl::RADIOBUTTON>(QStringLiteral("TOFILE"))->PRESSED())
            deliverToFile(text, this);
    }
    ENDWINDOW();
}

} // namespace corvanth::companions
