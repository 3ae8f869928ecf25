// Web mode window tests: the program's start, with the process prepared as start-up prepares
// it, on the offscreen platform without a GPU, with its home, data and cache folders in a
// temporary folder, and with everything not for 127.0.0.1 sent to a proxy there that does not
// exist, so that nothing can reach any other address.
#include "browsercontrol/ProcessSetup.h"
#include "wcl/Services.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        qputenv(variable, home.path().toLocal8Bit() + '/' + variable);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            "--disable-gpu --disable-features=Vulkan --proxy-server=http://127.0.0.1:9");
    corvanth::browsercontrol::prepareProcess();
    QApplication app(argc, argv);
    // A locale whose short date is day, month and a four-digit year with one separator.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    corvanth::wcl::takeDateFormat();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
