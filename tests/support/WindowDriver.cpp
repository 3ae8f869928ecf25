// Test support: the window driver.
#include "WindowDriver.h"

#include "app/Menus.h"
#include "app/ProgramState.h"
#include "app/WindowSupport.h"

#include "wcl/ButtonControls.h"
#include "wcl/ExposeScheduler.h"
#include "wcl/ListControls.h"
#include "wcl/Menu.h"
#include "wcl/ShellWindow.h"
#include "wcl/WindowClasses.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

#include <QWindow>

#include <stdexcept>
#include <utility>

namespace corvanth::support {

// Drives wcl windows from tests with Qt mouse and key events and collects what the windows ask in
// return. Most pointer helpers turn a widget into its top-level QWindow and a point through
// onScreen, so Qt picks the receiver; list picks go straight to the list's viewport. UiRecorder
// and RecordedErrors install a handler when made and put the previous one back when destroyed, so
// nested ones must end in reverse order. WindowFixture ties this together with a shell in
// app::state(), and its end runs closeEveryWindow, which finishes with settle.
void settle() {
    // Each step can queue work for another, such as a deletion that posts events, so the round
    // repeats; the fixed count keeps windows that post without end from hanging a test.
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        // processEvents can pass over objects given to deleteLater outside an event loop; naming
        // the event type sends those deletions, for every receiver.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        wcl::ExposeScheduler::flush();
    }
}

QList<wcl::Window*> openWindows(const QString& className) {
    // Walks the owner trees from the windows without an owner: each owner lists its windows in
    // creation order.
    QList<wcl::Window*> result;
    // A closed window is left out of the result, but the walk still goes on to the windows it
    // owns.
    std::function<void(wcl::Window*)> walk = [&](wcl::Window* w) {
        if (!w->isClosed() && w->className() == className)
            result.append(w);
        for (wcl::Window* owned : w->ownedWindows())
            walk(owned);
    };
    // allWidgets also reaches windows inside the shell's frames, which are not top-level. It
    // promises no order, so trees with different roots may come in either order.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* window = qobject_cast<wcl::Window*>(widget); window && !window->OWNER())
            walk(window);
    }
    return result;
}

void closeEveryWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<wcl::Window*>(w);
        // Shells wait for the second loop, so that they are still there while the other windows
        // close.
        if (window && !window->isClosed() && !qobject_cast<wcl::SHELLWINDOW*>(window))
            window->DESTROY();
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* shell = qobject_cast<wcl::SHELLWINDOW*>(w); shell && !shell->isClosed()) {
            // Windows framed inside the shell are not top-level widgets, so the loop above did not
            // meet them.
            for (wcl::Window* child : shell->CHILDREN())
                child->DESTROY();
            shell->DESTROY();
        }
    }
    settle();
}

namespace {
// The window on screen that holds `widget`, and the point `at` of the widget in it.
std::pair<QWindow*, QPoint> onScreen(QWidget& widget, QPoint at) {
    QWidget* top = widget.window();
    QWindow* handle = top->windowHandle();
    // A top-level widget has no window handle until its native window is made, and events need
    // that handle.
    if (!handle || !widget.isVisible())
        throw std::runtime_error("not on screen: " + widget.objectName().toStdString());
    // A null point means the centre: for a widget of 80 by 20 that is (39, 9). Since QPoint(0, 0)
    // is null too, the top left corner cannot be asked for.
    return {handle, widget.mapTo(top, at.isNull() ? widget.rect().center() : at)};
}
} // namespace

void mouseClickAt(QWidget& widget, QPoint at) {
    const auto [window, point] = onScreen(widget, at);
    QTest::mousePress(window, Qt::LeftButton, {}, point);
    QTest::mouseRelease(window, Qt::LeftButton, {}, point);
}

void mouseDoubleClickAt(QWidget& widget, QPoint at) {
    const auto [window, point] = onScreen(widget, at);
    QTest::mouseDClick(window, Qt::LeftButton, {}, point);
}

void clickCloseBox(wcl::Window& child) {
    auto* frame = qobject_cast<QMdiSubWindow*>(child.frame());
    if (!frame)
        throw std::runtime_error("not a child window of the shell");
    // The title bar as the frame lays it out.
    QStyleOptionTitleBar bar;
    bar.initFrom(frame);
    bar.rect = QRect(0, 0, frame->width(),
                     frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame));
    bar.titleBarFlags = frame->windowFlags();
    bar.titleBarState = int(frame->windowState());
    bar.subControls = QStyle::SC_All;
    bar.text = frame->windowTitle();
    // The style works out the box from the option filled above, so the point follows the style in
    // use and the frame's own flags and width.
    const QRect box = frame->style()->subControlRect(QStyle::CC_TitleBar, &bar,
                                                     QStyle::SC_TitleBarCloseButton, frame);
    if (!box.isValid())
        throw std::runtime_error("the frame has no close box");
    // The frame takes a press on a title-bar button that the pointer came onto.
    const auto [window, point] = onScreen(*frame, box.center());
    // Two moves make sure the position changes, even if the pointer already rests on the box from
    // an earlier click.
    QTest::mouseMove(window, point - QPoint(1, 1));
    QTest::mouseMove(window, point);
    mouseClickAt(*frame, box.center());
}

namespace {
QWindow* focusedWindow() {
    QWindow* window = QGuiApplication::focusWindow();
    // Without a focus widget a key would have no proper receiver, so this throws instead of
    // letting the key vanish.
    if (!window || !QApplication::focusWidget())
        throw std::runtime_error("no window has the focus");
    return window;
}
} // namespace

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(focusedWindow(), key, modifiers);
}

void typeKeys(const QString& text) {
    for (const QChar c : text) {
        // A tab (0x09) or an accented letter (0xe9) throws; the characters before it have been
        // typed by then.
        if (c.unicode() > 0x7e || c.unicode() < 0x20)
            throw std::runtime_error("typeKeys types printable ASCII only");
        // The focus is looked up again for each character, because a key may open a window or move
        // the focus.
        QTest::keyClick(focusedWindow(), c.toLatin1());
    }
}

void mouseRestOn(QWidget& widget) {
    const auto [window, point] = onScreen(widget, {});
    QTest::mouseMove(window, point);
}

void clickAtCentre(wcl::Window& window, const QString& label) {
    mouseClickAt(*window.control<wcl::Control>(label)->asWidget());
    // Handles what the click posted before the caller looks; unlike settle, it makes no separate
    // pass for deferred deletes or repaints.
    QCoreApplication::processEvents();
}

bool click(wcl::Window& window, const QString& label) {
    auto* button = window.control<wcl::PUSHBUTTON>(label);
    // True only tells that the click was sent: a control lying on top of the button would still
    // take it.
    if (!button->isEnabled())
        return false;
    clickAtCentre(window, label);
    return true;
}

void pick(wcl::Window& window, const QString& listLabel, int itemNo) {
    auto* list = window.control<wcl::LISTBOX>(listLabel);
    // Positions count from 1 and model rows from 0, so itemNo 3 is row 2.
    const QModelIndex item = list->model()->index(itemNo - 1, 0);
    // visualRect is measured in the viewport, so an entry scrolled out of view must be brought in
    // before its rectangle is used.
    list->scrollTo(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
}

void doubleClick(wcl::Window& window, const QString& listLabel, int itemNo) {
    auto* list = window.control<wcl::LISTBOX>(listLabel);
    const QModelIndex item = list->model()->index(itemNo - 1, 0);
    list->scrollTo(item);
    const QPoint at = list->visualRect(item).center();
    // The plain click comes first, as in a real double click, so the entry is selected before the
    // double-click event arrives.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void pickInCombo(wcl::Window& window, const QString& comboLabel, const QString& text) {
    auto* box = window.control<wcl::COMBOBOX>(comboLabel);
    const int index = box->findText(text);
    if (index < 0)
        throw std::runtime_error("no entry " + text.toStdString());
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user. It is
    // emitted after the index is set, so handlers read the new entry, and also when the same entry
    // is picked again.
    emit box->activated(index);
}

QStringList comboEntries(wcl::Window& window, const QString& comboLabel) {
    auto* box = window.control<wcl::COMBOBOX>(comboLabel);
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries.append(box->itemText(i));
    return entries;
}

QString text(wcl::Window& window, const QString& label) {
    return window.control<wcl::Control>(label)->TEXTVALUE();
}

bool enabled(wcl::Window& window, const QString& label) {
    return window.control<wcl::Control>(label)->ENABLED();
}

UiRecorder::UiRecorder() {
    wcl::UiHook hook;
    hook.messageBox = [this](const wcl::MessageBoxRequest& r) {
        // Stored before the callbacks run, so onBox and answer can already find this request as
        // the last one in boxes.
        boxes.append(r);
        if (onBox)
            onBox(r);
        return answer ? answer(r) : boxAnswer;
    };
    hook.saveAs = [this](const wcl::SaveAsRequest& r) {
        saveAs.append(r);
        return saveAsAnswer;
    };
    hook.modal = [this](wcl::Window& w) {
        if (modal)
            modal(w);
        else if (previous_.modal)
            previous_.modal(w);
    };
    previous_ = wcl::setUiHook(hook);
}

UiRecorder::~UiRecorder() {
    wcl::setUiHook(previous_);
}

RecordedErrors::RecordedErrors(wcl::ErrorAnswer a) : answer(a) {
    previous_ = wcl::setErrorHandler([this](const wcl::ErrorReport& r) {
        reports.append(r);
        // The member is read at each report, so a test can change the answer between two errors.
        return answer;
    });
}

RecordedErrors::~RecordedErrors() {
    wcl::setErrorHandler(previous_);
}

QStringList RecordedErrors::descriptions() const {
    QStringList result;
    for (const auto& r : reports)
        result.append(r.description);
    return result;
}

wcl::DialogTemplate emptyTemplate(const char* name, int width, int height) {
    wcl::DialogTemplate t;
    t.name = QString::fromLatin1(name);
    t.size = QSize(width, height);
    return t;
}

WCL_METHOD_TABLE(STANDIN, DATADIALOG, )

STANDIN::STANDIN(wcl::Window* owner) : DATADIALOG(owner) {
    INIT(emptyTemplate("StandIn", 60, 30));
}

StandIns::StandIns(const QStringList& names, const std::function<void(STANDIN&)>& onOpen)
    : names_(names) {
    for (const QString& name : names) {
        // The factory holds this object's address and its own copy of onOpen, so the names must be
        // removed before the object goes, as the destructor does.
        wcl::WindowClasses::add(
            name, wcl::WindowKind::Modeless, [this, name, onOpen](wcl::Window* owner) {
                wcl::SHELLWINDOW* shell = app::shellWindow();
                opened.push_back({name, owner, shell ? shell->POINTERKIND() : -1});
                auto* w = new STANDIN(owner);
                if (onOpen)
                    onOpen(*w);
                return w;
            });
    }
}

StandIns::~StandIns() {
    for (const QString& name : names_)
        wcl::WindowClasses::remove(name);
}

WindowFixture::WindowFixture(const std::function<void()>& registerClasses) {
    if (registerClasses)
        registerClasses();
    shell_ = new wcl::SHELLWINDOW();
    shell_->setMENU(std::make_unique<app::MAINMENU>(shell_));
    shell_->SHOW();
    app::state().shell = shell_;
    app::setProgramEnd([this] { ++programEnds; });
    // The recorder member exists before this constructor's body runs, so a box raised during these
    // steps is answered.
    settle();
}

WindowFixture::~WindowFixture() {
    // Closing comes while the shell is still in app::state() and the recorder still answers, since
    // members are destroyed only after this body.
    closeEveryWindow();
    // The QPointer is null if closing has already deleted the shell, and deleting null does
    // nothing.
    delete shell_.data();
    app::state().shell = nullptr;
    // The program-end callback holds this fixture's address, so it must not outlive it.
    app::setProgramEnd({});
}

bool WindowFixture::itemEnabled(int commandId) const {
    return shell_->menu()->ITEMENABLED(commandId);
}

} // namespace corvanth::support
