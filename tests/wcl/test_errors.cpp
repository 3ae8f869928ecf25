// Tests of the window class library: the default error handler: retry, ignore, abort with the
// abort actions, the error log, and the box a person sees.
#include "TestSupport.h"
#include "TestWindows.h"

#include "wcl/ErrorHandler.h"
#include "wcl/UiHook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace corvanth::wcl;

namespace {
// Runs the default error handler inside a temporary folder, where the tests look for the error
// log. The handler, the current folder and the abort actions outlive a single test, so TearDown
// puts back the first two and empties the third.
class DefaultHandler : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        saved = QDir::currentPath();
        QDir::setCurrent(folder.path());
        // setErrorHandler returns the handler it replaces, which is kept for TearDown.
        previous = setErrorHandler({}); // the default handler
    }
    void TearDown() override {
        setErrorHandler(previous);
        // Leaves the folder before the QTemporaryDir member is destroyed and deletes it; Windows
        // does not remove a folder that is a process's current one.
        QDir::setCurrent(saved);
        clearAbortActions();
    }
    // A log that does not exist reads as an empty string, so a test that expects an entry fails on
    // its own check.
    QString log() const {
        QFile f(folder.filePath(kErrorLogName));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir folder;
    QString saved;
    ErrorHandlerFunction previous;
};
} // namespace

TEST_F(DefaultHandler, RetryRunsTheFailingOperationAgainAndIgnoreGoesOn) {
    struct Case {
        int answer;
        int failures;
        int expectedRuns;
        int expectedBoxes;
    };
    // Retry with 2 failures: runs 1 and 2 each show a box, run 3 succeeds, giving 3 runs and 2
    // boxes. Ignore stops after the first run and box. With no failure there is 1 run and no box.
    const Case cases[] = {{BoxRetry, 2, 3, 2}, {BoxIgnore, 2, 1, 1}, {BoxRetry, 0, 1, 0}};
    for (const Case& c : cases) {
        wcltest::ScriptedUi ui;
        ui.boxAnswer = c.answer;
        auto* form = new wcltest::TESTFORM(nullptr);
        form->failuresLeft = c.failures;
        form->SEND("FAILING");
        EXPECT_EQ(form->log.calls.count("FAILING"), c.expectedRuns);
        ASSERT_EQ(ui.boxes.size(), c.expectedBoxes);
        for (const auto& box : ui.boxes) {
            EXPECT_EQ(box.title, "ERROR");
            EXPECT_TRUE(box.text.startsWith("The table QUIST.DBT could not be written."));
            EXPECT_TRUE(box.text.contains("TESTFORM:FAILING"));
            EXPECT_EQ(box.buttons, (QVector<int>{BoxAbort, BoxRetry, BoxIgnore}));
        }
        delete form;
    }
    // One log entry per box over all cases: 2 + 1 + 0 = 3.
    EXPECT_EQ(log().count("The table QUIST.DBT could not be written."), 3);
}

TEST_F(DefaultHandler, WarningsAreTitledWarningAndOfferNoRetry) {
    wcltest::ScriptedUi ui;
    ui.boxAnswer = BoxIgnore;
    reportWarning("The control \"Shell.Explorer\" is not registered.");
    ASSERT_EQ(ui.boxes.size(), 1);
    EXPECT_EQ(ui.boxes[0].title, "WARNING");
    EXPECT_EQ(ui.boxes[0].buttons, (QVector<int>{BoxAbort, BoxIgnore}));
    EXPECT_TRUE(log().contains("WARNING"));
}

TEST_F(DefaultHandler, CallStackShowsAtMostFiveInnermostEntries) {
    ErrorReport report;
    report.description = "deep";
    // The innermost entry stands first, so the limit of five keeps A:1 to E:5 and cuts the
    // outermost, F:6.
    report.callStack = {"A:1", "B:2", "C:3", "D:4", "E:5", "F:6"};
    const QString text = reportText(report);
    EXPECT_TRUE(text.contains("E:5"));
    EXPECT_FALSE(text.contains("F:6"));
}

TEST_F(DefaultHandler, AbortRunsTheAbortActionsLogsAndEndsTheProgram) {
    // EXPECT_EXIT runs its block in a child process, whose variables are lost to this one. The
    // marker file and the log are what remains to show that the abort action ran. If SEND returned
    // after the abort, the block would reach its end without the expected exit code and the test
    // would fail.
    const QString marker = folder.filePath("tables-closed");
    EXPECT_EXIT(
        {
            wcltest::ScriptedUi ui;
            ui.boxAnswer = BoxAbort;
            addAbortAction([marker] {
                // The file is closed, and so flushed, when the action returns, before the process
                // ends.
                QFile f(marker);
                f.open(QIODevice::WriteOnly);
                f.write("closed");
            });
            auto* form = new wcltest::TESTFORM(nullptr);
            form->failuresLeft = 5;
            form->SEND("FAILING");
            std::fprintf(stderr, "went on after abort\n");
        },
        ::testing::ExitedWithCode(kAbortExitCode), "");
    EXPECT_TRUE(QFile::exists(marker));
    EXPECT_TRUE(log().contains("TESTFORM:FAILING"));
}

// The box itself, shown for real: an error has the stop icon, a warning the warning icon, each
// under its title; a click on "&Ignore" answers it.
TEST_F(DefaultHandler, TheBoxShowsTheStopIconForAnErrorAndTheWarningIconForAWarning) {
    struct Case {
        ErrorReport::Severity severity;
        const char* title;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {{ErrorReport::Severity::Error, "ERROR", QMessageBox::Critical},
                          {ErrorReport::Severity::Warning, "WARNING", QMessageBox::Warning}};
    // With the hook emptied, a real QMessageBox appears instead of a scripted answer.
    const UiHook previousHook = setUiHook({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        // Queued before reportError, which blocks until the box is answered; the timer fires in
        // the box's own event loop. The locals captured by reference are still alive then.
        QTimer::singleShot(0, [&] {
            QPointer<QMessageBox> box =
                qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            // Whatever happens below, the box does not stay open.
            QTimer::singleShot(5000, box, [box] { box->done(0); });
            // Copied now, because the box is no longer at hand once reportError has returned.
            title = box->windowTitle();
            icon = box->icon();
            QAbstractButton* ignore = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                buttons << button->text();
                if (button->text() == "&Ignore")
                    ignore = button;
            }
            ASSERT_TRUE(ignore);
            // The click is sent to the box's window, so the button's centre is converted to the
            // box's coordinates. Qt then finds the button under that point as it does for a
            // person's click.
            const QPoint at = ignore->mapTo(box, ignore->rect().center());
            QTest::mousePress(box->windowHandle(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(box->windowHandle(), Qt::LeftButton, {}, at);
        });
        ErrorReport report;
        report.severity = c.severity;
        report.description = "The table QUIST.DBT could not be written.";
        EXPECT_EQ(reportError(report), ErrorAnswer::Ignore);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(icon, c.icon);
        // The error has no Retry here either: the report goes straight to reportError, whereas
        // FAILING, run through SEND, offers all three buttons.
        EXPECT_EQ(buttons, (QStringList{"&Abort", "&Ignore"}));
    }
    setUiHook(previousHook);
}
