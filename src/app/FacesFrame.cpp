// Application frame: the "Faces" frame.
#include "FacesFrame.h"

#include "wcl/Window.h"

#include <QWidget>

namespace corvanth::app {

namespace {
const QString kFrame = QStringLiteral("FRAMEONLY");
const QString kPicture = QStringLiteral("FIXEDBITMAP1");
} // namespace

void placeFacesPicture(wcl::Window& window) {
    wcl::Control* frame = window.findControl(kFrame);
    wcl::Control* picture = window.findControl(kPicture);
    if (!frame || !picture)
        return;
    picture->asWidget()->setGeometry(frame->asWidget()->geometry());
    frame->HIDE();
}

// The window is being discarded and nothing shows the picture again: it goes with its control.
void destroyFacesPicture(wcl::Window& window) {
    window.DESTROYCONTROL(kPicture);
}

} // namespace corvanth::app
