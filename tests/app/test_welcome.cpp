// Tests of the welcome window and the about box: when start-up shows the welcome window, what
// "Continue" and the timer store, the pause before the shell shows, and the about box's texts.
#include "AppTestSupport.h"

#include "app/App.h"
#include "app/CommandIds.h"
#include "app/Hello.h"
#include "app/HelpAbout.h"
#include "app/ProgramState.h"
#include "app/Register.h"
#include "app/Shell.h"
#include "app/TextRules.h"
#include "support/FixtureKb.h"
#include "table/Table.h"

#include "wcl/ButtonControls.h"
#include "wcl/Menu.h"
#include "wcl/OtherControls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace corvanth::apptest {
namespace {

using app::state;
using support::FixtureKb;

// Closed windows are left out because a closed window may still be among allWidgets() until its
// deferred deletion runs. The list comes in no fixed order, so callers may not take element 0 for
// the oldest window.
template <class W> QList<W*> windowsOf() {
    QList<W*> found;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* window = dynamic_cast<W*>(w); window && !window->isClosed())
            found.append(window);
    return found;
}

// Opens the table afresh from the file, so it shows what was really stored and not what a running
// application holds in memory.
std::string settingsRecord(const FixtureKb& kb, std::uint32_t record) {
    auto t = table::Table::open(kb.path("DRUME.DBT"));
    t->goTo(record);
    return t->readText("ART");
}

// The last two cases fix how the marker is matched: text after it still counts as a match, but a
// marker without its first character does not, so the window opens again.
TEST(Welcome, OpensBeforeTheShellUnlessItemFiveHoldsTheMarker) {
    struct Case {
        std::string item5;
        bool opens;
    } cases[] = {{"", true},
                 {std::string(app::WelcomeMarker) + "     ", false},
                 {std::string(app::WelcomeMarker) + " since the first run", false},
                 {std::string(app::WelcomeMarker).substr(1), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item5);
        FixtureKb kb;
        kb.setting(5, c.item5);
        // The settings must be on disk before the application is started on the folder.
        kb.write();
        BrowserControlPresence control(true);
        app::APP application(kb.folder());
        QElapsedTimer clock;
        clock.start();
        // Starts at -1 so that a callback that never ran can't pass for "no welcome window", which
        // is 0.
        int welcomes = -1;
        qint64 shownAfter = 0;
        bool onTop = false;
        // The callback runs once the shell is there. The clock started before the call, so
        // shownAfter covers all of start-up, including the pause.
        EXPECT_EQ(startAndThen(application,
                               [&](app::VELK_SHELLWINDOW&) {
                                   shownAfter = clock.elapsed();
                                   const auto open = windowsOf<app::HELLO>();
                                   welcomes = static_cast<int>(open.size());
                                   // The bitwise & binds tighter than &&, so this reads as "not
                                   // empty, and the flag is set". The emptiness test also keeps
                                   // open[0] from being read on an empty list.
                                   onTop = !open.isEmpty() && open[0]->frame()->windowFlags() &
                                                                  Qt::WindowStaysOnTopHint;
                               }),
                  0);
        EXPECT_EQ(welcomes, c.opens ? 1 : 0);
        // Without a welcome window the time isn't checked, as there is nothing to pause for.
        if (c.opens) {
            EXPECT_TRUE(onTop);
            EXPECT_GE(shownAfter, 1000) << "the shell shows only after the one-second pause";
        }
        // Runs the pending deleteLater() calls at once, since no event loop is running here. Any
        // window still open is then destroyed, so that the next case counts only its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (app::HELLO* w : windowsOf<app::HELLO>())
            w->DESTROY();
    }
}

// The first application lives in an inner block so that it is gone before the file is read back
// and a second one starts on the same folder.
TEST(Welcome, ContinueStoresTheMarkerForTheNextStart) {
    FixtureKb kb;
    kb.write();
    BrowserControlPresence control(true);
    {
        app::APP application(kb.folder());
        startAndThen(application, [&](app::VELK_SHELLWINDOW&) {
            const auto open = windowsOf<app::HELLO>();
            // A failed ASSERT inside the lambda leaves only the lambda; the checks after
            // startAndThen() still run.
            ASSERT_EQ(open.size(), 1);
            // The click may delete the window, so it is held by a QPointer, which turns null then.
            // Both "deleted" and "closed but not yet deleted" count as closed.
            QPointer<app::HELLO> hello = open[0];
            auto* button = hello->control<wcl::PUSHBUTTON>(QStringLiteral("PUSHBUTTON1"));
            ASSERT_NE(button, nullptr);
            button->click();
            EXPECT_TRUE(!hello || hello->isClosed());
            // Record 5 in the table is settings[4] in memory, because records count from 1 and the
            // array from 0. The click changes the record only; the array stays blank until the
            // next start reads the table.
            state().drumeDbt->goTo(5);
            EXPECT_TRUE(app::settingMatches(state().drumeDbt->readText("ART"), app::WelcomeMarker));
            EXPECT_EQ(app::trimRight(state().settings[4]), "") << "this run keeps what it read";
        });
    }
    // Read again after the application has ended, to show that the marker outlives it.
    EXPECT_TRUE(app::settingMatches(settingsRecord(kb, 5), app::WelcomeMarker));

    // The folder isn't written again in between, so this start sees the marker that the click
    // stored.
    app::APP next(kb.folder());
    int welcomes = -1;
    startAndThen(next, [&](app::VELK_SHELLWINDOW&) {
        welcomes = static_cast<int>(windowsOf<app::HELLO>().size());
    });
    EXPECT_EQ(welcomes, 0);
}

TEST(Welcome, TheTimerClosesTheWindowAfterThreeSecondsAndStoresNothing) {
    FixtureKb kb;
    // A history entry must exist before the start, as the two menu checks below expect the history
    // commands to be enabled.
    kb.probeHistory("word | 1/2/2026");
    kb.write();
    BrowserControlPresence control(true);
    app::APP application(kb.folder());
    startAndThen(application, [&](app::VELK_SHELLWINDOW& shell) {
        // Start-up's history rule ran on the installed menu.
        EXPECT_TRUE(shell.menu()->ITEMENABLED(app::cmd::OpenHistory));
        EXPECT_TRUE(shell.menu()->ITEMENABLED(app::cmd::PurgeHistory));
        const auto open = windowsOf<app::HELLO>();
        ASSERT_EQ(open.size(), 1);
        QPointer<app::HELLO> hello = open[0];
        QElapsedTimer clock;
        clock.start();
        // qWaitFor() keeps processing events, which the window's timer needs in order to fire.
        // About two seconds should be left, so 4000 ms is a generous upper limit and the 1500 ms
        // below a lower limit with half a second of slack.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !hello || hello->isClosed(); }, 4000));
        // One second of the three went by in the pause before the shell showed.
        EXPECT_GE(clock.elapsed(), 1500);
    });
    // Item 5 is still blank, so a window closed by the timer will open again at the next start.
    EXPECT_EQ(app::trimRight(settingsRecord(kb, 5)), "");
}

// The pause of SHOW runs no event loop: the window's content is painted before it, else the
// window would stand unpainted (black) until the pause ends.
TEST(Welcome, TheContentIsPaintedBeforeThePause) {
    FixtureKb kb;
    kb.open();
    auto* hello = new app::HELLO(nullptr);
    QWidget* heading = hello->findControl(QStringLiteral("HEADING1"))->asWidget();
    QElapsedTimer clock;
    qint64 firstPaint = -1;
    // A local class can't capture the test's variables, so the work is handed in through the
    // painted function. Returning false lets the heading go on to handle its paint event as usual.
    struct PaintWatch : QObject {
        std::function<void()> painted;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                painted();
            return false;
        }
    } watch;
    // Only the first paint is kept. A later one, after the pause, must not overwrite it, or the
    // gap measured below would shrink.
    watch.painted = [&] {
        if (firstPaint < 0)
            firstPaint = clock.elapsed();
    };
    heading->installEventFilter(&watch);
    clock.start();
    hello->SHOW();
    const qint64 returned = clock.elapsed();
    heading->removeEventFilter(&watch);
    ASSERT_GE(firstPaint, 0) << "not painted before SHOW returned";
    // The pause must lie between the first paint and the return. Painted at 60 ms and returned at
    // 1070 gives 1010 and passes; painted only at 1050 would give 20 and fail.
    EXPECT_GE(returned - firstPaint, 900)
        << "painted " << firstPaint << " ms, returned " << returned << " ms after SHOW began";
    hello->DESTROY();
}

// The window is on the stack and is never shown. It therefore outlives DESTROY(), and its controls
// can still be looked up afterwards.
TEST(Welcome, WindowCarriesItsTextsAndTheFacesFrame) {
    app::HELLO hello(nullptr);
    EXPECT_EQ(hello.CAPTION(), QStringLiteral("Corvanth\u00ae"));
    // No system menu: the title bar carries the caption and no box.
    const Qt::WindowFlags flags = hello.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    for (const Qt::WindowType box : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                                     Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
        EXPECT_FALSE(flags.testFlag(box)) << box;
    const std::pair<int, const char*> texts[] = {
        {100, "Welcome . . ."},
        {111, "to your first conversation with Corvanth\u00ae"},
        {101, "Continue"},
        {114, "For full functionality, Corvanth\u00ae requires an Internet connection."}};
    for (const auto& [id, text] : texts) {
        ASSERT_NE(hello.findControl(id), nullptr) << id;
        EXPECT_EQ(hello.findControl(id)->TEXTVALUE(), QString::fromUtf8(text)) << id;
    }
    // For these controls only the presence of some text is checked, so their wording can change
    // without touching this test.
    for (int id : {104, 105, 106, 107, 108, 109, 110, 112, 113})
        EXPECT_FALSE(hello.findControl(id)->TEXTVALUE().isEmpty()) << id;
    // The frame is a hidden placeholder: it gives the picture its position and size and is not
    // seen itself.
    auto* frame = hello.findControl(QStringLiteral("FRAMEONLY"));
    auto* picture = hello.control<wcl::FIXEDBITMAP>(QStringLiteral("FIXEDBITMAP1"));
    ASSERT_TRUE(frame && picture);
    EXPECT_TRUE(frame->asWidget()->isHidden());
    EXPECT_EQ(picture->geometry(), frame->asWidget()->geometry());
    EXPECT_FALSE(picture->pixmap().isNull());
    // Closing destroys the picture control; the rest of the window is left as it was.
    QPointer<QWidget> pictureWidget = picture;
    hello.DESTROY();
    EXPECT_EQ(hello.findControl(QStringLiteral("FIXEDBITMAP1")), nullptr);
    EXPECT_TRUE(pictureWidget.isNull());
    EXPECT_EQ(hello.findControl(QStringLiteral("FRAMEONLY")), frame);
}

TEST(AboutBox, EachCommandOpensOneMoreBoxWithTheFiveSettingsTexts) {
    FixtureKb kb;
    const std::pair<int, std::string> items[] = {{1, "Contributors of the sample"},
                                                 {12, "Corvanth 1.0"},
                                                 {13, "\xA9 2026, all rights reserved"},
                                                 {8, "Serial 0001"},
                                                 {7, "Licensed to the reader"}};
    for (const auto& [item, text] : items)
        kb.setting(item, text);
    kb.open();
    // The commands below reach the about box by its class name, so the classes are registered
    // first.
    app::registerWindowClasses();
    auto* shellWindow = new app::VELK_SHELLWINDOW(nullptr);
    state().shell = shellWindow;
    shellWindow->SHOW();

    // The same command twice must give two separate boxes, not bring the first one back to the
    // front.
    EXPECT_TRUE(shellWindow->ROUTE(QStringLiteral("_HELPABOUT")));
    EXPECT_TRUE(shellWindow->ROUTE(QStringLiteral("_HELPABOUT")));
    const auto boxes = windowsOf<app::_HELPABOUT>();
    ASSERT_EQ(boxes.size(), 2);
    const std::pair<int, QString> shown[] = {
        {109, QStringLiteral("Contributors of the sample")},
        {110, QStringLiteral("Corvanth 1.0")},
        {111, QStringLiteral("\u00a9 2026, all rights reserved")},
        {114, QStringLiteral("Serial 0001")},
        {115, QStringLiteral("Licensed to the reader")}};
    for (app::_HELPABOUT* box : boxes) {
        EXPECT_EQ(box->CAPTION(), QStringLiteral("Corvanth\u00ae"));
        EXPECT_EQ(box->HYPERLABELOBJ().DESCRIPTION, QStringLiteral("Background on Corvanth"));
        for (const auto& [id, text] : shown)
            EXPECT_EQ(box->findControl(id)->TEXTVALUE().trimmed(), text) << id;
        auto* frame = box->findControl(QStringLiteral("FRAMEONLY"));
        EXPECT_EQ(box->findControl(QStringLiteral("FIXEDBITMAP1"))->asWidget()->geometry(),
                  frame->asWidget()->geometry());
    }
    // Which of the two is the older is not known and doesn't matter; the test needs only two
    // different boxes.
    QPointer<app::_HELPABOUT> first = boxes[0];
    QPointer<app::_HELPABOUT> second = boxes[1];
    first->control<wcl::PUSHBUTTON>(QStringLiteral("PUSHBUTTON1"))->click();
    EXPECT_TRUE(!first || first->isClosed());
    ASSERT_TRUE(second && !second->isClosed()) << "closing one box leaves the other";
    second->DESTROY();
    shellWindow->DESTROY();
    // Deletes what is still pending before the shared state lets go of the shell, so later tests
    // find neither the window nor a stale pointer to it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state().shell = nullptr;
}

// The about box shows the sample's texts whole: each single-line box still shows its first
// character with the cursor at the end of its text, so nothing is scrolled out of sight.
TEST(AboutBox, TheSamplesTextsAreNotCutOff) {
    FixtureKb kb;
    const std::pair<int, std::string> items[] = {
        {12, "352 Trellides, 60 probe terms, 50 metaphors and modes"},
        {13, "For writers who think in images."},
        {8, "Every citation and source in this knowledge base was written for Corvanth."},
        {7, "Version 1.0 of the sample data"}};
    for (const auto& [item, text] : items)
        kb.setting(item, text);
    kb.open();
    auto* box = new app::_HELPABOUT(nullptr);
    box->SHOW();
    // The measurements below need real sizes and a real paint, so the box must be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    for (const int id : {110, 111, 114, 115}) {
        auto* line = dynamic_cast<QLineEdit*>(box->findControl(id)->asWidget());
        ASSERT_NE(line, nullptr) << id;
        ASSERT_FALSE(line->text().isEmpty()) << id;
        line->setCursorPosition(static_cast<int>(line->text().size()));
        line->repaint(); // the painting scrolls the text to the cursor
        // A point just inside the left edge at mid-height. If the text had scrolled, a later
        // character would lie there and cursorPositionAt() would return more than 0.
        const QPoint start(line->contentsRect().left() + 4, line->height() / 2);
        EXPECT_EQ(line->cursorPositionAt(start), 0)
            << id << ": " << line->text().toStdString() << " in " << line->width() << " px";
        // The line must also end within the box's surface, or its right part would be cut off
        // however well the text fits the line.
        EXPECT_LE(line->geometry().right(), box->surface()->width()) << id;
    }
    box->DESTROY();
}

} // namespace
} // namespace corvanth::apptest
