// Window class library: menus, tool bars and key tables.
#include "Menu.h"

#include "ErrorHandler.h"
#include "Pictures.h"
#include "ShellWindow.h"
#include "TextTokens.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QShortcut>
#include <QToolBar>

namespace corvanth::wcl {

// Turns menu resources and key tables into Qt actions and shortcuts, all keyed by command
// identifier. Bar items, tool-bar buttons and keys end in MENU::COMMAND, which looks the
// identifier up in items_ and sends the event name on to the shell or the window. The enabled flag
// and label in items_ are the state they share, and applyState copies them to the actions whenever
// they change. Keys exist as shortcuts only while the menu is installed on a window, so uninstall
// must run before that window goes.
QPixmap stockImage(int number) {
    const QString path = QStringLiteral(":/images/toolbar/%1.png").arg(number);
    if (QPixmap read = picture(path); !read.isNull())
        return read;
    // Until the picture is there, a plain numbered tile stands in.
    QPixmap tile(24, 24);
    tile.fill(QColor(0xdd, 0xe4, 0xee));
    QPainter painter(&tile);
    painter.setPen(QColor(0x33, 0x44, 0x66));
    // QPainter's one-pixel outline reaches one pixel beyond the given size, so 23 puts the right
    // and bottom edges on the tile's last pixels, 0 to 23.
    painter.drawRect(0, 0, 23, 23);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    painter.drawText(tile.rect(), Qt::AlignCenter, QString::number(number));
    return tile;
}

// ---- TOOLBAR

TOOLBAR::TOOLBAR(int style) : style_(style), bar_(new QToolBar) {
    bar_->setMovable(false);
    bar_->setIconSize(QSize(24, 24));
    bar_->setToolButtonStyle(style == 2 ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}

TOOLBAR::~TOOLBAR() {
    delete bar_;
}

void TOOLBAR::APPENDITEM(int image, int commandId, const QString& tooltip, const QString& caption) {
    // Returns before anything is added to buttons_, so a separator never turns up in actions or
    // commandIds.
    if (image == 0 && commandId == 0) {
        bar_->addSeparator();
        return;
    }
    QString text = caption;
    // With no caption the tip becomes the action's text, so the action is not left nameless where
    // Qt shows or reads its text.
    auto* action = bar_->addAction(QIcon(stockImage(image)), text.isEmpty() ? tooltip : text);
    action->setToolTip(tooltip);
    // A screen reader names the button by its tip, which says what it does.
    if (QWidget* button = bar_->widgetForAction(action); button && !tooltip.isEmpty())
        button->setAccessibleName(tooltip);
    buttons_.append({commandId, action});
}

void TOOLBAR::SHOW() {
    // Kept apart from the widget's own visibility, which also depends on whether its window is
    // shown; isShown reports what was last asked for.
    shown_ = true;
    bar_->show();
}

void TOOLBAR::HIDE() {
    shown_ = false;
    bar_->hide();
}

QList<QAction*> TOOLBAR::actions(int commandId) const {
    QList<QAction*> result;
    for (const auto& [id, action] : buttons_) {
        if (id == commandId)
            result.append(action);
    }
    return result;
}

QList<int> TOOLBAR::commandIds() const {
    QList<int> ids;
    for (const auto& button : buttons_)
        ids.append(button.first);
    return ids;
}

// ---- ACCELERATOR

ACCELERATOR::ACCELERATOR(const QString& resource) {
    QString name;
    const QStringList lines =
        readResource(resource, "menus", "keys", &name).split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const QVector<Token> t = tokenizeLine(lines.at(n), name, n + 1);
        if (t.isEmpty() || t[0].text.startsWith(QLatin1Char('#')))
            continue;
        // For example, "key Ctrl+N 101" gives three tokens and the entry {Ctrl+N, 101}. The index
        // n counts from 0, so messages name line n + 1.
        if (t.size() != 3 || t[0].text != QLatin1String("key"))
            failAt(name, n + 1, QStringLiteral("expected: key <keys> <command id>"));
        // Portable text keeps the table independent of the user's language; native text would
        // expect translated key names.
        const QKeySequence key(t[1].text, QKeySequence::PortableText);
        if (key.isEmpty())
            failAt(name, n + 1, QStringLiteral("unknown key %1").arg(t[1].text));
        ADD(key, tokenNumber(t[2], name, n + 1, "command id"));
    }
}

void ACCELERATOR::ADD(const QKeySequence& key, int commandId) {
    entries_.append({key, commandId});
}

// ---- MENU

MENU::MENU(Window*) {}

MENU::~MENU() {
    // The shortcuts belong to the window but call back into this menu, so they have to go before
    // it does.
    uninstall();
    delete bar_;
}

void MENU::LOAD(const QString& resource) {
    QString name;
    const QStringList lines =
        readResource(resource, "menus", "menu", &name).split(QLatin1Char('\n'));
    delete bar_;
    bar_ = new QMenuBar;
    // The popups were made by addMenu and belong to the bar just deleted, so these pointers are no
    // longer valid.
    popups_.clear();
    QMenu* current = nullptr;
    for (int n = 0; n < lines.size(); ++n) {
        const QVector<Token> t = tokenizeLine(lines.at(n), name, n + 1);
        if (t.isEmpty() || t[0].text.startsWith(QLatin1Char('#')))
            continue;
        const QString& what = t[0].text;
        if (what == QLatin1String("separator") && t.size() == 1) {
            if (!current)
                failAt(name, n + 1, QStringLiteral("separator outside a popup"));
            current->addSeparator();
            continue;
        }
        // A statement needs its word, an identifier, an unquoted event name and a quoted caption;
        // tokens from the fifth on must be description keys.
        if ((what != QLatin1String("popup") && what != QLatin1String("item")) || t.size() < 4 ||
            !t[3].quoted || t[2].quoted)
            failAt(name, n + 1,
                   QStringLiteral("malformed statement \"%1\"").arg(lines.at(n).trimmed()));
        const int id = tokenNumber(t[1], name, n + 1, "identifier");
        HYPERLABEL label{t[2].text, t[3].text, {}, {}};
        for (qsizetype i = 4; i < t.size(); ++i) {
            if (t[i].key != QLatin1String("description"))
                failAt(name, n + 1, QStringLiteral("unknown key %1").arg(t[i].text));
            label.DESCRIPTION = t[i].text;
        }
        if (what == QLatin1String("popup")) {
            current = bar_->addMenu(label.CAPTION);
            current->menuAction()->setStatusTip(label.DESCRIPTION);
            popups_.append(current);
            // A popup's identifier is checked as a number but not entered in items_, so it cannot
            // collide with a command's.
            continue;
        }
        if (!current)
            failAt(name, n + 1, QStringLiteral("item outside a popup"));
        if (items_.contains(id) && items_[id].action)
            failAt(name, n + 1, QStringLiteral("identifier %1 is used twice").arg(id));
        QAction* action = current->addAction(label.CAPTION);
        QObject::connect(action, &QAction::triggered, action, [this, id] { COMMAND(id); });
        // An entry made earlier by REGISTERITEM or DISABLEITEM is reused: its label is replaced by
        // the resource's, but its enabled flag stays. A command disabled before LOAD therefore
        // starts out greyed.
        Item& item = items_[id];
        item.action = action;
        item.label = label;
        applyState(id);
    }
}

void MENU::REGISTERITEM(int id, const HYPERLABEL& label) {
    Item& item = items_[id];
    item.label = label;
    if (item.action)
        item.action->setText(label.CAPTION);
    applyState(id);
}

// Needs the popup to exist, so it has an effect only after LOAD; positions count from 0. The list
// is rebuilt each time the popup is about to open, from the shell the menu is then installed on.
void MENU::AUTOUPDATE(int popupPosition) {
    QMenu* menu = popup(popupPosition);
    if (!menu)
        return;
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] {
        // actions() returns a list of its own, so removing entries from the menu does not disturb
        // the loop. The property marks what the previous opening added, its separator included.
        for (QAction* a : menu->actions()) {
            if (a->property("wclWindowList").toBool())
                menu->removeAction(a), a->deleteLater();
        }
        auto* shell = qobject_cast<SHELLWINDOW*>(window_.data());
        if (!shell)
            return;
        const QList<Window*> children = shell->CHILDREN();
        if (children.isEmpty())
            return;
        QAction* sep = menu->addSeparator();
        sep->setProperty("wclWindowList", true);
        int n = 0;
        for (Window* child : children) {
            // The first child becomes "&1 <caption>", its digit serving as the mnemonic.
            QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(child->CAPTION()));
            a->setProperty("wclWindowList", true);
            // A child can be destroyed while its entry still exists; the guarded pointer is then
            // null and the click does nothing.
            QPointer<Window> target(child);
            QObject::connect(a, &QAction::triggered, a, [target] {
                if (target)
                    target->TOTOP();
            });
        }
    });
}

void MENU::ENABLEITEM(int id) {
    items_[id].enabled = true;
    applyState(id);
}

void MENU::DISABLEITEM(int id) {
    items_[id].enabled = false;
    applyState(id);
}

bool MENU::ITEMENABLED(int id) const {
    // An identifier not in items_ yields a default Item and so counts as enabled.
    return items_.value(id).enabled;
}

HYPERLABEL MENU::itemLabel(int id) const {
    return items_.value(id).label;
}

// Brings the bar action and the tool-bar buttons in line with the entry, creating it if absent.
// Keys need no update, since COMMAND tests the flag itself.
void MENU::applyState(int id) {
    const Item& item = items_[id];
    if (item.action) {
        item.action->setEnabled(item.enabled);
        item.action->setStatusTip(item.label.DESCRIPTION);
    }
    if (toolBar_) {
        for (QAction* a : toolBar_->actions(id)) {
            a->setEnabled(item.enabled);
            a->setStatusTip(item.label.DESCRIPTION);
        }
    }
}

void MENU::setTOOLBAR(std::unique_ptr<TOOLBAR> toolBar) {
    toolBar_ = std::move(toolBar);
    connectToolBar();
}

void MENU::connectToolBar() {
    if (!toolBar_)
        return;
    for (int id : toolBar_->commandIds()) {
        for (QAction* a : toolBar_->actions(id)) {
            QObject::connect(a, &QAction::triggered, a, [this, id] { COMMAND(id); });
        }
        // A command known only from a button gets an entry without an event name; COMMAND ignores
        // it until REGISTERITEM supplies one.
        if (!items_.contains(id))
            items_[id];
        applyState(id);
    }
}

void MENU::setACCELERATOR(std::unique_ptr<ACCELERATOR> keys) {
    keys_ = std::move(keys);
    // Without a window the table just waits: installKeys makes its shortcuts once the menu is
    // installed.
    if (window_)
        installKeys(window_);
}

QAction* MENU::barAction(int id) const {
    return items_.value(id).action;
}

QMenu* MENU::popup(int position) const {
    return position >= 0 && position < popups_.size() ? popups_[position] : nullptr;
}

void MENU::COMMAND(int id) {
    auto it = items_.constFind(id);
    if (it == items_.constEnd() || !it->enabled || it->label.NAME.isEmpty())
        return;
    // A copy, because the handler may register commands and change items_, which would invalidate
    // the iterator.
    const QString event = it->label.NAME;
    if (SHELLWINDOW* shell = SHELLWINDOW::current())
        shell->ROUTE(event);
    else if (window_)
        window_->SEND(event);
}

void MENU::installKeys(Window* window) {
    // Clearing first lets this be called again for a new table or window without keys firing
    // twice.
    qDeleteAll(shortcuts_);
    shortcuts_.clear();
    // Set before the early return, so that a table assigned later still finds its window.
    window_ = window;
    if (!keys_ || !window)
        return;
    const bool isShell = qobject_cast<SHELLWINDOW*>(window) != nullptr;
    for (const ACCELERATOR::Entry& entry : keys_->entries()) {
        auto* key = new QShortcut(entry.key, window);
        // The shell's keys reach it and its MDI children; a child's own keys reach only it.
        key->setContext(isShell ? Qt::WindowShortcut : Qt::WidgetWithChildrenShortcut);
        const int id = entry.commandId;
        QObject::connect(key, &QShortcut::activated, key, [this, id] { COMMAND(id); });
        // The shell's keys and the front child's own keys may share a key sequence; the
        // child's own table is then in force.
        const QKeySequence sequence = entry.key;
        // Qt emits this signal instead of activated when several shortcuts match. If Ctrl+N is 101
        // in the shell and 205 in the front child, 205 is given through the child's menu; without
        // a match there, this shortcut's own command is.
        QObject::connect(key, &QShortcut::activatedAmbiguously, key, [this, id, sequence] {
            SHELLWINDOW* shell = SHELLWINDOW::current();
            Window* front = shell ? shell->FRONTCHILD() : nullptr;
            MENU* own = front ? front->menu() : nullptr;
            const int childId = own ? own->commandForKey(sequence) : 0;
            if (childId != 0)
                own->COMMAND(childId);
            else
                COMMAND(id);
        });
        shortcuts_.append(key);
    }
}

int MENU::commandForKey(const QKeySequence& key) const {
    if (!keys_)
        return 0;
    // The first entry wins if a sequence is listed twice.
    for (const ACCELERATOR::Entry& entry : keys_->entries()) {
        if (entry.key == key)
            return entry.commandId;
    }
    return 0;
}

void MENU::uninstall() {
    qDeleteAll(shortcuts_);
    shortcuts_.clear();
    // Without a parent the bar is not destroyed along with the window; this menu still owns it and
    // can be installed again.
    if (bar_)
        bar_->setParent(nullptr);
    if (toolBar_)
        toolBar_->widget()->setParent(nullptr);
    window_ = nullptr;
}

} // namespace corvanth::wcl
