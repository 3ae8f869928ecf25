// Browser tests: registration of "Shell.Explorer" and the start-up check that relies on it.
#include "browsercontrol/Registration.h"
#include "wcl/ControlRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using corvanth::wcl::ControlRegistry;

namespace {
const QString kKey = QStringLiteral("Software\\Classes\\Shell.Explorer");
}

#ifdef CORVANTH_WITH_WEBENGINE

TEST(Registration, RegisteringMakesTheCheckSucceedAndTheControlCreatable) {
    ControlRegistry& registry = ControlRegistry::instance();
    // The registry is shared by the whole process, so an entry from an earlier test is removed
    // first; otherwise the later success would not prove that registerControls() added it.
    registry.remove(QStringLiteral("Shell.Explorer"));
    EXPECT_FALSE(registry.canOpenClassKey(kKey));

    corvanth::browsercontrol::registerControls();
    EXPECT_TRUE(registry.canOpenClassKey(kKey));
    // The class name has to match whole: a longer name that merely begins with the registered one
    // is not found.
    EXPECT_FALSE(registry.canOpenClassKey(QStringLiteral("Software\\Classes\\Shell.Explorer.2")));

    QTemporaryDir folder;
    QFile state(folder.filePath(QStringLiteral("BROWSER.STG")));
    ASSERT_TRUE(state.open(QIODevice::WriteOnly));
    state.write("[Browser/HTML]\nSearchAddress=http://127.0.0.1:9/search?q=\n");
    // Closing flushes the buffered text, so the file is complete on disk before create() is given
    // the folder.
    state.close();
    auto host = std::make_unique<QWidget>();
    auto control = registry.create(QStringLiteral("Shell.Explorer"), {folder.path(), host.get()});
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->widget(), nullptr);
    EXPECT_EQ(control->widget()->parentWidget(), host.get());
    // A window may take its widgets down before it lets the control go.
    host.reset();
    // A QWidget deletes its children, so the control's widget went with the host; widget() has to
    // give null here and not the dead pointer.
    EXPECT_EQ(control->widget(), nullptr);
    control.reset();
}

TEST(Registration, WithoutTheEnginesHelperProgramNothingIsRegistered) {
    ControlRegistry& registry = ControlRegistry::instance();
    // The helper must be found at the outset, or the refusal below could have another cause than
    // the changed variable.
    ASSERT_FALSE(corvanth::browsercontrol::webEngineHelperPath().isEmpty());
    const QByteArray before = qgetenv("QTWEBENGINEPROCESS_PATH");
    // qgetenv() gives an empty array both for an unset variable and for an empty one; this flag
    // tells them apart, so the restore is exact.
    const bool wasSet = qEnvironmentVariableIsSet("QTWEBENGINEPROCESS_PATH");
    QTemporaryDir empty;
    // The path lies in a fresh, empty folder, so it names a program that does not exist.
    qputenv("QTWEBENGINEPROCESS_PATH",
            (empty.path() + QStringLiteral("/QtWebEngineProcess")).toLocal8Bit());
    registry.remove(QStringLiteral("Shell.Explorer"));
    corvanth::browsercontrol::registerControls();
    // Kept for later, so the environment is put back before the result is judged.
    const bool registered = registry.canOpenClassKey(kKey);
    if (wasSet)
        qputenv("QTWEBENGINEPROCESS_PATH", before);
    else
        qunsetenv("QTWEBENGINEPROCESS_PATH");
    EXPECT_FALSE(registered);
    // With the variable restored, registering works again: the refusal does not last, and later
    // tests find the control registered.
    corvanth::browsercontrol::registerControls();
    EXPECT_TRUE(registry.canOpenClassKey(kKey));
}

#else

TEST(Registration, WithoutTheWebEngineNothingIsRegistered) {
    ControlRegistry& registry = ControlRegistry::instance();
    corvanth::browsercontrol::registerControls();
    EXPECT_FALSE(registry.contains(QStringLiteral("Shell.Explorer")));
    EXPECT_FALSE(registry.canOpenClassKey(kKey));
}

#endif
