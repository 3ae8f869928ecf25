// Browser tests: registration of "Shell.Explorer" and the start-up check that relies on it.
#include "browser/Registration.h"
#include "wcl/ControlRegistry.h"

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using corvanth::wcl::ControlRegistry;

namespace {
const QString kKey = QStringLiteral("Software\\Classes\\Shell.Explorer");
}

#ifdef CORVANTH_WITH_WEBENGINE

TEST(Registration, RegisteringMakesTheCheckSucceedAndTheControlCreatable) {
    ControlRegistry& registry = ControlRegistry::instance();
    // Clears a registration left by earlier code in the process, so that the success below can
    // come only from registerControls().
    registry.remove(QStringLiteral("Shell.Explorer"));
    EXPECT_FALSE(registry.canOpenClassKey(kKey));

    corvanth::browser::registerControls();
    EXPECT_TRUE(registry.canOpenClassKey(kKey));
    // The name must match in full: a longer, versioned name is not found through the shorter one.
    EXPECT_FALSE(registry.canOpenClassKey(QStringLiteral("Software\\Classes\\Shell.Explorer.2")));

    // Folder and host are declared before the control so that they outlive it; locals are
    // destroyed in reverse order.
    QTemporaryDir folder;
    QWidget host;
    auto control = registry.create(QStringLiteral("Shell.Explorer"), {folder.path(), &host});
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->widget(), nullptr);
    EXPECT_EQ(control->widget()->parentWidget(), &host);
}

#else

// registerControls() can be called in this build too, but must leave the registry without the
// entry.
TEST(Registration, WithoutTheWebEngineNothingIsRegistered) {
    ControlRegistry& registry = ControlRegistry::instance();
    corvanth::browser::registerControls();
    EXPECT_FALSE(registry.contains(QStringLiteral("Shell.Explorer")));
    EXPECT_FALSE(registry.canOpenClassKey(kKey));
}

#endif
