// Application frame: the welcome window.
#include "Hello.h"

#include "FacesFrame.h"
#include "ProgramState.h"
#include "TextRules.h"
#include "app/layouts/TableLayouts.h"

#include "wcl/Services.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>

namespace corvanth::app {

WCL_METHOD_TABLE(HELLO, DATADIALOG, WCL_METHOD(PUSHBUTTON1), WCL_METHOD(TIMER))

HELLO::HELLO(wcl::Window* owner) : DATADIALOG(owner) {
    INIT(QStringLiteral("Hello"));
    ICON(QStringLiteral("DARKBLUE"));
}

// "Continue": from now on start-up no longer shows the window (SettingsList keeps the old
// item 5 until the next start).
void HELLO::PUSHBUTTON1() {
    Table& settings = *state().drumeDbt;
    settings.goTo(5);
    settings.write(field::ART, std::string(WelcomeMarker));
    settings.commit();
    ENDWINDOW();
}

void HELLO::POSTINIT() {
    ENABLESYSTEMMENU(false);
    placeFacesPicture(*this);
}

void HELLO::AXIT() {
    destroyFacesPicture(*this);
}

namespace {
// Paints the window now and hands the picture to the platform. The platform shows a new
// window a little after it is asked to, and a window not painted by then would stand black
// through a pause that runs no event loop.
void paintNow(QWidget& window) {
    QElapsedTimer waited;
    waited.start();
    while (window.windowHandle() && !window.windowHandle()->isExposed() && waited.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(5);
    }
    window.repaint();
    QGuiApplication::sync();
}
} // namespace

int HELLO::SHOW() {
    const int result = DATADIALOG::SHOW();
    setTOPMOST(true);
    REGISTERTIMER(3, true);
    wcl::APPLICATIONEXEC(1);
    paintNow(*this);
    // Start-up goes on only after this pause; nothing reacts meanwhile.
    wcl::PAUSE(1);
    return result;
}

void HELLO::TIMER() {
    DESTROY();
}

} // namespace corvanth::app
