// Web mode window tests: shared helpers.
#include "WebWindowSupport.h"

#include "AppTestSupport.h"
#include "app/App.h"

#include "app/Menus.h"
#include "app/ProgramState.h"
#include "app/Shell.h"
#include "app/WindowSupport.h"
#include "browsercontrol/WebBrowser.h"
#include "program/Subsystems.h"
#include "table/Table.h"
#include "wcl/ButtonControls.h"
#include "wcl/ExposeScheduler.h"
#include "wcl/ListControls.h"
#include "wcl/Menu.h"
#include "wcl/TextControls.h"
#include "webmode/BrowserWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include <filesystem>
#include <stdexcept>

namespace corvanth::webtest {

void registerEverything() {
    program::registerEverySubsystem();
}

// Builds the knowledge base on disk, opens it, moves the working folder there and only then shows
// a shell. The hooks go in before the shell exists, so a box or modal window raised during its
// start already reaches the test.
ShellFixture::ShellFixture(support::FixtureKb& kb) {
    registerEverything();
    kb.write();
    {
        QFile state(QString::fromStdString(kb.path("BROWSER.STG")));
        if (!state.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write BROWSER.STG");
        // The search address is on the loopback host, so a search started by a test stays on this
        // machine.
        state.write("[Browser/HTML]\nSearchAddress=http://127.0.0.1:9/search?q=\n");
    }
    kb.open();
    previousFolder_ = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(kb.folder()));

    wcl::UiHook hook;
    // Each request is recorded before it is answered, so boxes also holds those the answer
    // callback deals with. With no callback the first offered button is returned, or BoxOk when
    // the request lists none.
    hook.messageBox = [this](const wcl::MessageBoxRequest& r) {
        boxes.append(r);
        if (answer)
            return answer(r);
        return r.buttons.isEmpty() ? int(wcl::BoxOk) : r.buttons.first();
    };
    hook.modal = [this](wcl::Window& w) {
        // The callback is moved out and the member cleared before the call, so one onModal serves
        // one modal window. The callback may therefore set a new onModal for the next window
        // without it being wiped afterwards.
        auto act = std::move(onModal);
        onModal = {};
        if (act)
            act(w);
    };
    hook.print = [this](QPrinter& printer, QWidget*) {
        // An empty printTo returns false and leaves the printer untouched; otherwise the output
        // goes to a PDF file at that path.
        if (printTo.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printTo);
        return true;
    };
    // The hook's lambdas capture this fixture, so the previous hook is kept here and put back by
    // the destructor.
    previousHook_ = wcl::setUiHook(hook);
    app::setProgramEnd([] {});

    shell_ = new app::VELK_SHELLWINDOW(nullptr);
    shell_->setCONFIRMCLOSE(false);
    app::state().shell = shell_;
    shell_->setMENU(std::make_unique<app::MAINMENU>(shell_));
    app::applyHistoryRule(*shell_->menu());
    shell_->resize(1000, 800);
    shell_->SHOW();
    settle();
}

// Takes down the other top-level windows first, then the shell's children, then the shell, and
// only then restores the global state the constructor changed. The hook stays in place until the
// windows are gone, so a box raised while closing is still answered here.
ShellFixture::~ShellFixture() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<wcl::Window*>(w); window && window != shell_)
            window->DESTROY();
    }
    if (shell_) {
        for (wcl::Window* child : shell_->CHILDREN())
            child->DESTROY();
        shell_->DESTROY();
    }
    // Lets pending events run before the shell object is deleted. Should the shell be gone by
    // then, the pointer is null and delete does nothing.
    settle();
    delete shell_.data();
    app::state().shell = nullptr;
    app::setProgramEnd({});
    wcl::setUiHook(previousHook_);
    QDir::setCurrent(previousFolder_);
    support::FixtureKb::resetState();
}

bool ShellFixture::itemEnabled(int commandId) const {
    return shell_->menu()->ITEMENABLED(commandId);
}

// Searches the ownership tree from the shell down, depth first, so an owner comes before the
// windows it owns. The class name must match exactly, and without a shell the list is empty.
QList<wcl::Window*> openWindows(const QString& className) {
    QList<wcl::Window*> result;
    // A std::function is used because the lambda has to call itself by name.
    std::function<void(wcl::Window*)> walk = [&](wcl::Window* w) {
        for (wcl::Window* owned : w->ownedWindows()) {
            if (owned->className() == className && !result.contains(owned))
                result.append(owned);
            walk(owned);
        }
    };
    if (auto* shell = app::state().shell)
        walk(shell);
    return result;
}

bool waitForPage(webmode::BROWSER& browser, const QString& address, const QString& title) {
    // The wait runs the event loop, in which the window may be destroyed. The QPointer then turns
    // null and the condition stays false until the timeout, instead of touching a dead object.
    QPointer<webmode::BROWSER> w(&browser);
    return QTest::qWaitFor(
        [&] {
            // Address, caption and stopped animation must all hold at once. For the title Home the
            // caption must be "Context - Home". The address is compared as text, so pass it in the
            // encoded form that writePage and pageOf return.
            return w && w->html() && w->html()->LOCATIONURL() == address &&
                   w->CAPTION() == QStringLiteral("Context - ") + title &&
                   !w->animation()->PLAYING();
        },
        kLoadTimeoutMs);
}

namespace {
QWidget& toolButton(wcl::Window& window, int commandId) {
    wcl::TOOLBAR* bar = window.menu()->TOOLBAROBJ();
    const QList<QAction*> actions = bar->actions(commandId);
    if (actions.isEmpty())
        throw std::runtime_error("no tool-bar button for command " + std::to_string(commandId));
    return *bar->widget()->widgetForAction(actions.first());
}
} // namespace

bool toolEnabled(wcl::Window& window, int commandId) {
    return toolButton(window, commandId).isEnabled();
}

// Returns false without clicking when the button is disabled. True means only that the click was
// sent, not that the command had an effect.
bool clickTool(wcl::Window& window, int commandId) {
    QWidget& button = toolButton(window, commandId);
    if (!button.isEnabled())
        return false;
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    return true;
}

void typeAddress(webmode::BROWSER& browser, const QString& address, Qt::Key enter) {
    // A click on the box where it shows gives the box the focus; the keys then go to the
    // window that has it, as a person's keys do.
    QLineEdit* edit = browser.addressBox()->lineEdit();
    support::mouseClickAt(*edit);
    QWidget* focused = QApplication::focusWidget();
    // Focus may be reported on the combo box or on its inner line edit, so either is accepted.
    if (focused != browser.addressBox() && focused != edit)
        throw std::runtime_error("a click on the address box gives it no focus");
    // Select all and delete empty the box first, so the typed address replaces the old one.
    support::pressKey(Qt::Key_A, Qt::ControlModifier);
    support::pressKey(Qt::Key_Delete);
    support::typeKeys(address);
    // Qt's Key_Enter is the keypad key and carries the keypad modifier; Key_Return is sent without
    // one.
    support::pressKey(enter, enter == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
}

QStringList dropDown(webmode::BROWSER& browser) {
    QStringList entries;
    for (int i = 0; i < browser.addressBox()->count(); ++i)
        entries.append(browser.addressBox()->itemText(i));
    return entries;
}

QStringList listEntries(wcl::Window& window, const QString& listLabel) {
    auto* list = window.control<wcl::LISTBOX>(listLabel);
    QStringList entries;
    // List box entries count from 1, unlike the combo box in dropDown, which counts from 0.
    for (int i = 1; i <= list->ITEMCOUNT(); ++i)
        entries.append(list->GETITEM(i));
    return entries;
}

// Unlike typeAddress, this does not clear the field first, so text already there is not removed by
// this helper.
void typeInto(wcl::Window& window, const QString& editLabel, const QString& text) {
    // A click on the field gives it the focus; the keys go to the window that has it.
    auto* edit = window.control<wcl::SINGLELINEEDIT>(editLabel);
    support::mouseClickAt(*edit);
    if (QApplication::focusWidget() != edit)
        throw std::runtime_error("a click on " + editLabel.toStdString() + " gives it no focus");
    support::typeKeys(text);
}

// Gives one string per record, fields joined by "|". A table that cannot be opened yields the
// single row "cannot open", which shows up in a comparison as a plain mismatch.
std::vector<std::string> rowsOf(const std::string& path) {
    std::vector<std::string> rows;
    auto t = table::Table::open(path);
    if (!t)
        return {"cannot open"};
    for (std::uint32_t n = 1; n <= t->recordCount(); ++n) {
        t->goTo(n);
        std::string row;
        for (std::size_t f = 1; f <= t->fields().size(); ++f) {
            std::string value = t->readText(static_cast<int>(f));
            // Drops trailing blanks only: "AB  " has its last non-blank at 1, so substr(0, 2)
            // gives "AB". An all-blank value becomes empty but keeps its place, so A, blank, C
            // gives "A||C".
            const auto end = value.find_last_not_of(' ');
            value = end == std::string::npos ? std::string() : value.substr(0, end + 1);
            row += (f > 1 ? "|" : "") + value;
        }
        rows.push_back(row);
    }
    return rows;
}

// Title and body go into the page as they are, so markup in them takes effect and special
// characters must be escaped by the caller. An existing file of that name is overwritten.
QString writePage(const std::string& folder, const QString& name, const QByteArray& title,
                  const QByteArray& body) {
    const std::filesystem::path path = std::filesystem::path(folder) / name.toStdString();
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + path.string());
    file.write("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
               "</title></head><body>" + body + "</body></html>");
    return QUrl::fromLocalFile(QString::fromStdString(path.string())).toString(QUrl::FullyEncoded);
}

} // namespace corvanth::webtest

namespace corvanth::webtest {

QString pageOf(const views::wintest::SampleCopy& kb, const char* name) {
    return QUrl::fromLocalFile(QString::fromStdString(kb.folder + "/pages/" + name))
        .toString(QUrl::FullyEncoded);
}

// Starts the whole program on the sample copy and runs walk once its shell is up. The result is
// the code that startAndThen returns.
int SampleRoad::run(const std::function<void(app::VELK_SHELLWINDOW&)>& walk) {
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(kb.folder));
    registerEverything();
    apptest::BoxRecorder boxes(wcl::BoxOk);
    // Starts from the hook in force after the recorder is built and replaces only its modal part,
    // so message boxes are handled as before.
    wcl::UiHook hook = wcl::uiHook();
    hook.modal = [this](wcl::Window& w) {
        // The class name is logged even when no onModal is set, so modalShown lists each modal
        // window in order of appearance.
        modalShown << w.className();
        auto act = std::move(onModal);
        onModal = {};
        if (act)
            act(w);
    };
    const wcl::UiHook previous = wcl::setUiHook(hook);
    app::APP program(kb.folder);
    const int rc = apptest::startAndThen(program, [&](app::VELK_SHELLWINDOW& shell) {
        // Ends any HELLO window and lets events settle, so walk begins without it on screen.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<wcl::Window*>(w);
                window && window->className() == QLatin1String("HELLO"))
                window->ENDWINDOW();
        }
        settle();
        walk(shell);
    });
    wcl::setUiHook(previous);
    QDir::setCurrent(previousFolder);
    return rc;
}

} // namespace corvanth::webtest
