// View companions, window side: the So What windows of members and of metaphors and modes.
#include "ObservationsWindow.h"

#include "ReadingWindows.h"
#include "app/WindowSupport.h"
#include "wcl/OtherControls.h"
#include "wcl/TextControls.h"

namespace corvanth::companions {

// Shows one SoWhatContent, which POSTINIT fetches through the family's content function and writes
// into the controls. After that EXPOSE touches only the focus.
WCL_METHOD_TABLE(ObservationsWindow, DATADIALOG, WCL_METHOD(CANCELBUTTON), WCL_METHOD(EXPOSE))

ObservationsWindow::ObservationsWindow(wcl::Window* owner, const ObservationsFamily& family)
    : DATADIALOG(owner), family_(family) {}

wcl::RICHEDIT* ObservationsWindow::field() const {
    return control<wcl::RICHEDIT>(QString::fromLatin1(family_.field));
}

void ObservationsWindow::POSTINIT() {
    ICON(QStringLiteral("DARKBLUE"));
    const SoWhatContent content = family_.content();
    // The metaphor families have a null titleLine; without this test the lookup would go ahead
    // with an empty control name.
    if (family_.titleLine) {
        control<wcl::SINGLELINEEDIT>(QString::fromLatin1(family_.titleLine))
            ->setTEXTVALUE(app::shown(content.title));
    }
    // An empty soWhat still goes through here, so the field becomes read-only either way.
    showStoredText(field(), content.soWhat);
    if (family_.toTop)
        TOTOP();
    companionStatus(family_.status);
}

void ObservationsWindow::EXPOSE() {
    field()->SETFOCUS();
}

} // namespace corvanth::companions
