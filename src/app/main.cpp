// The corvanth program: runs on the knowledge base in the current working folder. No options,
// no configuration file. Registers every subsystem's window classes and the web-browser
// control, then hands over to start-up.
//
// Each subsystem above the application frame that has window classes offers
// corvanth::<subsystem>::registerWindowClasses() in <subsystem>/Register.h; the build links the
// subsystems that exist and defines CORVANTH_HAVE_<SUBSYSTEM> for them.
#include "App.h"
#include "Register.h"

#include "browser/ProcessSetup.h"
#include "browser/Registration.h"

#if defined(CORVANTH_HAVE_VIEWS) && __has_include("views/Register.h")
#include "views/Register.h"
#define CORVANTH_REGISTER_VIEWS 1
#endif
#if defined(CORVANTH_HAVE_COMPANIONS) && __has_include("companions/Register.h")
#include "companions/Register.h"
#define CORVANTH_REGISTER_COMPANIONS 1
#endif
#if defined(CORVANTH_HAVE_WEB) && __has_include("web/Register.h")
#include "web/Register.h"
#define CORVANTH_REGISTER_WEB 1
#endif

#include <QApplication>

int main(int argc, char* argv[]) {
    corvanth::browser::prepareProcess();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    corvanth::app::registerWindowClasses();
#ifdef CORVANTH_REGISTER_VIEWS
    corvanth::views::registerWindowClasses();
#endif
#ifdef CORVANTH_REGISTER_COMPANIONS
    corvanth::companions::registerWindowClasses();
#endif
#ifdef CORVANTH_REGISTER_WEB
    corvanth::web::registerWindowClasses();
#endif
    corvanth::browser::registerControls();

    corvanth::app::APP app;
    return app.START();
}
