// Tests of the Help menu's windows on the shell: the fixed-text windows (modal but one, no title
// bar, Enter ends them), the two rich-text help windows over the knowledge base's help elements,
// and the dataset-update window with its way into web mode.
#include "AppTestSupport.h"

#include "app/CommandIds.h"
#include "app/ElUpdate.h"
#include "app/Menus.h"
#include "app/ProgramState.h"
#include "app/Register.h"
#include "app/Shell.h"
#include "support/FixtureKb.h"

#include "wcl/ButtonControls.h"
#include "wcl/Menu.h"
#include "wcl/OtherControls.h"
#include "wcl/TextControls.h"
#include "wcl/UiHook.h"
#include "wcl/WindowClasses.h"
#include "wcl/WindowKinds.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTextCursor>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

namespace corvanth::apptest {
namespace {

using app::state;
using support::FixtureKb;

const QString kResume = QStringLiteral("Press this button or tap the Enter key to resume.");

// A shell with the main menu on a fixture knowledge base; the windows it leaves go with it.
class HelpOnShell : public ::testing::Test {
protected:
    void SetUp() override {
        kb.element(199).citation("{\\rtf1\\ansi Orientation: \\b metaphors\\b0  and modes.\\par}");
        kb.setting(10, updatesAt);
        kb.setting(14, " 1 December 2026  ");
        kb.open();
        app::registerWindowClasses();
        shellWindow = showShellWithMainMenu();
    }
    void TearDown() override {
        wcl::setUiHook({});
        closeShellAndWindows(shellWindow);
        wcl::WindowClasses::remove(QStringLiteral("BROWSER"));
    }
    // The menu item as the user picks it.
    void pick(std::uint16_t id) {
        shellWindow->menu()->COMMAND(id);
        QCoreApplication::processEvents();
    }

    FixtureKb kb;
    QPointer<app::VELK_SHELLWINDOW> shellWindow;
    std::string updatesAt = "   updates.example.com/corvanth   "; // SettingsList item 10
};

// The texts a fixed-text window shows, in template order.
QStringList shownTexts(wcl::Window& window) {
    QStringList texts;
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty())
            texts << label->text();
    return texts;
}

// Enter as the user gives it: to the focused control of the window, once it is the active one.
void pressEnter(wcl::Window& window) {
    QApplication::setActiveWindow(window.frame());
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(focus->window(), window.frame());
    QTest::keyClick(focus, Qt::Key_Return);
    QCoreApplication::processEvents();
}

TEST_F(HelpOnShell, FixedTextWindowsShowHeadingAndTextWithoutTitleBarAndEndOnEnter) {
    struct Case {
        std::uint16_t id;
        const char* className;
        const char* heading;
        const char* button;
    } cases[] = {
        {app::cmd::StartupHelp, "STARTUPHELP", "Introducing Corvanth\u00ae", "CANCELBUTTON"},
        {app::cmd::SourcesHelp, "SOURCES", "Sources/Intellectual Honesty", "PUSHBUTTON1"},
        {app::cmd::HistoryHelp, "HISTORYHELP", "File / Open history Help", "PUSHBUTTON1"},
        {app::cmd::TransferHelp, "TRANSFEROUT", "Transfer Out Functions", "CANCELBUTTON"},
        {app::cmd::ClipboardHelp, "TOCLIPBOARD", "Clipboard Usage", "PUSHBUTTON1"},
        {app::cmd::PrintingHelp, "TOPRINT", "Printing Corvanth's content", "PUSHBUTTON1"},
        {app::cmd::FileHelp, "TOFILE", "Saving to File", "PUSHBUTTON1"},
        {app::cmd::ExtensiveUse, "EXTENSIVE", "Extensive use of Corvanth\u00ae", "CANCELBUTTON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        int shown = 0;
        bool endedByEnter = false;
        wcl::setUiHook({.modal = [&](wcl::Window& window) {
            ++shown;
            EXPECT_EQ(window.className(), QString::fromLatin1(c.className));
            EXPECT_EQ(window.HYPERLABELOBJ().NAME, QString::fromLatin1(c.className));
            EXPECT_TRUE(window.CAPTION().isEmpty());
            const Qt::WindowFlags flags = window.frame()->windowHandle()->flags();
            EXPECT_FALSE(flags.testFlag(Qt::WindowTitleHint)) << "no title bar";
            EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint)) << "no frame";
            EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
            // Modal: the rest of the program, the File commands among them, waits for it.
            EXPECT_EQ(QApplication::activeModalWidget(), window.frame());

            auto* heading = window.control<QLabel>(QStringLiteral("HEADING"));
            ASSERT_NE(heading, nullptr);
            EXPECT_EQ(heading->text(), QString::fromUtf8(c.heading));
            EXPECT_TRUE(heading->font().underline());
            const QStringList texts = shownTexts(window);
            EXPECT_GE(texts.size(), 4) << "the heading, lines of text and the resume sentence";
            EXPECT_EQ(texts.last(), kResume);
            auto* button = window.control<wcl::PUSHBUTTON>(QString::fromLatin1(c.button));
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->text().isEmpty());
            for (QWidget* w : window.findChildren<QWidget*>())
                EXPECT_TRUE(w->toolTip().isEmpty()) << "no control has a tool tip";

            QPointer<wcl::Window> self(&window);
            pressEnter(window);
            endedByEnter = !self || window.isClosed();
        }});
        pick(c.id);
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(endedByEnter);
        EXPECT_EQ(openWindows(QString::fromLatin1(c.className)), 0);
    }
}

TEST_F(HelpOnShell, IntensiveIsModelessAndEachCommandOpensOneMore) {
    for (int n = 0; n < 3; ++n)
        pick(app::cmd::IntensiveUse);
    EXPECT_EQ(openWindows(QStringLiteral("INTENSIVE")), 3);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The rest of the program stays usable: the about box opens beside them.
    pick(app::cmd::About);
    EXPECT_EQ(openWindows(QStringLiteral("_HELPABOUT")), 1);

    QList<wcl::Window*> intensive;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<wcl::Window*>(w);
            window && !window->isClosed() && window->className() == QLatin1String("INTENSIVE"))
            intensive << window;
    ASSERT_EQ(intensive.size(), 3);
    // Without a title bar none could be moved off another: each further one opens down and
    // right of the one before, wholly on the screen.
    std::sort(intensive.begin(), intensive.end(), [](wcl::Window* a, wcl::Window* b) {
        return a->frame()->pos().x() + a->frame()->pos().y() <
               b->frame()->pos().x() + b->frame()->pos().y();
    });
    for (qsizetype i = 0; i < intensive.size(); ++i) {
        const QWidget* frame = intensive[i]->frame();
        EXPECT_TRUE(frame->screen()->availableGeometry().contains(frame->frameGeometry())) << i;
        if (i > 0) {
            const QPoint before = intensive[i - 1]->frame()->pos();
            EXPECT_GT(frame->pos().x(), before.x()) << i;
            EXPECT_GT(frame->pos().y(), before.y()) << i;
        }
    }
    QApplication::setActiveWindow(intensive.first()->frame());
    pressEnter(*intensive.first());
    EXPECT_EQ(openWindows(QStringLiteral("INTENSIVE")), 2);
}

TEST_F(HelpOnShell, RichTextHelpShowsItsElementReadOnlyAndAMissingOneEmpty) {
    pick(app::cmd::MetaphorsHelp);
    pick(app::cmd::MetaphorsHelp);
    pick(app::cmd::CommandCenter);
    EXPECT_EQ(openWindows(QStringLiteral("MM_HELP")), 2) << "modeless: one more per command";
    EXPECT_EQ(openWindows(QStringLiteral("COMMANDCENT")), 1);

    struct Case {
        const char* className;
        const char* caption;
        const char* richEdit;
        const char* text;
    } cases[] = {
        {"MM_HELP", "Metaphors / modes help", "RTFMETMODEHELP",
         "Orientation: metaphors and modes."},
        {"COMMANDCENT", "Command center help", "RTFCOMMANDCENTHELP", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        wcl::Window* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* candidate = dynamic_cast<wcl::Window*>(w);
                candidate && !candidate->isClosed() &&
                candidate->className() == QLatin1String(c.className))
                window = candidate;
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->CAPTION(), QString::fromLatin1(c.caption));
        // A title bar with its caption and none of the three boxes.
        const Qt::WindowFlags flags = window->frame()->windowHandle()->flags();
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        for (const Qt::WindowType box :
             {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
              Qt::WindowMaximizeButtonHint})
            EXPECT_FALSE(flags.testFlag(box)) << box;
        auto* rich = window->control<wcl::RICHEDIT>(QString::fromLatin1(c.richEdit));
        ASSERT_NE(rich, nullptr);
        EXPECT_EQ(rich->toPlainText().trimmed(), QString::fromLatin1(c.text));
        // Typing into the help text changes nothing.
        rich->setFocus();
        QTest::keyClicks(rich, QStringLiteral("typed"));
        QTest::keyClick(rich, Qt::Key_Delete);
        EXPECT_EQ(rich->toPlainText().trimmed(), QString::fromLatin1(c.text));
    }
}

TEST_F(HelpOnShell, ElementsUpdateShowsTheSettingsAndOkWithoutDownloadChangesNothing) {
    bool checked = false;
    wcl::setUiHook({.modal = [&](wcl::Window& window) {
        checked = true;
        EXPECT_EQ(window.CAPTION(), QStringLiteral("Corvanth\u00ae  Elements Update"));
        EXPECT_EQ(support::text(window, QStringLiteral("HTTPUPDATETEXT")),
                  QStringLiteral("updates.example.com/corvanth"));
        EXPECT_EQ(window.control<wcl::SINGLELINEEDIT>(QStringLiteral("LASTUPDATE"))->text(),
                  QStringLiteral("1 December 2026"));
        auto* picture = window.findControl(QStringLiteral("FIXEDBITMAP1"));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->asWidget()->geometry(),
                  window.findControl(QStringLiteral("FRAMEONLY"))->asWidget()->geometry());
        EXPECT_FALSE(window.control<wcl::CHECKBOX>(QStringLiteral("CHECKBOX1"))->CHECKED());
        // The click ends the dialog, and the window may be gone once it returns.
        QPointer<wcl::Window> self(&window);
        clickAtCentre(window, QStringLiteral("PUSHBUTTON1"));
        EXPECT_TRUE(!self || self->isClosed());
    }});
    pick(app::cmd::ElementsUpdate);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(state().urlToOpen.empty());
    EXPECT_FALSE(shellWindow->menu()->hasItem(app::cmd::Back)) << "still the main menu";
}

// The update window on a knowledge base that says where its updates are published at length.
class UpdateWindowWithALongAddress : public HelpOnShell {
protected:
    UpdateWindowWithALongAddress() {
        // Nearly as long as an item may be (160 characters), blanks included.
        updatesAt = "  Updates are published on the web at "
                    "http://updates.example.com/corvanth/knowledge-bases/sample/current/index.html"
                    " about the first of each month.   ";
    }
};

// The part of a box's text that does not show in it: empty when the whole text shows.
QString hiddenText(QWidget& box) {
    if (auto* lines = qobject_cast<QPlainTextEdit*>(&box)) {
        const QString text = lines->toPlainText();
        QTextCursor cursor(lines->document());
        for (int at = 0; at <= text.size(); ++at) {
            cursor.setPosition(at);
            if (!lines->viewport()->rect().contains(lines->cursorRect(cursor)))
                return text.mid(std::max(0, at - 1));
        }
        return {};
    }
    auto* line = qobject_cast<QLineEdit*>(&box);
    if (!line)
        return QStringLiteral("(no text box)");
    QString text = line->text();
    const int room = line->contentsRect().width() - 4; // the line's inner margins
    for (qsizetype shown = text.size(); shown > 0; --shown)
        if (line->fontMetrics().horizontalAdvance(text.left(shown)) <= room)
            return text.mid(shown);
    return text;
}

TEST_F(UpdateWindowWithALongAddress, ShowsTheAddressWholeAndTheFocusStartsOnOk) {
    bool shown = false;
    wcl::setUiHook({.modal = [&](wcl::Window& window) {
        shown = true;
        QApplication::setActiveWindow(window.frame());
        support::settle();
        QWidget* where = window.findControl(QStringLiteral("HTTPUPDATETEXT"))->asWidget();
        QWidget* last = window.findControl(QStringLiteral("LASTUPDATE"))->asWidget();
        QWidget* ok = window.findControl(QStringLiteral("PUSHBUTTON1"))->asWidget();

        // The whole address shows, trimmed, and nothing lies over anything else.
        EXPECT_EQ(support::text(window, QStringLiteral("HTTPUPDATETEXT")),
                  QString::fromStdString(updatesAt).trimmed());
        EXPECT_EQ(hiddenText(*where), QString());
        QList<QWidget*> visible;
        for (wcl::Control* control : window.controls())
            if (control->asWidget()->isVisible())
                visible << control->asWidget();
        for (qsizetype i = 0; i < visible.size(); ++i) {
            EXPECT_TRUE(window.surface()->rect().contains(visible[i]->geometry()))
                << visible[i]->objectName().toStdString() << " lies inside the window";
            for (qsizetype j = i + 1; j < visible.size(); ++j)
                EXPECT_FALSE(visible[i]->geometry().intersects(visible[j]->geometry()))
                    << i << " over " << j;
        }

        // The focus starts on the default button; a click on the address leaves it there, and
        // Tab goes round the window without stopping in either read-only box.
        EXPECT_EQ(QApplication::focusWidget(), ok);
        support::mouseClickAt(*where);
        EXPECT_EQ(QApplication::focusWidget(), ok);
        QList<QWidget*> tabbed;
        for (int n = 0; n < 4; ++n) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            tabbed << QApplication::focusWidget();
        }
        EXPECT_TRUE(tabbed.contains(window.findControl(QStringLiteral("CHECKBOX1"))->asWidget()));
        EXPECT_FALSE(tabbed.contains(where));
        EXPECT_FALSE(tabbed.contains(last));

        // Enter, given to the focused window, ends it without going to the update page.
        QPointer<wcl::Window> self(&window);
        while (QApplication::focusWidget() != ok && tabbed.size() < 8) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            tabbed << QApplication::focusWidget();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(!self || self->isClosed());
    }});
    pick(app::cmd::ElementsUpdate);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(state().urlToOpen.empty());
    EXPECT_EQ(openWindows(QStringLiteral("EL_UPDATE")), 0);
}

TEST_F(HelpOnShell, DownloadNowOpensTheUpdatePageInWebModeBesideTheOpenWorkspaces) {
    // A stand-in browser window records the address it was opened on.
    std::string opened;
    int browsers = 0;
    wcl::WindowClasses::add(QStringLiteral("BROWSER"), wcl::WindowKind::MdiChild,
                            [&](wcl::Window* owner) -> wcl::Window* {
                                opened = state().urlToOpen;
                                ++browsers;
                                auto* w = new wcl::DATAWINDOW(owner);
                                w->INIT(emptyTemplate("Browser", 100, 60));
                                return w;
                            });
    // A workspace stands open.
    auto* workspace = new wcl::DATAWINDOW(shellWindow);
    workspace->INIT(emptyTemplate("Workspace", 100, 60));
    workspace->SHOW();
    QPointer<wcl::Window> workspaceAlive(workspace);

    wcl::setUiHook({.modal = [&](wcl::Window& window) {
        clickAtCentre(window, QStringLiteral("CHECKBOX1"));
        EXPECT_TRUE(window.control<wcl::CHECKBOX>(QStringLiteral("CHECKBOX1"))->CHECKED());
        clickAtCentre(window, QStringLiteral("PUSHBUTTON1"));
    }});
    pick(app::cmd::ElementsUpdate);
    QCoreApplication::processEvents();

    EXPECT_EQ(opened, app::kUpdatePageAddress);
    EXPECT_EQ(state().urlToOpen, app::kUpdatePageAddress);
    EXPECT_TRUE(shellWindow->menu()->hasItem(app::cmd::Back)) << "the browser menu";
    ASSERT_TRUE(workspaceAlive);
    EXPECT_FALSE(workspace->isClosed());
    EXPECT_EQ(browsers, 1);
}

} // namespace
} // namespace corvanth::apptest
