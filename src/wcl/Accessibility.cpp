// Window class library: the library's accessible interfaces and the names from the templates.
#include "Accessibility.h"

#include "ButtonControls.h"
#include "DialogTemplate.h"
#include "ListControls.h"
#include "OtherControls.h"
#include "Window.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>

#include <optional>

namespace corvanth::wcl {

namespace {

QString withoutMnemonic(QString text) {
    // "&&" stands for a shown "&"; a single "&" marks the mnemonic.
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&'))
            text.remove(i, 1);
    }
    return text.simplified();
}

// A widget that reports the focus only while it is the focus widget itself: Qt's generic
// interface reports it also for a widget whose focus proxy has it, so that a tab widget, its
// tab bar and its current tab, or a text field and its viewport, would all report the focus.
class FocusExact : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focused = QApplication::focusWidget() == widget();
        return s;
    }
};

// A part that hands the focus to another widget (its focus proxy): the other reports it and is
// the one to reach with the keyboard.
class HandsFocusOn : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focused = false;
        s.focusable = false;
        return s;
    }
};

bool isPage(const Window* w) {
    return !w->isWindow() && w->frame() == w;
}

// The tab caption of a page, or empty.
QString pageCaption(const Window* page) {
    for (QWidget* p = page->parentWidget(); p; p = p->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
            const int index = tabs->indexOf(const_cast<Window*>(page));
            return index < 0 ? QString() : withoutMnemonic(tabs->tabText(index));
        }
    }
    return {};
}

} // namespace

QString windowName(const Window& w) {
    QString name = isPage(&w) ? pageCaption(&w) : w.CAPTION();
    if (name.isEmpty())
        name = readableName(w.dialogTemplate().name.isEmpty() ? w.className()
                                                              : w.dialogTemplate().name);
    return name;
}

namespace {

class WindowInterface : public FocusExact {
public:
    explicit WindowInterface(Window* w) : FocusExact(w) {}
    Window* libraryWindow() const { return static_cast<Window*>(widget()); }
    QAccessible::Role role() const override {
        const Window* w = libraryWindow();
        if (isPage(w))
            return QAccessible::Pane;
        const QWidget* frame = w->isWindow() ? w : w->frame();
        return (frame->windowFlags() & Qt::WindowType_Mask) == Qt::Dialog ? QAccessible::Dialog
                                                                          : QAccessible::Window;
    }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !widget()->accessibleName().isEmpty())
            return FocusExact::text(t);
        return windowName(*libraryWindow());
    }
};

// A frame of the MDI area holding a window: named like the window, the focus reported by what
// has it inside.
class MdiFrameInterface : public FocusExact {
public:
    explicit MdiFrameInterface(QMdiSubWindow* frame) : FocusExact(frame, QAccessible::Window) {}
    QString text(QAccessible::Text t) const override {
        QString s = FocusExact::text(t);
        if (t == QAccessible::Name && s.isEmpty())
            s = widget()->windowTitle();
        return s;
    }
};

// The library's radio buttons are grouped by their frame (Qt's interface would call a button
// that is not exclusive within its parent a check box), and a multi-line one shows its caption
// in a label of its own, which is the button's name, not a second object.
class RadioInterface : public FocusExact {
public:
    explicit RadioInterface(RADIOBUTTON* b) : FocusExact(b, QAccessible::RadioButton) {}
    RADIOBUTTON* button() const { return static_cast<RADIOBUTTON*>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return withoutMnemonic(button()->TEXTVALUE());
        return FocusExact::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = FocusExact::state();
        s.checkable = true;
        s.checked = button()->isChecked();
        return s;
    }
    int childCount() const override {
        return button()->captionLabel() ? 0 : FocusExact::childCount();
    }
    QAccessibleInterface* child(int index) const override {
        return button()->captionLabel() ? nullptr : FocusExact::child(index);
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + FocusExact::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            if (button()->isEnabled())
                button()->click();
            return;
        }
        FocusExact::doAction(action);
    }
};

// A combo box is named by what labels it and its text is its value (Qt's own takes the text
// for the name on this platform, which would announce "Address" as the address typed).
class ComboInterface : public FocusExact {
public:
    explicit ComboInterface(QComboBox* box) : FocusExact(box, QAccessible::ComboBox) {}
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return box()->isEditable() && box()->lineEdit() ? box()->lineEdit()->text()
                                                            : box()->currentText();
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return text(QAccessible::Value);
        return FocusExact::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = FocusExact::state();
        s.expandable = true;
        s.expanded = box()->view() && box()->view()->isVisible();
        s.editable = box()->isEditable();
        // The edit field of an editable box has the focus for it.
        if (box()->lineEdit() && QApplication::focusWidget() == box()->lineEdit())
            s.focused = false;
        return s;
    }
    // The entries (the drop-down list), then the edit field.
    int childCount() const override { return 1 + FocusExact::childCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index == 0)
            return box()->view() ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
        return FocusExact::child(index - 1);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (box()->view() && child && child->object() == box()->view())
            return 0;
        const int i = FocusExact::indexOfChild(child);
        return i < 0 ? -1 : i + 1;
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + FocusExact::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            if (box()->view() && box()->view()->isVisible())
                box()->hidePopup();
            else
                box()->showPopup();
            return;
        }
        FocusExact::doAction(action);
    }
};

class TabInterface;

// A tab bar: its tabs are its children, and only the current tab of the bar that has the focus
// reports it (Qt's own reports the current tab of every bar).
class TabBarInterface : public QAccessibleWidget {
public:
    explicit TabBarInterface(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    ~TabBarInterface() override;
    QTabBar* bar() const { return static_cast<QTabBar*>(widget()); }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focused = false; // the current tab reports it
        return s;
    }
    // Its own name, else its tab widget's, else its tabs' captions.
    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !s.isEmpty())
            return s;
        if (auto* tabs = qobject_cast<QTabWidget*>(bar()->parentWidget()))
            s = tabs->accessibleName();
        if (s.isEmpty()) {
            QStringList captions;
            for (int i = 0; i < bar()->count(); ++i)
                captions.append(withoutMnemonic(bar()->tabText(i)));
            s = captions.join(QStringLiteral(", "));
        }
        return s;
    }
    int childCount() const override { return bar()->count(); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override {
        return bar()->hasFocus() && bar()->currentIndex() >= 0 ? child(bar()->currentIndex())
                                                               : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = bar()->mapFromGlobal(QPoint(x, y));
        const int index = bar()->tabAt(at);
        return index < 0 ? nullptr : child(index);
    }

private:
    mutable QHash<int, QAccessible::Id> tabs_;
};

class TabInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TabInterface(QTabBar* bar, int index) : bar_(bar), index_(index) {}
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }
    bool isValid() const override { return bar_ && index_ < bar_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return bar_ && bar_->window() ? bar_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(bar_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return withoutMnemonic(bar_->tabText(index_));
        if (t == QAccessible::Description)
            return bar_->tabToolTip(index_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect r = bar_->tabRect(index_);
        return QRect(bar_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.selectable = true;
        s.focusable = bar_->focusPolicy() != Qt::NoFocus;
        const bool current = bar_->currentIndex() == index_;
        s.selected = current;
        s.focused = current && QApplication::focusWidget() == bar_;
        s.invisible = !bar_->isVisible() || !bar_->isTabVisible(index_);
        s.disabled = !bar_->isTabEnabled(index_);
        return s;
    }
    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
    void doAction(const QString& action) override {
        if (isValid() && action == QAccessibleActionInterface::pressAction())
            bar_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> bar_;
    int index_;
};

TabBarInterface::~TabBarInterface() {
    for (QAccessible::Id id : std::as_const(tabs_))
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* TabBarInterface::child(int index) const {
    if (index < 0 || index >= bar()->count())
        return nullptr;
    auto known = tabs_.constFind(index);
    if (known != tabs_.constEnd())
        return QAccessible::accessibleInterface(*known);
    auto* tab = new TabInterface(bar(), index);
    tabs_.insert(index, QAccessible::registerAccessibleInterface(tab));
    return tab;
}

int TabBarInterface::indexOfChild(const QAccessibleInterface* child) const {
    for (auto it = tabs_.constBegin(); it != tabs_.constEnd(); ++it) {
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key();
    }
    return -1;
}

// Parts that only hand the focus to another widget: a viewport (its focus proxy is the scroll
// area around it) and a tab widget (its proxy is its tab bar).
bool handsFocusOn(const QWidget* w) {
    return w->focusProxy() && w->focusProxy() != w;
}

QAccessibleInterface* libraryInterface(const QString& className, QObject* object) {
    // The web engine asks for items of its own that are no widgets.
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (auto* window = qobject_cast<Window*>(w))
        return new WindowInterface(window);
    if (auto* radio = dynamic_cast<RADIOBUTTON*>(w))
        return new RadioInterface(radio);
    if (auto* combo = dynamic_cast<COMBOBOX*>(w))
        return new ComboInterface(combo);
    if (className == QLatin1String("QTabBar"))
        return new TabBarInterface(static_cast<QTabBar*>(w));
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w);
        sub && className == QLatin1String("QMdiSubWindow"))
        return new MdiFrameInterface(sub);
    if (className == QLatin1String("QTabWidget"))
        return new HandsFocusOn(w, QAccessible::LayeredPane);
    if (auto* animation = dynamic_cast<ANIMATIONCONTROL*>(w))
        return new FocusExact(animation, QAccessible::Animation);
    if (className == QLatin1String("QWidget") && handsFocusOn(w))
        return new HandsFocusOn(w, QAccessible::Client);
    return nullptr;
}

} // namespace

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&libraryInterface);
        return true;
    }();
    (void)installed;
}

QString readableName(const QString& name) {
    QString words;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == QLatin1Char('_')) {
            words += QLatin1Char(' ');
            continue;
        }
        const bool startsWord = i > 0 && c.isUpper() && name.at(i - 1).isLower();
        if (startsWord)
            words += QLatin1Char(' ');
        words += c;
    }
    return words.simplified();
}

namespace {

bool ownCaptionNames(const QString& kind) {
    static const QStringList captioned = {
        QStringLiteral("PUSHBUTTON"),       QStringLiteral("CHECKBOX"),
        QStringLiteral("RADIOBUTTON"),      QStringLiteral("GROUPBOX"),
        QStringLiteral("RADIOBUTTONGROUP"), QStringLiteral("FIXEDTEXT")};
    return captioned.contains(kind);
}

bool labels(const ControlSpec& spec) {
    return !spec.text.trimmed().isEmpty() &&
           (spec.kind == QLatin1String("FIXEDTEXT") || spec.kind == QLatin1String("GROUPBOX") ||
            spec.kind == QLatin1String("RADIOBUTTONGROUP"));
}

bool isFrame(const ControlSpec& spec) {
    return spec.kind == QLatin1String("GROUPBOX") || spec.kind == QLatin1String("RADIOBUTTONGROUP");
}

constexpr const char* kNamedByWindow = "wclNamedByWindow";

// How far (dialog units) a label may lie from what it labels.
constexpr int kBesideReach = 60;
constexpr int kAboveReach = 16;
constexpr int kSlack = 2;

bool rowsMeet(const QRect& a, const QRect& b) {
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}
bool columnsMeet(const QRect& a, const QRect& b) {
    return a.left() <= b.right() && b.left() <= a.right();
}

// Where a label lies from what it labels.
enum class Side { Left, Above, Right, Below };

// The gap between a label on that side of `r` and `r` (dialog units); nullopt when the label
// lies elsewhere or too far.
std::optional<int> gapFrom(const QRect& label, const QRect& r, Side side) {
    const bool beside = side == Side::Left || side == Side::Right;
    int gap = 0;
    switch (side) {
    case Side::Left:
        gap = r.left() - label.right();
        break;
    case Side::Right:
        gap = label.left() - r.right();
        break;
    case Side::Above:
        gap = r.top() - label.bottom();
        break;
    case Side::Below:
        gap = label.top() - r.bottom();
        break;
    }
    const bool meets = beside ? rowsMeet(label, r) : columnsMeet(label, r);
    const int reach = side == Side::Left ? kBesideReach : kAboveReach;
    if (meets && gap >= -kSlack && gap <= reach)
        return gap;
    return std::nullopt;
}

// The nearest labelling statement found by `distance`, or null.
const ControlSpec* nearest(const DialogTemplate& dialog, const ControlSpec& spec, Side side) {
    const ControlSpec* best = nullptr;
    int bestGap = 0;
    for (const ControlSpec& other : dialog.controls) {
        if (&other == &spec || !labels(other) || isFrame(other))
            continue;
        if (const auto gap = gapFrom(other.place, spec.place, side);
            gap && (!best || *gap < bestGap)) {
            best = &other;
            bestGap = *gap;
        }
    }
    return best;
}

} // namespace

QString templateName(const DialogTemplate& dialog, int index) {
    const ControlSpec& spec = dialog.controls.at(index);
    if (ownCaptionNames(spec.kind) && !withoutMnemonic(spec.text).isEmpty())
        return {};
    // The statement just before it, when it lies to its left or above it.
    if (index > 0) {
        const ControlSpec& before = dialog.controls.at(index - 1);
        if (labels(before) && !isFrame(before) &&
            (gapFrom(before.place, spec.place, Side::Left) ||
             gapFrom(before.place, spec.place, Side::Above)))
            return withoutMnemonic(before.text);
    }
    if (const ControlSpec* left = nearest(dialog, spec, Side::Left))
        return withoutMnemonic(left->text);
    if (const ControlSpec* above = nearest(dialog, spec, Side::Above))
        return withoutMnemonic(above->text);
    for (const char* key : {"description", "tip"}) {
        QString text = spec.key(QString::fromLatin1(key)).simplified();
        if (!text.isEmpty())
            return text;
    }
    // The frame around it: the smallest one.
    const ControlSpec* frame = nullptr;
    for (const ControlSpec& other : dialog.controls) {
        if (labels(other) && isFrame(other) && other.place.contains(spec.place) &&
            (!frame || frame->place.contains(other.place)))
            frame = &other;
    }
    if (frame)
        return withoutMnemonic(frame->text);
    // What a person reads beside it: the text just to its right (a picture button's), else
    // just below it.
    if (const ControlSpec* right = nearest(dialog, spec, Side::Right))
        return withoutMnemonic(right->text);
    if (const ControlSpec* below = nearest(dialog, spec, Side::Below))
        return withoutMnemonic(below->text);
    return {};
}

void nameWindowBars(Window& window, QWidget* menuBar, QWidget* toolBar, QWidget* statusBar) {
    const QString owner = window.dialogTemplate().name.isEmpty()
                              ? QString()
                              : readableName(window.dialogTemplate().name) + QLatin1Char(' ');
    if (menuBar)
        menuBar->setAccessibleName(owner.isEmpty() ? QStringLiteral("Menu bar")
                                                   : owner + QStringLiteral("menu bar"));
    if (toolBar)
        toolBar->setAccessibleName(owner.isEmpty() ? QStringLiteral("Tool bar")
                                                   : owner + QStringLiteral("tool bar"));
    if (statusBar)
        statusBar->setAccessibleName(owner.isEmpty() ? QStringLiteral("Status bar")
                                                     : owner + QStringLiteral("status bar"));
}

void nameUnlabelledControls(Window& window) {
    const QString name = windowName(window);
    for (Control* c : window.controls()) {
        if (c->asWidget()->property(kNamedByWindow).toBool())
            c->asWidget()->setAccessibleName(name);
    }
}

void nameControls(Window& window) {
    const DialogTemplate& dialog = window.dialogTemplate();
    for (int i = 0; i < dialog.controls.size(); ++i) {
        const ControlSpec& spec = dialog.controls.at(i);
        Control* control = window.findControl(spec.label);
        if (!control)
            continue;
        QWidget* w = control->asWidget();
        const QString name = templateName(dialog, i);
        if (!name.isEmpty()) {
            w->setAccessibleName(name);
            // The edit field of an editable combo box is named like the box: its text is its
            // value.
            if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
                combo->lineEdit()->setAccessibleName(name);
        }
        // A field nothing labels is the window's own text: it bears the window's name, also
        // when the caption changes.
        const bool unlabelled = name.isEmpty() && w->focusPolicy() != Qt::NoFocus &&
                                !ownCaptionNames(spec.kind) &&
                                spec.kind != QLatin1String("TABCONTROL");
        w->setProperty(kNamedByWindow, unlabelled ? QVariant(true) : QVariant());
        const QString description = spec.key(QStringLiteral("description"));
        if (!description.isEmpty())
            w->setAccessibleDescription(description);
    }
    nameUnlabelledControls(window);
}

} // namespace corvanth::wcl
