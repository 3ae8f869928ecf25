// Browser tests: the Chromium flags the process starts the engine with.
#include "TestEnvironment.h"
#include "browsercontrol/ProcessSetup.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <unistd.h>

using corvanth::browsercontrol::mergedChromiumFlags;

namespace {

// Runs of blanks, or a blank at either end, give no empty entries, so the tests do not depend on
// how the merged string is spaced.
QStringList split(const QString& flags) {
    return flags.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Gives whole flags, prefix included, so the size of the result counts switches and not the
// features they name.
QStringList disabledFeatures(const QStringList& flags) {
    QStringList all;
    for (const QString& flag : flags) {
        if (flag.startsWith(QStringLiteral("--disable-features=")))
            all.append(flag);
    }
    return all;
}

const char* const kAlwaysOff[] = {"--disable-background-networking", "--disable-component-update",
                                  "--disable-breakpad", "--disable-sync",
                                  "--disable-domain-reliability"};

} // namespace

TEST(ChromiumFlags, QuietAlwaysAndWithoutSandboxOnlyAsRoot) {
    for (bool root : {false, true}) {
        const QStringList flags = split(mergedChromiumFlags(QString(), root));
        for (const char* flag : kAlwaysOff)
            EXPECT_TRUE(flags.contains(QLatin1String(flag))) << flag << " root=" << root;
        // The root case is passed in as an argument, so both answers are checked whoever runs the
        // tests.
        EXPECT_EQ(flags.contains(QStringLiteral("--no-sandbox")), root);
        // Chromium keeps only the last value of a repeated switch, so a second list would cancel
        // the first.
        EXPECT_EQ(disabledFeatures(flags).size(), 1);
    }
}

TEST(ChromiumFlags, KeepsTheUsersFlagsAndJoinsTheFeatureLists) {
    const QStringList flags = split(mergedChromiumFlags(
        QStringLiteral(
            " --lang=de  --disable-features=Foo,Bar --disable-sync --disable-features=Baz"),
        false));
    EXPECT_TRUE(flags.contains(QStringLiteral("--lang=de")));
    // The user's flag is also one of kAlwaysOff; a count of 1 shows the merge does not repeat it.
    EXPECT_EQ(flags.count(QStringLiteral("--disable-sync")), 1);
    const QStringList features = disabledFeatures(flags);
    ASSERT_EQ(features.size(), 1);
    // 19 is the length of "--disable-features=", so "--disable-features=Foo,Bar" leaves "Foo,Bar",
    // which splits into two names.
    const QStringList names = features[0].mid(19).split(QLatin1Char(','));
    for (const char* name : {"Foo", "Bar", "Baz", "NetworkTimeServiceQuerying"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
    // The set drops duplicates, so equal sizes mean that no feature is listed twice.
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size());
}

#ifdef CORVANTH_WITH_WEBENGINE
TEST(ChromiumFlags, PreparedProcessHandsTheMergedFlagsToTheEngine) {
    const QString now = QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"));
    // The expected value is rebuilt from the flags kept from before preparing, since the variable
    // itself already holds the merged result.
    EXPECT_EQ(now, mergedChromiumFlags(QString::fromLocal8Bit(chromiumFlagsBeforePreparing()),
                                       geteuid() == 0));
    EXPECT_TRUE(split(now).contains(QStringLiteral("--disable-gpu")));
}
#endif
