// Tests of the probe-view windows: shared helpers.
#include "WindowTestSupport.h"

#include "app/CommandIds.h"
#include "views/Register.h"
#include "views/WindowSupport.h"
#include "wcl/ButtonControls.h"
#include "wcl/ExposeScheduler.h"
#include "wcl/ListControls.h"
#include "wcl/Menu.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QWindow>

#include <functional>
#include <stdexcept>
#include <utility>

namespace corvanth::views::wintest {

namespace {

struct Command {
    std::uint16_t id;
    const char* event;
    const char* caption;
};

const Command kCommands[] = {
    {app::cmd::NewProbe, "DRUMEVIEW", "&New probe\tCtrl+N"},
    {app::cmd::OpenHistory, "DUALHISTORY", "&Open history\tCtrl+H"},
    {app::cmd::PurgeHistory, "CLEARHISTORY", "Purge &history"},
    {app::cmd::CascadeViews, "CASCADE_VIEWS", "Cascade all &views"},
    {app::cmd::CloseTopView, "CLOSETOP", "&Close top view"},
    {app::cmd::CloseAllViews, "CLOSEALLVIEWS", "C&lose all views"},
    {app::cmd::FocusedView, "GOFOCUSED", "F&ocused view"},
    {app::cmd::FuzzyView, "GOFUZZY", "F&uzzy view"},
};

} // namespace

WindowFixture::WindowFixture() {
    registerWindowClasses();
    shell_ = new wcl::SHELLWINDOW();
    auto menu = std::make_unique<wcl::MENU>(shell_);
    for (const Command& c : kCommands) {
        menu->REGISTERITEM(c.id, {QString::fromLatin1(c.event), QString::fromLatin1(c.caption),
                                  QString(), QString()});
    }
    // The states a new main menu starts from.
    for (const auto id : {app::cmd::OpenHistory, app::cmd::FuzzyView, app::cmd::FocusedView,
                          app::cmd::CloseAllViews, app::cmd::CloseTopView, app::cmd::PurgeHistory})
        menu->DISABLEITEM(id);
    shell_->setMENU(std::move(menu));
    shell_->SHOW();
    app::state().shell = shell_;

    wcl::UiHook hook;
    hook.messageBox = [this](const wcl::MessageBoxRequest& r) {
        boxes.append(r);
        return boxAnswer;
    };
    previousHook_ = wcl::setUiHook(hook);
    setProgramEnd([this] { ++programEnds; });
    settle();
}

WindowFixture::~WindowFixture() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<wcl::Window*>(w); window && window != shell_)
            window->DESTROY();
    }
    if (shell_) {
        for (wcl::Window* child : shell_->CHILDREN())
            child->DESTROY();
        shell_->DESTROY();
    }
    settle();
    delete shell_.data();
    app::state().shell = nullptr;
    setProgramEnd({});
    wcl::setUiHook(previousHook_);
}

bool WindowFixture::itemEnabled(int commandId) const {
    return shell_->menu()->ITEMENABLED(commandId);
}

void settle() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        wcl::ExposeScheduler::flush();
    }
}

QList<wcl::Window*> openWindows(const QString& className) {
    // Walks the owner tree from the shell: each owner lists its windows in creation order.
    QList<wcl::Window*> result;
    std::function<void(wcl::Window*)> walk = [&](wcl::Window* w) {
        for (wcl::Window* owned : w->ownedWindows()) {
            if (owned->className() == className)
                result.append(owned);
            walk(owned);
        }
    };
    if (auto* shell = app::state().shell)
        walk(shell);
    return result;
}

namespace {
// The window on screen that holds `widget`, and the point `at` of the widget in it.
std::pair<QWindow*, QPoint> onScreen(QWidget& widget, QPoint at) {
    QWidget* top = widget.window();
    QWindow* handle = top->windowHandle();
    if (!handle || !widget.isVisible())
        throw std::runtime_error("not on screen: " + widget.objectName().toStdString());
    return {handle, widget.mapTo(top, at.isNull() ? widget.rect().center() : at)};
}
} // namespace

void mouseClickAt(QWidget& widget, QPoint at) {
    const auto [window, point] = onScreen(widget, at);
    QTest::mousePress(window, Qt::LeftButton, {}, point);
    QTest::mouseRelease(window, Qt::LeftButton, {}, point);
}

void mouseRestOn(QWidget& widget) {
    const auto [window, point] = onScreen(widget, {});
    QTest::mouseMove(window, point);
}

bool click(wcl::Window& window, const QString& label) {
    auto* button = window.control<wcl::PUSHBUTTON>(label);
    if (!button)
        throw std::runtime_error("no push button " + label.toStdString());
    if (!button->isEnabled())
        return false;
    mouseClickAt(*button);
    return true;
}

void pick(wcl::Window& window, const QString& listLabel, int itemNo) {
    auto* list = window.control<wcl::LISTBOX>(listLabel);
    QListWidgetItem* item = list->item(itemNo - 1);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

void doubleClick(wcl::Window& window, const QString& listLabel, int itemNo) {
    auto* list = window.control<wcl::LISTBOX>(listLabel);
    QListWidgetItem* item = list->item(itemNo - 1);
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void pickInCombo(wcl::Window& window, const QString& comboLabel, const QString& text) {
    auto* box = window.control<wcl::COMBOBOX>(comboLabel);
    const int index = box->findText(text);
    if (index < 0)
        throw std::runtime_error("no entry " + text.toStdString());
    box->setCurrentIndex(index);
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
    return window.findControl(label)->TEXTVALUE();
}

bool enabled(wcl::Window& window, const QString& label) {
    return window.findControl(label)->ENABLED();
}

} // namespace corvanth::views::wintest
