// Browser tests: the program's start. The process is prepared as start-up prepares it, with
// the offscreen platform and without a GPU, and with its home, data and cache folders in a
// temporary folder so that the tests can see whether the engine wrote anything there.
#include "TestEnvironment.h"
#include "browsercontrol/ProcessSetup.h"
#include "wcl/UiHook.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QTemporaryDir* homeFolder = nullptr;
QByteArray flagsBefore;
} // namespace

QString testHomeFolder() {
    return homeFolder->path();
}
QByteArray chromiumFlagsBeforePreparing() {
    return flagsBefore;
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    homeFolder = &home;
    qputenv("HOME", home.path().toLocal8Bit());
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        qputenv(variable, home.path().toLocal8Bit() + '/' + variable);
    // Software rendering: the offscreen platform has no GPU. And a net under the tests: what is
    // not for 127.0.0.1 (the engine never sends loopback to a proxy) goes to a proxy there that
    // does not exist.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            "--disable-gpu --disable-features=Vulkan --proxy-server=http://127.0.0.1:9");
    flagsBefore = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    corvanth::browsercontrol::prepareProcess();

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // No box may wait for a person: one that nobody expected fails the test that raised it.
    corvanth::wcl::setUiHook({[](const corvanth::wcl::MessageBoxRequest& box) {
                                  ADD_FAILURE()
                                      << "unexpected message box: " << box.title.toStdString()
                                      << ": " << box.text.toStdString();
                                  return box.buttons.isEmpty() ? int(corvanth::wcl::BoxOk)
                                                               : box.buttons.first();
                              },
                              {},
                              {}});
    return RUN_ALL_TESTS();
}
