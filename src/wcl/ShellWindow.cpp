// Window class library: the MDI frame, its status bar and the command routing.
#include "ShellWindow.h"

#include "Accessibility.h"
#include "Menu.h"
#include "WindowClasses.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>

namespace corvanth::wcl {

WCL_METHOD_TABLE(SHELLWINDOW, Window)

namespace {
QPointer<SHELLWINDOW>& currentShell() {
    static QPointer<SHELLWINDOW> shell;
    return shell;
}

// The style's own, with its standard icons made once: every child window's frame asks for the
// same title-bar and menu icons, which the style would read from its picture files each time.
class StandardIconsOnce : public QProxyStyle {
public:
    explicit StandardIconsOnce(QStyle* base) : QProxyStyle(base) {}
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (option)
            return QProxyStyle::standardIcon(icon, option, widget);
        const auto key = std::pair(icon, widget ? widget->layoutDirection()
                                                : QGuiApplication::layoutDirection());
        auto made = made_.find(key);
        if (made == made_.end())
            made = made_.emplace(key, QProxyStyle::standardIcon(icon, nullptr, widget)).first;
        return made->second;
    }

private:
    mutable std::map<std::pair<StandardPixmap, Qt::LayoutDirection>, QIcon> made_;
};

void makeStandardIconsOnce() {
    if (!dynamic_cast<StandardIconsOnce*>(QApplication::style()))
        QApplication::setStyle(
            new StandardIconsOnce(QStyleFactory::create(QApplication::style()->name())));
}
} // namespace

STATUSBAR::STATUSBAR(QStatusBar* bar)
    : bar_(bar), text_(new QLabel(bar)), clock_(new QLabel(bar)), clockTimer_(new QTimer(bar)),
      clearTimer_(new QTimer(bar)) {
    bar_->addWidget(text_, 1);
    bar_->addPermanentWidget(clock_);
    clock_->hide();
    clearTimer_->setSingleShot(true);
    QObject::connect(clearTimer_, &QTimer::timeout, text_, [this] { text_->clear(); });
    QObject::connect(clockTimer_, &QTimer::timeout, clock_,
                     [this] { clock_->setText(CLOCKTEXT()); });
}

void STATUSBAR::SETTEXT(const QString& text) {
    text_->setText(text);
    if (timeout_ > 0)
        clearTimer_->start(timeout_);
}

QString STATUSBAR::TEXT() const {
    return text_->text();
}

void STATUSBAR::SETHINT(const QString& text) {
    hint_ = text;
    hintControl_ = nullptr;
    if (text.isEmpty())
        bar_->clearMessage();
    else
        bar_->showMessage(text);
}

void STATUSBAR::showControlHint(QWidget* control, const QString& text) {
    SETHINT(text);
    hintControl_ = control;
}

void STATUSBAR::windowClosing(QWidget* window) {
    if (hintControl_ && (hintControl_ == window || window->isAncestorOf(hintControl_)))
        SETHINT(QString());
}

void STATUSBAR::CLOCK(bool on) {
    clock_->setVisible(on);
    if (on) {
        clock_->setText(CLOCKTEXT());
        clockTimer_->start(1000);
    } else {
        clockTimer_->stop();
    }
}

QString STATUSBAR::CLOCKTEXT() const {
    return QLocale().toString(QTime::currentTime(), QLocale::ShortFormat);
}

SHELLWINDOW::SHELLWINDOW(Window* owner) : Window(owner) {
    makeStandardIconsOnce();
    main_ = new QMainWindow(surface());
    // QMainWindow makes itself a top-level window; here it is the shell's inside.
    main_->setWindowFlags(Qt::Widget);
    mdi_ = new QMdiArea(main_);
    main_->setCentralWidget(mdi_);
    auto* layout = new QVBoxLayout(surface());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(main_);
    status_ = std::make_unique<STATUSBAR>(main_->statusBar());
    main_->statusBar()->hide();
    nameWindowBars(*this, nullptr, nullptr, main_->statusBar());
    main_->installEventFilter(this);
    currentShell() = this;
    focusHints_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The description of the control that has the focus goes to the hint area.
        for (QWidget* w = now; w; w = w->parentWidget()) {
            const QVariant description = w->property("wclDescription");
            if (description.isValid()) {
                status_->showControlHint(w, description.toString());
                return;
            }
        }
    });
}

SHELLWINDOW::~SHELLWINDOW() {
    disconnect(focusHints_);
}

SHELLWINDOW* SHELLWINDOW::current() {
    SHELLWINDOW* shell = currentShell();
    return shell && !shell->isClosed() ? shell : nullptr;
}

void SHELLWINDOW::setSTATUSBARON(bool on) {
    main_->statusBar()->setVisible(on);
}

bool SHELLWINDOW::eventFilter(QObject* watched, QEvent* event) {
    // Status tips of menu items arrive here; they are the hint area's.
    if (watched == main_ && event->type() == QEvent::StatusTip) {
        status_->SETHINT(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return Window::eventFilter(watched, event);
}

void SHELLWINDOW::POINTER(int kind) {
    pointer_ = kind;
    if (kind == POINTER_BUSY)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

namespace {
// What the window manager's frame is taken to add around the client area (a title bar and a
// border) when the shell is placed before it has a frame.
constexpr QMargins kFrameAllowance(8, 32, 8, 8);
constexpr int kLargestSide = 100000;

QString placeGroup() {
    return QStringLiteral("ShellPlace");
}

// The kept place's keys: the client area's corner and size.
constexpr const char* kPlaceKeys[] = {"x", "y", "width", "height"};
} // namespace

QRect placeWhollyIn(const QRect& client, const QMargins& frame, const QRect& free) {
    const QRect inner = free.marginsRemoved(frame);
    const QSize size = client.size().boundedTo(inner.size()).expandedTo(QSize(1, 1));
    const int x = std::clamp(client.x(), inner.left(),
                             std::max(inner.left(), inner.right() + 1 - size.width()));
    const int y = std::clamp(client.y(), inner.top(),
                             std::max(inner.top(), inner.bottom() + 1 - size.height()));
    return QRect(QPoint(x, y), size);
}

QRect firstPlaceIn(const QMargins& frame, const QRect& free) {
    const QSize room = free.marginsRemoved(frame).size();
    const QSize size = (room * 4 / 5).expandedTo(QSize(800, 600)).boundedTo(room);
    QRect place(QPoint(), size);
    place.moveCenter(free.center());
    return placeWhollyIn(place, frame, free);
}

QString SHELLWINDOW::placeFile(const QString& programName) {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, programName, programName)
        .fileName();
}

void SHELLWINDOW::REMEMBERPLACE(const QString& programName) {
    const bool first = placeKeeper_.isEmpty();
    placeKeeper_ = programName;
    if (first)
        connect(this, &Window::windowClosed, this, [this] { keepPlace(); });
}

void SHELLWINDOW::keepPlace() const {
    if (placeKeeper_.isEmpty() || !placed_)
        return;
    const bool maximised = isMaximized();
    const QRect place = maximised ? normalGeometry() : geometry();
    QSettings settings(placeFile(placeKeeper_), QSettings::IniFormat);
    settings.beginGroup(placeGroup());
    const int values[] = {place.x(), place.y(), place.width(), place.height()};
    for (int i = 0; i < 4; ++i)
        settings.setValue(QLatin1String(kPlaceKeys[i]), values[i]);
    settings.setValue(QStringLiteral("maximised"), maximised);
    settings.endGroup();
    // A configuration folder that cannot be written costs the kept place, nothing else.
    settings.sync();
}

void SHELLWINDOW::placeOnFirstShow() {
    std::optional<QRect> kept;
    bool maximised = false;
    if (!placeKeeper_.isEmpty()) {
        QSettings settings(placeFile(placeKeeper_), QSettings::IniFormat);
        settings.beginGroup(placeGroup());
        int values[4] = {};
        bool whole = true;
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            values[i] = settings.value(QLatin1String(kPlaceKeys[i])).toInt(&ok);
            whole = whole && ok && std::abs(values[i]) <= kLargestSide;
        }
        if (whole && values[2] > 0 && values[3] > 0) {
            kept = QRect(values[0], values[1], values[2], values[3]);
            maximised = settings.value(QStringLiteral("maximised")).toBool();
        }
    }
    // A place that the caller gave before the first show is kept too, brought onto the screen.
    if (!kept && (testAttribute(Qt::WA_Resized) || testAttribute(Qt::WA_Moved)))
        kept = geometry();
    QScreen* where = kept ? QGuiApplication::screenAt(kept->center()) : nullptr;
    if (!where)
        where = screen();
    if (!where)
        return;
    const QRect free = where->availableGeometry();
    setGeometry(kept ? placeWhollyIn(*kept, kFrameAllowance, free)
                     : firstPlaceIn(kFrameAllowance, free));
    if (maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void SHELLWINDOW::showFrame() {
    // The first time the shell shows, it lies wholly on the screen's free area (a frame's
    // allowance kept): where it was when it last closed, or where the caller put it, else
    // centred at a size that suits the screen.
    if (!placed_ && !isVisible()) {
        placed_ = true;
        placeOnFirstShow();
    }
    Window::showFrame();
}

void SHELLWINDOW::ARRANGE(int how) {
    if (how != 1)
        return;
    // A cascade moves the children, each one title bar further down and right, from the bottom
    // of the z-order to the front one; each keeps its size (cut only to the area's size). A
    // child that would reach past the area starts the next run at the top left again.
    const QRect area = mdi_->viewport()->rect();
    const QList<QMdiSubWindow*> order = mdi_->subWindowList(QMdiArea::StackingOrder);
    const int step = std::max(
        16, mdi_->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, order.value(0)) + 4);
    QPoint place = area.topLeft();
    int run = 0;
    for (QMdiSubWindow* sub : order) {
        if (sub->isHidden())
            continue;
        if (sub->isMaximized() || sub->isMinimized())
            sub->showNormal();
        const QSize size = sub->size().boundedTo(area.size());
        if (place.x() + size.width() > area.right() + 1 ||
            place.y() + size.height() > area.bottom() + 1) {
            ++run;
            place = area.topLeft() + QPoint(run * step, 0);
            if (place.x() + size.width() > area.right() + 1) {
                run = 0;
                place = area.topLeft();
            }
        }
        sub->setGeometry(QRect(place, size));
        place += QPoint(step, step);
    }
}

Window* SHELLWINDOW::FRONTCHILD() const {
    QMdiSubWindow* sub = mdi_->currentSubWindow();
    if (!sub || sub->isHidden()) {
        const auto list = mdi_->subWindowList(QMdiArea::StackingOrder);
        sub = nullptr;
        for (auto it = list.rbegin(); it != list.rend() && !sub; ++it) {
            if (!(*it)->isHidden())
                sub = *it;
        }
    }
    auto* child = sub ? qobject_cast<Window*>(sub->widget()) : nullptr;
    return child && !child->isClosed() ? child : nullptr;
}

QList<Window*> SHELLWINDOW::CHILDREN() const {
    QList<Window*> children;
    const auto list = mdi_->subWindowList(QMdiArea::StackingOrder);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        auto* child = qobject_cast<Window*>((*it)->widget());
        if (child && !child->isClosed())
            children.append(child);
    }
    return children;
}

void SHELLWINDOW::addChildWindow(Window* child) {
    QMdiSubWindow* sub = mdi_->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(child->windowTitle());
    sub->setWindowIcon(child->windowIcon());
    sub->adjustSize();
    sub->show();
    mdi_->setActiveSubWindow(sub);
}

bool SHELLWINDOW::ROUTE(const QString& eventName) {
    if (Window* front = FRONTCHILD(); front && front->hasMethod(eventName)) {
        front->SEND(eventName);
        return true;
    }
    if (hasMethod(eventName)) {
        SEND(eventName);
        return true;
    }
    return WindowClasses::open(eventName, this) != nullptr;
}

void SHELLWINDOW::installMenu(MENU* menu) {
    menu->installKeys(this);
    if (QMenuBar* bar = menu->menuBar()) {
        main_->setMenuBar(bar);
        // Shown now rather than on the next turn of the event loop, so that a window placed on
        // the canvas right after a change of menu measures the canvas with the bar in place.
        bar->setVisible(true);
    }
    if (TOOLBAR* tools = menu->TOOLBAROBJ()) {
        main_->addToolBar(tools->widget());
        tools->widget()->setVisible(tools->isShown());
    }
    nameWindowBars(*this, menu->menuBar(),
                   menu->TOOLBAROBJ() ? menu->TOOLBAROBJ()->widget() : nullptr, main_->statusBar());
    menu->setWindow(this);
}

} // namespace corvanth::wcl
