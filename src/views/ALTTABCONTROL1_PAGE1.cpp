// Probe views, window side: the Focused view page.
#include "ALTTABCONTROL1_PAGE1.h"

namespace corvanth::views {

namespace {
const PageFamily kFocused{
    Family::Focused,   "AltTabControl1_Page1", "RTFCITATION",     "RTFSOURCE",
    "COMBOBOXFOCUSED", "SOWHATFOCUSED",        "TRANSFERFOCUSED", "WHATELSEFOCUSED1",
    "RELATAFOCUSED",   "METAPHORSFOCUSED",     "SKIPTOFOC",       "CONTEXTSMT"};
} // namespace

// Every method is the shared page's; the table gives the class its own name.
WCL_METHOD_TABLE(ALTTABCONTROL1_PAGE1, ViewPageWindow, )

ALTTABCONTROL1_PAGE1::ALTTABCONTROL1_PAGE1(wcl::Window* owner) : ViewPageWindow(owner, kFocused) {
    INIT(QString::fromLatin1(kFocused.templateName));
}

} // namespace corvanth::views
