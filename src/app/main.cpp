// The corvanth program: runs on the knowledge base in the current working folder. No options,
// no configuration file. Registers every subsystem's window classes and the web-browser
// control, then hands over to start-up.
#include "App.h"
#include "Register.h"

#include "browser/ProcessSetup.h"
#include "browser/Registration.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    corvanth::browser::prepareProcess();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    corvanth::app::registerWindowClasses();
    corvanth::browser::registerControls();

    corvanth::app::APP app;
    return app.START();
}
