// Tests of where the shell opens: centred at a size that suits the screen the first time, then
// where and as large as it was when the program last ended, kept in the user's configuration
// folder and never in the knowledge base's, and always wholly on the screen.
#include "AppTestSupport.h"

#include "app/App.h"
#include "app/Shell.h"
#include "app/TextRules.h"
#include "support/FixtureKb.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace corvanth::apptest {
namespace {

using support::FixtureKb;

QString placeFile() {
    return wcl::SHELLWINDOW::placeFile(QStringLiteral("corvanth"));
}

// Runs the program on `kb` until its shell shows, hands the shell to `whenShown`, then ends
// the program as the user does: Alt+F4 to the window that has the focus, the quit question
// answered Yes.
void runProgram(FixtureKb& kb, const std::function<void(app::VELK_SHELLWINDOW&)>& whenShown) {
    BrowserControlPresence control(true);
    app::APP application(kb.folder());
    bool ended = false;
    startAndThen(application, [&](app::VELK_SHELLWINDOW& shell) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shell));
        whenShown(shell);
        BoxRecorder yes(6);
        QWidget* focused = QApplication::focusWidget();
        QWidget* target = focused ? focused : QApplication::activeWindow();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key_F4, Qt::AltModifier);
        ended = shell.isClosed();
    });
    EXPECT_TRUE(ended) << "Alt+F4 and Yes end the program";
}

// A knowledge base whose welcome window has been dismissed before.
struct Kb : FixtureKb {
    Kb() { setting(5, std::string(app::WelcomeMarker)); }
};

QRect freeArea(const QWidget& shell) {
    return shell.screen()->availableGeometry();
}

TEST(ShellPlace, TheFirstStartIsCentredThenTheShellComesBackWhereTheUserLeftIt) {
    QFile::remove(placeFile());
    Kb kb;
    kb.write();
    const auto before = snapshot(kb.folder());

    const QRect moved(260, 170, 930, 610);
    runProgram(kb, [&](app::VELK_SHELLWINDOW& shell) {
        const QRect free = freeArea(shell);
        const QRect frame = shell.frameGeometry();
        EXPECT_TRUE(free.contains(frame));
        EXPECT_LE(std::abs((frame.left() - free.left()) - (free.right() - frame.right())), 1);
        EXPECT_LE(std::abs((frame.top() - free.top()) - (free.bottom() - frame.bottom())), 1);
        // A size for this screen, not the smallest one the shell has.
        EXPECT_GT(shell.width(), free.width() / 2);
        EXPECT_GT(shell.height(), free.height() / 2);
        EXPECT_GT(shell.width(), 800);
        EXPECT_GT(shell.height(), 600);
        // Where the window manager would put it when the user drags and resizes it.
        shell.setGeometry(moved);
    });
    // Kept with the user's configuration; the knowledge base's folder has no file more.
    EXPECT_TRUE(QFileInfo::exists(placeFile()));
    EXPECT_TRUE(placeFile().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + '/'))
        << placeFile().toStdString();
    const auto after = snapshot(kb.folder());
    std::vector<std::string> namesBefore, namesAfter;
    for (const auto& [name, bytes] : before)
        namesBefore.push_back(name);
    for (const auto& [name, bytes] : after)
        namesAfter.push_back(name);
    EXPECT_EQ(namesAfter, namesBefore);

    runProgram(kb, [&](app::VELK_SHELLWINDOW& shell) {
        EXPECT_EQ(shell.geometry(), moved);
        EXPECT_FALSE(shell.isMaximized());
        shell.showMaximized();
    });
    // Maximised when it ended: maximised again, and its place before that is kept.
    runProgram(kb, [&](app::VELK_SHELLWINDOW& shell) {
        EXPECT_TRUE(shell.isMaximized());
        EXPECT_EQ(shell.normalGeometry(), moved);
    });
}

// A kept place that the screen no longer holds (a larger screen, a second one taken away), or a
// configuration file edited by hand: the shell opens wholly on the screen.
TEST(ShellPlace, AKeptPlaceIsBroughtWhollyOntoTheScreen) {
    enum Size { Kept, Cut, FirstStart };
    struct Case {
        const char* what;
        QStringList values; // x, y, width, height
        Size size;
    } cases[] = {
        {"past the bottom right", {"1400", "900", "900", "640"}, Kept},
        {"past the top left", {"-2000", "-500", "900", "640"}, Kept},
        {"larger than the screen", {"-10", "0", "5000", "3000"}, Cut},
        {"not a number", {"left", "0", "900", "640"}, FirstStart},
        {"no width", {"100", "100", "0", "640"}, FirstStart},
        {"far out of range", {"100", "100", "900", "99999999999"}, FirstStart},
    };
    Kb kb;
    kb.write();
    QFile::remove(placeFile());
    QRect firstStart;
    runProgram(kb, [&](app::VELK_SHELLWINDOW& shell) { firstStart = shell.geometry(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile::remove(placeFile());
            QSettings kept(placeFile(), QSettings::IniFormat);
            const char* keys[] = {"ShellPlace/x", "ShellPlace/y", "ShellPlace/width",
                                  "ShellPlace/height"};
            for (int i = 0; i < 4; ++i)
                kept.setValue(QLatin1String(keys[i]), c.values[i]);
        }
        runProgram(kb, [&](app::VELK_SHELLWINDOW& shell) {
            const QRect free = freeArea(shell);
            EXPECT_TRUE(free.contains(shell.frameGeometry()));
            if (c.size == Kept) {
                EXPECT_EQ(shell.size(), QSize(c.values[2].toInt(), c.values[3].toInt()));
            }
            if (c.size == Cut) {
                EXPECT_LT(shell.width(), free.width());
                EXPECT_LT(shell.height(), free.height());
                EXPECT_GT(shell.width(), free.width() * 9 / 10) << "cut only to what fits";
            }
            if (c.size == FirstStart) {
                EXPECT_EQ(shell.geometry(), firstStart);
            }
        });
    }
}

} // namespace
} // namespace corvanth::apptest
