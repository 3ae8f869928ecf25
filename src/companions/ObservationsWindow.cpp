// View companions, window side: the So What windows of members and of metaphors and modes.
#include "ObservationsWindow.h"

#include "Metaphors.h"
#include "ReadingWindows.h"
#include "views/WindowSupport.h"
#include "wcl/OtherControls.h"
#include "wcl/TextControls.h"

namespace corvanth::companions {

namespace {
const ObservationsFamily kSoWhatFocused{
    "SoWhatFocused", "SLESOWHATFOCUSED", "RTFSOWHATFOCUSED",
    [] { return currentSoWhat(app::Family::Focused); }, kSoWhatStatus, false};
const ObservationsFamily kSoWhatFuzzy{
    "SoWhatFuzzy", "SLESOWHATFUZZY", "RTFSOWHATFUZZY",
    [] { return currentSoWhat(app::Family::Fuzzy); }, kSoWhatStatus, false};
const ObservationsFamily kMetaphorFocused{
    "MetaphorsFocusedSoWhat", nullptr, "RTFMETAPHORPRINCIPLESFOCUSED",
    [] { return metaphorSoWhat(app::Family::Focused); }, kMetaphorSoWhatStatus, true};
const ObservationsFamily kMetaphorFuzzy{
    "MetaphorsFuzzySoWhat", nullptr, "RTFMETAPHORPRINCIPLESFUZZY",
    [] { return metaphorSoWhat(app::Family::Fuzzy); }, kMetaphorSoWhatStatus, true};
} // namespace

WCL_METHOD_TABLE(ObservationsWindow, DATADIALOG, {"POSTINIT", &ObservationsWindow::POSTINIT},
                 {"CANCELBUTTON", &ObservationsWindow::CANCELBUTTON},
                 {"EXPOSE", &ObservationsWindow::EXPOSE})

// Every method is the shared window's; each table gives its class its own name.
#define CORVANTH_OBSERVATIONS_CLASS(Class, family)                                                 \
    WCL_METHOD_TABLE(Class, ObservationsWindow, )                                                  \
    Class::Class(wcl::Window* owner) : ObservationsWindow(owner, family) {                        \
        INIT(QString::fromLatin1(family.templateName));                                            \
    }

CORVANTH_OBSERVATIONS_CLASS(SOWHATFOCUSED, kSoWhatFocused)
CORVANTH_OBSERVATIONS_CLASS(SOWHATFUZZY, kSoWhatFuzzy)
CORVANTH_OBSERVATIONS_CLASS(METAPHORSFOCUSEDSOWHAT, kMetaphorFocused)
CORVANTH_OBSERVATIONS_CLASS(METAPHORSFUZZYSOWHAT, kMetaphorFuzzy)

#undef CORVANTH_OBSERVATIONS_CLASS

ObservationsWindow::ObservationsWindow(wcl::Window* owner, const ObservationsFamily& family)
    : DATADIALOG(owner), family_(family) {}

wcl::RICHEDIT* ObservationsWindow::field() const {
    return control<wcl::RICHEDIT>(QString::fromLatin1(family_.field));
}

void ObservationsWindow::POSTINIT() {
    ICON(QStringLiteral("DARKBLUE"));
    const SoWhatContent content = family_.content();
    if (family_.titleLine) {
        control<wcl::SINGLELINEEDIT>(QString::fromLatin1(family_.titleLine))
            ->setTEXTVALUE(views::shown(content.title));
    }
    showStoredText(field(), content.soWhat);
    if (family_.toTop)
        TOTOP();
    companionStatus(family_.status);
}

void ObservationsWindow::EXPOSE() {
    field()->SETFOCUS();
}

} // namespace corvanth::companions
