// Every registered window class, created on the fixture knowledge base with the shell as owner,
// shown, checked as a person meets it and closed: no error may be reported on the way, every
// visible, enabled button and edit control must be what lies under its own centre, and every
// control with a tool tip in its template must show it; the accessibility tree must name the
// window and every control that takes the focus, give radio buttons and sliders their roles and
// let one object alone report the focus (CORVANTH_ACCESSIBLE_NAMES=1 prints the names it gives).
// The check itself is shown to fail on a template that lacks a label its class asks for, and on a
// control covered by a later one.
#include "support/AccessibleTree.h"
#include "support/FixtureKb.h"
#include "support/KeyboardChecks.h"
#include "support/WindowChecks.h"
#include "support/WindowDriver.h"

#include "app/Menus.h"
#include "app/ProgramState.h"
#include "app/Shell.h"
#include "app/names/ViewWindows.h"
#include "views/ViewPageWindow.h"
#include "views/WorkspaceWindow.h"
#include "wcl/OtherControls.h"
#include "wcl/WindowClasses.h"

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QMainWindow>
#include <QPointer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <utility>

namespace {

using namespace corvanth;

// A small knowledge base every window finds something in: three terms with both views, members
// with citations, sources, So What texts, metaphors, Relata and What Else terms, links and
// histories, and the first term selected for a workspace.
struct SmallKb : support::FixtureKb {
    SmallKb() {
        term("alpha", 1, 10, 11).term("beta (qualifier)", 2, 20, 21).term("gamma", 3, 30, 31);
        morvel(10, {1, 2, 3, 4}).morvel(11, {5, 6, 7, 8}).morvel(20, {1}).morvel(21, {2});
        morvel(30, {9}).morvel(31, {10});
        for (int e = 1; e <= 10; ++e) {
            element(e)
                .citation("Citation " + std::to_string(e))
                .source(100 + e)
                .soWhat("So what " + std::to_string(e))
                .metaphors({1, 2})
                .relata({2, 3})
                .whatElse({2, 3});
            source(100 + e, "Source " + std::to_string(e));
        }
        metaphor("Lion", 1).metaphor("River", 2);
        link("Supplied page | http://127.0.0.1:9/supplied.html", 1);
        userLink("My page | http://127.0.0.1:9/mine.html");
        webHistory("Visited page | http://127.0.0.1:9/visited.html", "31/12/2026");
        probeHistory("alpha | 31/12/2026");
        open();
        auto& selection = app::state().probeSelection;
        selection.term = "alpha";
        selection.focusedKey = 10;
        selection.fuzzyKey = 11;
    }
};

// The shell as start-up leaves it, closed with every other window when it goes.
class Shell {
public:
    Shell() : shell_(new app::VELK_SHELLWINDOW(nullptr)) {
        app::state().shell = shell_;
        shell_->setMENU(std::make_unique<app::MAINMENU>(shell_));
        shell_->setCONFIRMCLOSE(false);
        shell_->SHOW();
        support::settle();
    }
    ~Shell() {
        support::closeEveryWindow();
        app::state().shell = nullptr;
    }
    app::VELK_SHELLWINDOW* get() const { return shell_; }

private:
    QPointer<app::VELK_SHELLWINDOW> shell_;
};

struct Outcome {
    QStringList problems;
    QStringList errors;   // reports of severity Error
    QStringList warnings; // a warning (a missing state file, say) is no failure of the window
    bool checked = false;
};

// Runs in the knowledge base's folder, as the program does, and goes back after.
class InFolder {
public:
    explicit InFolder(const std::string& folder) : saved_(QDir::currentPath()) {
        QDir::setCurrent(QString::fromStdString(folder));
    }
    ~InFolder() { QDir::setCurrent(saved_); }

private:
    QString saved_;
};

// A class a view page opens: the page and the button a person presses for it.
struct PageOpener {
    app::Family family;
    const char* button;
};

std::optional<PageOpener> pageOpener(const QString& className) {
    using views::PageFamily;
    const std::pair<wcl::WindowClassName PageFamily::*, const char*> buttons[] = {
        {&PageFamily::soWhatWindow, "SOWHATBUTTON"},
        {&PageFamily::transferWindow, "TRANSFERBUTTON"},
        {&PageFamily::whatElseWindow, "WHATELSEBUTTON"},
        {&PageFamily::relataWindow, "RELATABUTTON"},
        {&PageFamily::metaphorWindow, "METAPHORBUTTON"},
        {&PageFamily::skipToWindow, "SKIPTOBUTTON"},
        {&PageFamily::contextWindow, "BROWSERBUTTON"},
    };
    for (const views::PageFamily* page : {&views::kFocusedPage, &views::kFuzzyPage}) {
        for (const auto& [window, button] : buttons) {
            if ((page->*window).toString() == className)
                return PageOpener{page->family, button};
        }
    }
    return std::nullopt;
}

// Opens a probe workspace and presses the page's button; problems if it cannot be pressed.
void openFromPage(const PageOpener& opener, wcl::Window* shell, QStringList& problems) {
    auto* workspace = dynamic_cast<views::PROBEYIELDALT*>(
        wcl::WindowClasses::open(windows::PROBEYIELDALT, shell));
    support::settle();
    if (!workspace) {
        problems.append(QStringLiteral("no workspace opened"));
        return;
    }
    const bool focused = opener.family == app::Family::Focused;
    views::ViewPageWindow* page = focused ? workspace->focusedPage() : workspace->fuzzyPage();
    workspace->tabs()->SELECTTAB(focused ? windows::ALTTABCONTROL1_PAGE1
                                         : windows::ALTTABCONTROL1_PAGE2);
    support::settle();
    const QString button = QString::fromLatin1(opener.button);
    if (button == QLatin1String("METAPHORBUTTON")) {
        // The button waits for a pick in the metaphor box.
        const QString box = QString::fromLatin1(focused ? views::kFocusedPage.metaphorBox
                                                        : views::kFuzzyPage.metaphorBox);
        const QStringList entries = support::comboEntries(*page, box);
        if (!entries.isEmpty())
            support::pickInCombo(*page, box, entries.first());
    }
    if (!support::click(*page, button))
        problems.append(button + QStringLiteral(" is disabled on the fixture"));
    support::settle();
}

// Opens a window of the class as a person does (from the shell, or with its page's button),
// checks it once shown (a modal one in the hook, while it is up), closes it and gathers what
// went wrong.
Outcome openCheckAndClose(const QString& className) {
    SmallKb kb;
    InFolder inFolder(kb.folder());
    Shell shell;
    support::RecordedErrors errors;
    support::UiRecorder ui;
    // A person goes on where asked: Yes where offered, else the first button.
    ui.answer = [](const wcl::MessageBoxRequest& r) {
        if (r.buttons.contains(wcl::BoxYes))
            return int(wcl::BoxYes);
        return r.buttons.isEmpty() ? int(wcl::BoxOk) : r.buttons.first();
    };
    Outcome out;
    auto check = [&](wcl::Window& w) {
        support::settle();
        if (w.className() != className)
            out.problems.append(QStringLiteral("registered as %1, the window is a %2")
                                    .arg(className, w.className()));
        out.problems += support::checkShownWindow(w);
        out.problems += support::checkAccessibleTree(w);
        out.problems += support::checkTabOrder(w);
        if (qEnvironmentVariableIsSet("CORVANTH_ACCESSIBLE_NAMES"))
            std::cout << className.toStdString() << ": "
                      << support::accessibleNames(w).join(QStringLiteral(" | ")).toStdString()
                      << std::endl;
        out.checked = true;
    };
    ui.modal = [&](wcl::Window& w) {
        if (!out.checked && w.className() == className)
            check(w);
        w.ENDWINDOW();
    };
    QPointer<wcl::Window> w;
    if (const auto opener = pageOpener(className)) {
        openFromPage(*opener, shell.get(), out.problems);
        w = support::newestOpen<wcl::Window>(className);
    } else {
        w = wcl::WindowClasses::open(className, shell.get());
    }
    if (wcl::WindowClasses::kind(className) != wcl::WindowKind::Modal && w && !w->isClosed()) {
        check(*w);
        w->ENDWINDOW();
    }
    support::settle();
    for (const wcl::ErrorReport& report : errors.reports)
        (report.severity == wcl::ErrorReport::Severity::Error ? out.errors : out.warnings)
            .append(report.description);
    return out;
}

QString joined(const QStringList& lines) {
    return lines.isEmpty() ? QString() : QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

class EveryWindow : public testing::TestWithParam<QString> {};

TEST_P(EveryWindow, OpensShowsItsControlsAndClosesWithoutAnError) {
    const Outcome out = openCheckAndClose(GetParam());
    EXPECT_TRUE(out.checked) << "the window was never shown";
    EXPECT_TRUE(out.errors.isEmpty()) << "reported:" << joined(out.errors).toStdString();
    EXPECT_TRUE(out.problems.isEmpty()) << joined(out.problems).toStdString();
}

std::string testName(const testing::TestParamInfo<QString>& info) {
    std::string name = info.param.toStdString();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Registered, EveryWindow,
                         testing::ValuesIn(wcl::WindowClasses::names().toVector()), testName);

// ---- The check itself: a template edited as it loads.
class EditedTemplate {
public:
    EditedTemplate(const QString& templateName,
                   const std::function<void(wcl::DialogTemplate&)>& edit) {
        previous_ = wcl::setTemplateEdit([templateName, edit](wcl::DialogTemplate& t) {
            if (t.name == templateName)
                edit(t);
        });
    }
    ~EditedTemplate() { wcl::setTemplateEdit(previous_); }

private:
    wcl::TemplateEdit previous_;
};

void removeControl(wcl::DialogTemplate& t, const QString& label) {
    t.controls.erase(std::remove_if(t.controls.begin(), t.controls.end(),
                                    [&](const wcl::ControlSpec& c) { return c.label == label; }),
                     t.controls.end());
}

TEST(EveryWindowCheck, FailsWhenATemplateLacksALabelItsClassAsksFor) {
    struct Case {
        wcl::WindowClassName className;
        const char* templateName;
        const char* label;
    };
    const Case cases[] = {
        {windows::SKIPTOFOC, "SkipToFoc", "LISTBOX1"},
        {windows::DRUMEVIEW, "DrumeView", "LISTBOX1"},
        {windows::PROBEYIELDALT, "AltTabControl1_Page2", "COMBOBOXFUZZY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(openCheckAndClose(c.className).errors.isEmpty()) << "sound as shipped";
        EditedTemplate edited(QString::fromLatin1(c.templateName), [&](wcl::DialogTemplate& t) {
            removeControl(t, QString::fromLatin1(c.label));
        });
        const Outcome out = openCheckAndClose(c.className);
        ASSERT_FALSE(out.errors.isEmpty());
        EXPECT_TRUE(out.errors.join('\n').contains(QString::fromLatin1(c.label)))
            << joined(out.errors).toStdString();
    }
}

TEST(EveryWindowCheck, FailsWhenAControlDeclaredLaterCoversAButtonOrAnEdit) {
    // A fixed text laid over the launch window's Cancel button, and one over the skip-to
    // window's Cancel button.
    struct Case {
        wcl::WindowClassName className;
        const char* templateName;
        const char* covered;
        const char* tip; // the covered control's tool tip, if it has one
    };
    const Case cases[] = {
        {windows::DRUMEVIEW, "DrumeView", "PUSHBUTTON2", "Return to the main menu of options"},
        {windows::SKIPTOFUZZ, "SkipToFuzz", "PUSHBUTTON1", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.covered);
        EditedTemplate edited(QString::fromLatin1(c.templateName), [&](wcl::DialogTemplate& t) {
            for (const wcl::ControlSpec& spec : t.controls) {
                if (spec.label != QLatin1String(c.covered))
                    continue;
                wcl::ControlSpec cover = spec;
                cover.id = 999;
                cover.kind = QStringLiteral("FIXEDTEXT");
                cover.label = QStringLiteral("COVER");
                cover.text = QStringLiteral("on top");
                cover.keys.clear();
                cover.styles.clear();
                t.controls.append(cover);
                break;
            }
        });
        const Outcome out = openCheckAndClose(c.className);
        EXPECT_TRUE(out.errors.isEmpty()) << joined(out.errors).toStdString();
        EXPECT_TRUE(
            out.problems.contains(QStringLiteral("%1 %2 is covered by COVER")
                                      .arg(c.className.toString(), QString::fromLatin1(c.covered))))
            << joined(out.problems).toStdString();
        if (c.tip) {
            // Resting on the covered button shows the cover's (empty) tip, not the button's.
            EXPECT_TRUE(out.problems.contains(
                QStringLiteral("%1 %2 shows the tool tip \"\", its template gives \"%3\"")
                    .arg(c.className.toString(), QString::fromLatin1(c.covered),
                         QString::fromUtf8(c.tip))))
                << joined(out.problems).toStdString();
        }
    }
}

} // namespace

namespace {

// The shell as start-up leaves it: a frame named by its caption, its menu bar, tool bar and
// status bar named, each tool-bar button by its tool tip.
TEST(EveryWindowShell, IsAFrameWithItsBarsNamedAndItsButtonsByTheirTips) {
    SmallKb kb;
    InFolder inFolder(kb.folder());
    Shell shell;
    app::VELK_SHELLWINDOW& w = *shell.get();
    w.setSTATUSBARON(true);
    support::settle();
    if (qEnvironmentVariableIsSet("CORVANTH_ACCESSIBLE_NAMES"))
        std::cout << "shell: "
                  << support::accessibleNames(w).join(QStringLiteral(" | ")).toStdString()
                  << std::endl;
    EXPECT_EQ(support::checkAccessibleTree(w), QStringList());
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(&w);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name), w.CAPTION());
    int buttons = 0;
    for (QToolBar* bar : w.mainWindow()->findChildren<QToolBar*>()) {
        for (QAction* action : bar->actions()) {
            QWidget* button = bar->widgetForAction(action);
            if (!button || action->isSeparator())
                continue;
            ++buttons;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
            ASSERT_TRUE(iface);
            EXPECT_EQ(iface->text(QAccessible::Name), action->toolTip());
        }
    }
    EXPECT_GT(buttons, 0);
}

} // namespace
