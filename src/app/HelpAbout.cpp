// Application frame: the about box.
#include "HelpAbout.h"

#include "FacesFrame.h"
#include "ProgramState.h"
#include "TextRules.h"
#include "WindowSupport.h"
#include "names/AppWindows.h"

#include <utility>

namespace corvanth::app {

// Fills the about box's texts from the settings list while the window is being built, and drops
// its picture when the window goes.
WCL_METHOD_TABLE(_HELPABOUT, DATADIALOG, WCL_METHOD(PUSHBUTTON1))

_HELPABOUT::_HELPABOUT(wcl::Window* owner) : DATADIALOG(owner) {
    INIT(QStringLiteral("_HelpAbout"));
    // Starts from the window's present label, so only the name and description are replaced.
    wcl::HYPERLABEL label = HYPERLABELOBJ();
    label.NAME = windows::_HELPABOUT;
    label.DESCRIPTION = QStringLiteral("Background on Corvanth");
    setHYPERLABEL(label);
    ICON(QStringLiteral("DARKBLUE"));
}

void _HELPABOUT::POSTINIT() {
    placeFacesPicture(*this);
    // {control id, settings item}
    static constexpr std::pair<int, std::size_t> shown[] = {
        {109, 1}, {110, 12}, {111, 13}, {114, 8}, {115, 7}};
    const auto& settings = state().settings;
    for (const auto& [id, item] : shown) {
        wcl::Control* box = findControl(id);
        // Items count from 1: item 12 is read at index 11, and with only 11 settings box 110 is
        // left untouched.
        if (!box || item > settings.size())
            continue;
        box->setTEXTVALUE(app::shown(trimRight(settings[item - 1])));
    }
    REPAINT();
}

void _HELPABOUT::AXIT() {
    destroyFacesPicture(*this);
}

} // namespace corvanth::app
