// The corvanth program. The command line (Launch.h) says which knowledge-base folder it runs
// in: the user's own copy of the installed sample, made at the first start, or a folder named
// on the command line. It answers --help and --version before anything of the window system
// starts. Then it sets the first windows' pictures to be read ahead, registers every
// subsystem's window classes and the web-browser control and hands over to start-up in that
// folder. Its one configuration file, in the user's configuration folder, keeps where the shell
// was.
#include "EndSignals.h"
#include "Launch.h"
#include "Subsystems.h"

#include "app/App.h"
#include "browsercontrol/ProcessSetup.h"
#include "wcl/Pictures.h"
#include "wcl/Services.h"

#include <QApplication>
#include <QDir>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace {

// A knowledge-base folder that cannot be had: told on the terminal and in a stop notice, as
// start-up tells its own.
int cannotStart(const std::string& text) {
    std::cerr << "corvanth: " << text << "\n";
    corvanth::wcl::TEXTBOX(nullptr, QStringLiteral("Message"),
                           corvanth::app::unbreakablePaths(QString::fromStdString(text)), 16)
        .SHOW();
    return 1;
}

// The pictures the first windows show: the shell's icon and tool bar, the probe window's icon
// and faces. They are read while the knowledge base is opened.
QStringList firstWindowPictures() {
    QStringList pictures = {QStringLiteral(":/images/VELKICON.png"),
                            QStringLiteral(":/images/DARKBLUE.png"),
                            QStringLiteral(":/images/Faces.png")};
    const QDir toolbar(QStringLiteral(":/images/toolbar"));
    for (const QString& name : toolbar.entryList(QDir::Files))
        pictures << toolbar.filePath(name);
    return pictures;
}

} // namespace

int main(int argc, char* argv[]) {
    using corvanth::program::LaunchPlan;
    const LaunchPlan plan = corvanth::program::planLaunch(
        std::vector<std::string>(argv + 1, argv + argc), corvanth::program::processEnvironment());
    if (plan.action != LaunchPlan::Action::Run)
        return corvanth::program::answerWithoutRunning(plan, std::cout, std::cerr);

    corvanth::browsercontrol::prepareProcess();
    // Qt's own options are not taken from the command line (they come from the environment):
    // every argument is the program's.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(CORVANTH_APP_ID));
    QApplication::setQuitOnLastWindowClosed(false);
    const corvanth::wcl::PicturesReadAhead pictures(firstWindowPictures());

    std::string error;
    if (plan.ownCopy &&
        !corvanth::program::prepareOwnCopy(plan, *corvanth::table::defaultFileIO(), error))
        return cannotStart(error);
    std::error_code ec;
    std::filesystem::current_path(plan.folder, ec);
    if (ec)
        return cannotStart("Cannot run in \"" + plan.folder.string() + "\": " + ec.message());

    corvanth::program::endOnSignals();
    corvanth::program::registerEverySubsystem();
    corvanth::app::APP app;
    return app.START();
}
