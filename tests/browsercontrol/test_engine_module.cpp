// Browser tests: the browser engine module, in a program that, like corvanth, links no part of
// the web engine. Registration maps nothing of the engine; the first control loads it, with its
// search page served under the control's own scheme.
#include "browsercontrol/BrowserEngine.h"
#include "browsercontrol/Registration.h"
#include "browsercontrol/WebBrowser.h"
#include "wcl/ControlRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

const QStringList kEngineLibraries = {QStringLiteral("libQt6WebEngineCore"),
                                      QStringLiteral("libQt6WebEngineWidgets")};
// What an OpenGL context loads: the driver, its Gallium core and LLVM.
const QStringList kOpenGlDriver = {QStringLiteral("_mesa.so"), QStringLiteral("libgallium"),
                                   QStringLiteral("libLLVM"), QStringLiteral("_dri.so")};

// The mapped files of this process whose names hold one of `parts`.
QStringList mapped(const QStringList& parts) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("/proc/self/maps cannot be read")};
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QString file = QString::fromLocal8Bit(line).section(QLatin1Char(' '), -1);
        for (const QString& part : parts) {
            if (file.contains(part) && !found.contains(file))
                found.append(file);
        }
    }
    return found;
}

} // namespace

TEST(EngineModule, RegistrationLoadsNothingAndTheFirstControlLoadsTheEngine) {
    using corvanth::browsercontrol::WebBrowser;
    auto& registry = corvanth::wcl::ControlRegistry::instance();
    corvanth::browsercontrol::registerControls();
    ASSERT_TRUE(registry.canOpenClassKey(QStringLiteral("Software\\Classes\\Shell.Explorer")));
    EXPECT_FALSE(corvanth::browsercontrol::engineLoaded());
    EXPECT_EQ(mapped(kEngineLibraries), QStringList());
    EXPECT_EQ(mapped(kOpenGlDriver), QStringList());

    QTemporaryDir folder;
    QFile state(QDir(folder.path()).filePath(QStringLiteral("BROWSER.STG")));
    ASSERT_TRUE(state.open(QIODevice::WriteOnly));
    state.write("[Browser/HTML]\nSearchAddress=http://127.0.0.1:9/search?q=\n");
    state.close();
    QWidget host;
    host.resize(640, 480);
    host.setLayout(new QVBoxLayout);
    std::unique_ptr<corvanth::wcl::HostedControl> hosted =
        registry.create(WebBrowser::kProgId, {folder.path(), &host});
    auto* browser = dynamic_cast<WebBrowser*>(hosted.get());
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(corvanth::browsercontrol::engineLoaded());
    EXPECT_EQ(mapped(kEngineLibraries).size(), 2);
    // The state was read on the program's side and handed over.
    EXPECT_EQ(browser->settings().searchAddress, QStringLiteral("http://127.0.0.1:9/search?q="));

    QStringList events;
    QString title;
    browser->setEventSink([&](const QString& name, const QVariantList& args) {
        events.append(name);
        if (name == QLatin1String("TITLECHANGE"))
            title = args.value(0).toString();
    });
    host.layout()->addWidget(browser->widget());
    host.show();
    // The control's own scheme, registered by the module when it was loaded, serves the page.
    browser->GOSEARCH();
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.contains(QStringLiteral("DOWNLOADCOMPLETE")); },
                                15000));
    EXPECT_EQ(browser->LOCATIONURL(), QStringLiteral("corvanth:search"));
    EXPECT_EQ(title, QStringLiteral("Search the web"));
    hosted.reset();
}
