// Probe views, window side: the Fuzzy view page.
#include "ALTTABCONTROL1_PAGE2.h"

namespace corvanth::views {

namespace {
const PageFamily kFuzzy{Family::Fuzzy,     "AltTabControl1_Page2", "RTF_FUZZYCITATION",
                        "RTF_FUZZYSOURCE", "COMBOBOXFUZZY",        "SOWHATFUZZY",
                        "TRANSFERFUZZY",   "WHATELSEFUZZY1",       "RELATAFUZZY",
                        "METAPHORSFUZZY",  "SKIPTOFUZZ",           "CONTEXTSMTFUZ"};
} // namespace

// Every method is the shared page's; the table gives the class its own name.
WCL_METHOD_TABLE(ALTTABCONTROL1_PAGE2, ViewPageWindow, )

ALTTABCONTROL1_PAGE2::ALTTABCONTROL1_PAGE2(wcl::Window* owner) : ViewPageWindow(owner, kFuzzy) {
    INIT(QString::fromLatin1(kFuzzy.templateName));
}

} // namespace corvanth::views
