// The corvanth program: runs on the knowledge base in the current working folder. No options;
// its one configuration file, in the user's configuration folder, keeps where the shell was.
// Registers every subsystem's window classes and the web-browser control, then hands over to
// start-up.
#include "Subsystems.h"

#include "app/App.h"
#include "browser/ProcessSetup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    corvanth::browser::prepareProcess();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    corvanth::program::registerEverySubsystem();
    corvanth::app::APP app;
    return app.START();
}
