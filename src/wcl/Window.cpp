// Window class library: the base of every window kind.
#include "Window.h"

#include "Accessibility.h"
#include "ControlKinds.h"
#include "ErrorHandler.h"
#include "ExposeScheduler.h"
#include "HelpWindow.h"
#include "Menu.h"
#include "Pictures.h"
#include "ShellWindow.h"
#include "UiHook.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <functional>

namespace corvanth::wcl {

QRect bottomUpRect(const QWidget* canvas, const QPoint& origin, const QSize& size) {
    const int height = canvas ? canvas->height() : 0;
    return QRect(QPoint(origin.x(), height - origin.y() - size.height()), size);
}

const MethodTable& Window::classMethods() {
    static const MethodTable table("WINDOW", nullptr, {});
    return table;
}

Window::Window(Window* owner) : QWidget(nullptr), owner_(owner) {
    installAccessibility();
    if (owner)
        owner->owned_.append(this);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    topArea_ = new QWidget(this);
    auto* topLayout = new QVBoxLayout(topArea_);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topArea_->hide();
    surface_ = new QWidget(this);
    surface_->installEventFilter(this);
    layout_->addWidget(topArea_);
    layout_->addWidget(surface_, 1);
    font_ = wcl::dialogFont(template_.fontFace, template_.fontPoints);
    setFont(font_);
    focusWatch_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            const bool had = old && isAncestorOf(old);
            const bool has = now && isAncestorOf(now);
            if (had != has && !closed_ && hasMethod(QStringLiteral("FOCUSCHANGE")))
                SEND(QStringLiteral("FOCUSCHANGE"), QVariantList{has});
        });
}

Window::~Window() {
    // The widget tree is torn down after this body; focus changes during it are not ours.
    disconnect(focusWatch_);
    closed_ = true;
    if (owner_)
        owner_->owned_.removeAll(this);
    // Owned windows that the widget tree deletes after this body must not reach back here.
    for (const auto& w : owned_) {
        if (w)
            w->owner_ = nullptr;
    }
    owned_.clear();
    qDeleteAll(std::exchange(controls_, {}));
}

QList<Window*> Window::ownedWindows() const {
    QList<Window*> result;
    for (const auto& w : owned_) {
        if (w && !w->closed_)
            result.append(w);
    }
    return result;
}

void Window::reportBuildProblem(const QString& problem) const {
    ErrorReport report;
    report.description = problem;
    report.canIgnore = true;
    reportError(report);
}

void Window::missingControl(const QString& label, bool otherKind,
                            const std::type_info& kind) const {
    int status = 0;
    char* demangled = abi::__cxa_demangle(kind.name(), nullptr, nullptr, &status);
    const QString kindName =
        QString::fromLatin1(status == 0 && demangled ? demangled : kind.name());
    std::free(demangled);
    ErrorReport report;
    report.description = otherKind ? QStringLiteral("Class %1, template %2: control %3 is not a %4")
                                         .arg(className(), template_.name, label, kindName)
                                   : QStringLiteral("Class %1, template %2: no control %3 (%4)")
                                         .arg(className(), template_.name, label, kindName);
    report.canRetry = false;
    report.canIgnore = true;
    reportError(report);
    throw CallAbandoned{};
}

void Window::runGuardedHook(const char* method, void (Window::*hook)()) {
    runGuarded(className() + QLatin1Char(':') + QLatin1String(method), [&] {
        (this->*hook)();
        return QVariant();
    });
}

void Window::INIT(const QString& templateNameOrPath) {
    DialogTemplate dialog;
    try {
        dialog = loadDialogTemplate(templateNameOrPath);
    } catch (const TemplateError& e) {
        reportBuildProblem(
            QStringLiteral("%1: %2").arg(className(), QString::fromStdString(e.what())));
        dialog.name = templateNameOrPath;
    }
    INIT(dialog);
}

void Window::INIT(const DialogTemplate& dialog) {
    runGuardedHook("PREINIT", &Window::PREINIT);
    template_ = dialog;
    font_ = wcl::dialogFont(dialog.fontFace, dialog.fontPoints);
    setFont(font_);
    if (label_.NAME.isEmpty())
        label_.NAME = className();
    if (!dialog.titleBar)
        titleBar_ = false;
    setCAPTION(dialog.caption);
    for (const ControlSpec& spec : dialog.controls) {
        Control* control = ControlKinds::create(spec, this, surface_);
        if (!control)
            continue;
        controls_.append(control);
        if (spec.kind == QLatin1String("PUSHBUTTON") && !hasMethod(spec.label)) {
            reportBuildProblem(QStringLiteral("Class %1, template %2: no method %3 for the push "
                                              "button of control id %4")
                                   .arg(className(), dialog.name, spec.label)
                                   .arg(spec.id));
        }
    }
    nameControls(*this);
    formSize_ = dialogUnitsToPixels(dialog.size, font_);
    resize(sizeHint());
    layout_->activate();
    runGuardedHook("POSTINIT", &Window::POSTINIT);
}

QSize Window::sizeHint() const {
    if (formSize_.isEmpty())
        return QWidget::sizeHint();
    QSize size = formSize_;
    if (!topArea_->isHidden())
        size.rheight() += topArea_->sizeHint().height();
    if (statusBar_ && !statusBar_->isHidden())
        size.rheight() += statusBar_->sizeHint().height();
    return size;
}

QFont Window::dialogFont() const {
    return font_;
}

QRect Window::toPixels(const QRect& dialogUnits) const {
    return dialogUnitsToPixels(dialogUnits, font_);
}

Control* Window::findControl(const QString& label) const {
    for (Control* c : controls_) {
        if (c->NAME() == label)
            return c;
    }
    return nullptr;
}

Control* Window::findControl(int id) const {
    for (Control* c : controls_) {
        if (c->ID() == id)
            return c;
    }
    return nullptr;
}

void Window::addControl(Control* control) {
    if (control && !controls_.contains(control))
        controls_.append(control);
}

void Window::DESTROYCONTROL(const QString& label) {
    Control* control = findControl(label);
    if (!control)
        return;
    controls_.removeAll(control);
    delete control;
}

bool Window::hasMethod(const QString& name) const {
    return methodTable().find(name) != nullptr;
}

QVariant Window::SEND(const QString& name, const Event& event) {
    const MethodTable::Entry* entry = methodTable().find(name);
    if (!entry)
        return {};
    Event e = event;
    e.name = name;
    return invokeMethod(*this, className(), *entry, e);
}

QVariant Window::SEND(const QString& name, const QVariantList& args) {
    Event e;
    e.args = args;
    return SEND(name, e);
}

QWidget* Window::frame() const {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub;
    return const_cast<Window*>(this);
}

void Window::showFrame() {
    if (isWindow() && !placed_) {
        placed_ = true;
        placeBesideOthersOfItsClass();
    }
    show();
    raise();
    activateWindow();
}

void Window::placeBesideOthersOfItsClass() {
    // Windows of their own of one class open at one place; a further one opens a title bar's
    // height down and right of the furthest of them, so that none hides another (without a
    // title bar it could not be moved off it), and back at the first when that would leave the
    // screen.
    QList<QWidget*> others;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* other = qobject_cast<Window*>(w);
        if (other && other != this && other->isVisible() && !other->closed_ &&
            other->className() == className())
            others.append(other);
    }
    if (others.isEmpty())
        return;
    const auto [first, furthest] =
        std::minmax_element(others.begin(), others.end(), [](const QWidget* a, const QWidget* b) {
            return a->pos().manhattanLength() < b->pos().manhattanLength();
        });
    const int step = std::max(16, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4);
    QPoint place = (*furthest)->pos() + QPoint(step, step);
    const QScreen* where = (*furthest)->screen();
    if (where && !where->availableGeometry().contains(QRect(place, frameGeometry().size())))
        place = (*first)->pos();
    move(place);
}

int Window::SHOW() {
    showFrame();
    return 0;
}

int Window::runModal() {
    int result = 0;
    connect(this, &Window::windowClosed, this, [&result](int r) { result = r; });
    QPointer<Window> self(this);
    setWindowModality(Qt::ApplicationModal);
    showFrame();
    if (uiHook().modal) {
        uiHook().modal(*this);
        if (self && !closed_) {
            result_ = 0;
            ENDWINDOW();
        }
        return result;
    }
    QEventLoop loop;
    modalLoop_ = &loop;
    if (!closed_)
        loop.exec();
    if (self)
        modalLoop_ = nullptr;
    return result;
}

void Window::ENDWINDOW() {
    if (!closed_)
        frame()->close();
}

void Window::DESTROY() {
    if (closed_)
        return;
    finishClose();
    if (frame() != this)
        frame()->close();
}

void Window::closeEvent(QCloseEvent* event) {
    if (closed_) {
        event->accept();
        return;
    }
    if (hasMethod(QStringLiteral("QUERYCLOSE"))) {
        const QVariant answer = SEND(QStringLiteral("QUERYCLOSE"));
        if (answer.isValid() && !answer.toBool()) {
            event->ignore();
            return;
        }
    }
    event->accept();
    finishClose();
}

void Window::finishClose() {
    closed_ = true;
    // The window of its own a person was working in hands the keyboard back to the one it came
    // from (the platform need not activate another window when one goes).
    const bool hadKeyboard = isWindow() && isActiveWindow();
    for (QTimer* timer : timers_)
        timer->stop();
    for (Window* w : ownedWindows()) {
        // The pages shown in this window's own tab controls are part of it and close with it.
        if (isAncestorOf(w)) {
            // Deleted with this window's widgets, not before: the event that closed this
            // window may still be under way in the page.
            w->deletedWithOwner_ = true;
            w->ENDWINDOW();
            w->owner_ = nullptr;
        } else if (ownedOutliveMe() || (w->handedOn_ && owner_)) {
            // Handed to this window's owner, staying where it is on the screen. A window that
            // a closing dialog hands on was that dialog's successor, not a part of the window
            // it passes to, so it stays open when that window closes too.
            const QRect place = w->geometry();
            const bool visible = w->isVisible();
            w->handedOn_ = true;
            w->owner_ = owner_;
            if (owner_)
                owner_->owned_.append(w);
            w->setParent(owner_, w->windowFlags());
            w->setGeometry(place);
            if (visible)
                w->show();
        } else {
            w->ENDWINDOW();
        }
    }
    owned_.clear();
    if (SHELLWINDOW* shell = SHELLWINDOW::current(); shell && shell != this)
        shell->STATUSBAROBJ()->windowClosing(this);
    runGuardedHook("AXIT", &Window::AXIT);
    handOverExpose();
    hide();
    if (hadKeyboard)
        handKeyboardBack();
    emit windowClosed(result_);
    if (modalLoop_)
        modalLoop_->quit();
    if (frame() == this && !deletedWithOwner_)
        deleteLater();
}

void Window::handKeyboardBack() {
    Window* to = owner_;
    while (to && (to->closed_ || !to->frame()->isVisible()))
        to = to->owner_;
    if (!to)
        to = SHELLWINDOW::current();
    // Its top-level window only: the front child of the shell stays in front (a window this one
    // opened before it closed may be it).
    if (to && to != this)
        to->window()->activateWindow();
}

void Window::handOverExpose() {
    Window* owner = owner_;
    if (!owner || owner->closed_)
        return;
    ExposeScheduler::request(owner);
    for (Control* c : owner->controls_) {
        auto* tabs = qobject_cast<QTabWidget*>(c->asWidget());
        if (tabs && tabs->isVisible()) {
            if (auto* page = qobject_cast<Window*>(tabs->currentWidget()))
                ExposeScheduler::request(page);
        }
    }
}

void Window::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool enter =
        (key == Qt::Key_Return && event->modifiers() == Qt::NoModifier) ||
        (key == Qt::Key_Enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier);
    if (enter && clickDefaultButton()) {
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && ownedOutliveMe() &&
        !closed_) {
        escapeDialog();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Window::escapeDialog() {
    // Esc in a dialog (the kinds whose owned windows outlive them) is its Cancel button; a
    // dialog without a close box and with one button gives that button; else it closes.
    QList<QPushButton*> buttons;
    for (Control* c : controls_) {
        auto* button = dynamic_cast<QPushButton*>(c->asWidget());
        if (!button || !button->isVisible())
            continue;
        if (c->NAME() == QLatin1String("CANCELBUTTON") ||
            button->text() == QLatin1String("&Cancel")) {
            if (button->isEnabled())
                button->click();
            return;
        }
        buttons.append(button);
    }
    if (!systemMenu_ && buttons.size() == 1) {
        if (buttons.first()->isEnabled())
            buttons.first()->click();
        return;
    }
    ENDWINDOW();
}

bool Window::clickDefaultButton() {
    // A combo box lets Enter pass on, but its Enter is the DISPATCH message it sent already.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        focus = focusWidget();
    for (QWidget* w = focus; w && w != this; w = w->parentWidget()) {
        if (qobject_cast<QComboBox*>(w))
            return false;
    }
    for (Control* c : controls_) {
        auto* button = dynamic_cast<QPushButton*>(c->asWidget());
        if (button && button->isDefault() && button->isVisible()) {
            // A disabled default button still takes the key: it goes to no other button.
            if (button->isEnabled())
                button->click();
            return true;
        }
    }
    return false;
}

bool Window::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        exposeArmed_ = true;
        break;
    case QEvent::Resize:
        exposeArmed_ = true;
        if (!closed_ && hasMethod(QStringLiteral("RESIZE"))) {
            const bool handled = QWidget::event(event);
            SEND(QStringLiteral("RESIZE"));
            return handled;
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool Window::eventFilter(QObject* watched, QEvent* event) {
    if (watched == surface_ && event->type() == QEvent::Paint && exposeArmed_ && !inExpose_ &&
        !closed_) {
        exposeArmed_ = false;
        ExposeScheduler::request(this);
    }
    return QWidget::eventFilter(watched, event);
}

void Window::REPAINT() {
    update();
    if (!inExpose_)
        ExposeScheduler::request(this);
}

void Window::TOTOP() {
    QWidget* f = frame();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(f)) {
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    }
    f->raise();
    f->activateWindow();
}

namespace {
// Changes the frame's flags, keeping the frame shown when it was.
void changeFrameFlags(QWidget* frame, const std::function<void(Qt::WindowFlags&)>& change) {
    const bool visible = frame->isVisible();
    Qt::WindowFlags flags = frame->windowFlags();
    change(flags);
    if (flags == frame->windowFlags())
        return;
    frame->setWindowFlags(flags);
    if (visible)
        frame->show();
}

void setFrameFlag(QWidget* frame, Qt::WindowType flag, bool on) {
    changeFrameFlags(frame, [flag, on](Qt::WindowFlags& flags) { flags.setFlag(flag, on); });
}
} // namespace

void Window::ENABLESYSTEMMENU(bool on) {
    systemMenu_ = on;
    applyFrameHints();
}

void Window::applyFrameHints() {
    QWidget* f = frame();
    const bool mdiChild = f != this;
    if (!mdiChild && !isWindow())
        return; // a page: its container frames it
    // Every window has a title bar, with or without a caption, unless its template has no
    // caption bar; the system menu comes with the title bar, and without it the title bar is
    // bare: no close, minimise or maximise box. A dialog's boxes are its close box alone.
    const bool titled = titleBar_;
    const bool boxes = titled && systemMenu_;
    const bool dialog = (f->windowFlags() & Qt::WindowType_Mask) == Qt::Dialog;
    changeFrameFlags(f, [&](Qt::WindowFlags& flags) {
        // A window of its own names every part of its frame it wants, so that the platform
        // adds none of its own; an MDI frame takes the customize hint only to leave boxes out.
        flags.setFlag(Qt::CustomizeWindowHint, !mdiChild || !boxes);
        flags.setFlag(Qt::FramelessWindowHint, !mdiChild && !titled);
        flags.setFlag(Qt::WindowTitleHint, titled);
        flags.setFlag(Qt::WindowSystemMenuHint, boxes);
        flags.setFlag(Qt::WindowCloseButtonHint, boxes);
        flags.setFlag(Qt::WindowMinimizeButtonHint, boxes && !dialog);
        flags.setFlag(Qt::WindowMaximizeButtonHint, boxes && !dialog);
    });
}

void Window::setTOPMOST(bool on) {
    setFrameFlag(frame(), Qt::WindowStaysOnTopHint, on);
}

QString Window::CAPTION() const {
    return caption_;
}

void Window::setCAPTION(const QString& caption) {
    caption_ = caption;
    // An empty title would make the platform put the program's name on the title bar; a blank
    // shows nothing there.
    const QString shownTitle = caption.isEmpty() ? QStringLiteral(" ") : caption;
    setWindowTitle(shownTitle);
    if (frame() != this)
        frame()->setWindowTitle(shownTitle);
    label_.CAPTION = caption;
    applyFrameHints();
    nameUnlabelledControls(*this);
}

void Window::setHYPERLABEL(const HYPERLABEL& label) {
    label_ = label;
}

void Window::ICON(const QString& name) {
    // The pictures are the program's own: each is read once.
    static QHash<QString, QIcon> read;
    auto known = read.constFind(name);
    if (known == read.constEnd())
        known = read.insert(name, QIcon(picture(QStringLiteral(":/images/%1.png").arg(name))));
    const QIcon icon = *known;
    setWindowIcon(icon);
    if (frame() != this)
        frame()->setWindowIcon(icon);
}

void Window::LARGEICON(const QString& name) {
    ICON(name);
}

void Window::HELPDISPLAY(const QString& helpFile) {
    if (helpFile_.isEmpty()) {
        auto* key = new QShortcut(QKeySequence(Qt::Key_F1), this);
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, &Window::showHelp);
    }
    helpFile_ = helpFile;
}

void Window::showHelp() {
    if (helpFile_.isEmpty())
        return;
    QString topic = label_.HELPCONTEXT;
    for (Control* c : controls_) {
        if (c->asWidget()->hasFocus() || c->asWidget()->isAncestorOf(QApplication::focusWidget())) {
            if (!c->label().HELPCONTEXT.isEmpty())
                topic = c->label().HELPCONTEXT;
        }
    }
    HelpWindow::open(helpFile_, topic, this);
}

void Window::REGISTERTIMER(int seconds, bool oneShot) {
    auto* timer = new QTimer(this);
    timer->setSingleShot(oneShot);
    timer->setInterval(seconds * 1000);
    connect(timer, &QTimer::timeout, this, [this] {
        if (!closed_)
            SEND(QStringLiteral("TIMER"));
    });
    timers_.append(timer);
    timer->start();
}

void Window::setMENU(std::unique_ptr<MENU> menu) {
    std::unique_ptr<MENU> previous = std::move(menu_);
    if (previous)
        previous->uninstall();
    menu_ = std::move(menu);
    if (menu_)
        installMenu(menu_.get());
}

void Window::installMenu(MENU* menu) {
    menu->installKeys(this);
    if (TOOLBAR* bar = menu->TOOLBAROBJ()) {
        if (!paneKey_) {
            // F6 moves the focus between the window's tool area and its form, as in any
            // program with panes: a web page keeps Tab to itself.
            paneKey_ = new QShortcut(QKeySequence(Qt::Key_F6), this);
            paneKey_->setContext(Qt::WidgetWithChildrenShortcut);
            connect(paneKey_, &QShortcut::activated, this, &Window::switchPane);
        }
        topArea_->layout()->addWidget(bar->widget());
        topArea_->show();
        bar->widget()->show();
        nameWindowBars(*this, nullptr, bar->widget(), nullptr);
    }
    menu->setWindow(this);
}

void Window::switchPane() {
    QWidget* focus = QApplication::focusWidget();
    QWidget* pane = focus && topArea_->isAncestorOf(focus) ? surface_ : topArea_;
    for (QWidget* w : pane->findChildren<QWidget*>()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    }
}

void Window::setSTATUSBARON(bool on) {
    if (on && !statusBar_) {
        statusBar_ = new QStatusBar(this);
        layout_->addWidget(statusBar_);
        nameWindowBars(*this, nullptr, nullptr, statusBar_);
    }
    if (statusBar_)
        statusBar_->setVisible(on);
}

} // namespace corvanth::wcl
