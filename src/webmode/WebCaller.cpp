// Web mode: the caller side of CALLBROWSER.
#include "WebCaller.h"

#include "app/ProgramState.h"
#include "app/Shell.h"
#include "rtf/Cp1252.h"
#include "wcl/Services.h"

#include <QDate>

namespace corvanth::webmode {

// Supplies the date text for the histories and passes an address to the shell through the shared
// urlToOpen, which must be set before CALLBROWSER runs.
std::string todayText() {
    return rtf::toCp1252(wcl::DATETEXT(QDate::currentDate()));
}

void callBrowser(std::string_view address) {
    app::state().urlToOpen = std::string(address);
    if (app::VELK_SHELLWINDOW* shell = app::shell())
        shell->CALLBROWSER();
}

} // namespace corvanth::webmode
