// Application frame: the dataset-update window.
#include "ElUpdate.h"

#include "FacesFrame.h"
#include "Menus.h"
#include "ProgramState.h"
#include "Shell.h"
#include "TextRules.h"
#include "WindowSupport.h"

#include "wcl/ButtonControls.h"
#include "wcl/TextControls.h"

namespace corvanth::app {

WCL_METHOD_TABLE(EL_UPDATE, DIALOGWINDOW, WCL_METHOD(PUSHBUTTON1))

EL_UPDATE::EL_UPDATE(wcl::Window* owner) : DIALOGWINDOW(owner, true) {
    INIT(QStringLiteral("El_Update"));
}

void EL_UPDATE::POSTINIT() {
    const auto& settings = state().settings;
    // {label, settings item}
    static constexpr std::pair<const char*, std::size_t> shown[] = {{"HTTPUPDATETEXT", 10},
                                                                    {"LASTUPDATE", 14}};
    for (const auto& [label, item] : shown) {
        auto* box = control<wcl::SINGLELINEEDIT>(QString::fromLatin1(label));
        if (item > settings.size())
            continue;
        box->setTEXTVALUE(app::shown(trim(settings[item - 1])));
    }
    placeFacesPicture(*this);
}

void EL_UPDATE::AXIT() {
    destroyFacesPicture(*this);
}

void EL_UPDATE::PUSHBUTTON1() {
    const bool goThere = control<wcl::CHECKBOX>(QStringLiteral("CHECKBOX1"))->CHECKED();
    ENDDIALOG();
    if (goThere)
        openInWebMode(kUpdatePageAddress);
}

void openInWebMode(const std::string& address) {
    state().urlToOpen = address;
    VELK_SHELLWINDOW* frame = shell();
    if (!frame)
        return;
    frame->setMENU(std::make_unique<BROWSERMENU>(frame));
    frame->showNormal();
    frame->TOTOP();
    frame->CALLBROWSER();
}

} // namespace corvanth::app
