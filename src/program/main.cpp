// The corvanth program: runs on the knowledge base in the current working folder. No options,
// no configuration file. Registers every subsystem's window classes and the web-browser
// control, then hands over to start-up.
//
// Each subsystem above the application frame that has window classes offers
// corvanth::<subsystem>::registerWindowClasses() in <subsystem>/Register.h; the build links the
// subsystems that exist and defines CORVANTH_HAVE_<SUBSYSTEM> for them. (The definition, not a
// look for the header, decides: a change of definitions rebuilds this file, a new header would
// not.) This folder is the one place that links them all.
#include "app/App.h"
#include "app/Register.h"
#include "browser/ProcessSetup.h"
#include "browser/Registration.h"

#ifdef CORVANTH_HAVE_VIEWS
#include "views/Register.h"
#endif
#ifdef CORVANTH_HAVE_COMPANIONS
#include "companions/Register.h"
#endif
#ifdef CORVANTH_HAVE_WEB
#include "web/Register.h"
#endif

#include <QApplication>

int main(int argc, char* argv[]) {
    corvanth::browser::prepareProcess();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    corvanth::app::registerWindowClasses();
#ifdef CORVANTH_HAVE_VIEWS
    corvanth::views::registerWindowClasses();
#endif
#ifdef CORVANTH_HAVE_COMPANIONS
    corvanth::companions::registerWindowClasses();
#endif
#ifdef CORVANTH_HAVE_WEB
    corvanth::web::registerWindowClasses();
#endif
    corvanth::browser::registerControls();

    corvanth::app::APP app;
    return app.START();
}
