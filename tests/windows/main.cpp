// Tests of every window class: the program's registration, then GoogleTest, on Qt's offscreen
// platform with the browser process prepared as the program prepares it.
#include "program/Subsystems.h"

#include "browsercontrol/ProcessSetup.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    corvanth::browsercontrol::prepareProcess();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // Registered before the tests are made: they are one per registered class.
    corvanth::program::registerEverySubsystem();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
