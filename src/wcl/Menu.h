// Window class library: menus, tool bars and key tables, which share command identifiers.
// A MENU holds the command items (id -> label: event name as NAME, caption, description), the
// menu bar built from a menu resource, a TOOLBAR and an ACCELERATOR table. ENABLEITEM and
// DISABLEITEM act on the bar item, the tool-bar buttons and the keys of a command together.
// Assigning a MENU to a window (Window::setMENU) installs its bar, tool bar and keys in place
// of the previous menu's; a command is then delivered by its event name through the shell's
// routing (SHELLWINDOW::ROUTE), or to the window itself when there is no shell.
//
// Menu resource (:/menus/<Name>.menu or a path), one statement a line, # starts a comment:
//   popup <id> <EVENTNAME> "<caption>" [description="..."]      a popup of the bar, in order
//   item <id> <EVENTNAME> "<caption>\t<key name>" [description="..."]   a command of the popup
//   separator
// Key table (:/menus/<Name>.keys or a path):
//   key <key sequence, as Qt writes it: Ctrl+N, Alt+F4> <command id>
#pragma once

#include "HyperLabel.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVector>

#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QShortcut;
class QToolBar;

namespace corvanth::wcl {

class Window;

// The picture of a stock tool-bar image by number (our own drawings under :/images/toolbar/).
QPixmap stockImage(int number);

class TOOLBAR {
public:
    // Style 1: images with tool tips; style 2: images with captions and tool tips.
    explicit TOOLBAR(int style = 1);
    ~TOOLBAR();
    // Image 0 with command 0 is a separator.
    void APPENDITEM(int image, int commandId, const QString& tooltip = {},
                    const QString& caption = {});
    void SHOW();
    void HIDE();
    bool isShown() const { return shown_; }
    int STYLE() const { return style_; }
    QToolBar* widget() const { return bar_; }
    // The buttons' actions of a command (empty when it has none).
    QList<QAction*> actions(int commandId) const;
    QList<int> commandIds() const;

private:
    int style_;
    bool shown_ = true;
    QToolBar* bar_;
    QVector<QPair<int, QAction*>> buttons_;
};

class ACCELERATOR {
public:
    ACCELERATOR() = default;
    // Loads a key table resource (name under :/menus/ or a path); refuses a bad line.
    explicit ACCELERATOR(const QString& resource);
    void ADD(const QKeySequence& key, int commandId);
    struct Entry {
        QKeySequence key;
        int commandId;
    };
    const QVector<Entry>& entries() const { return entries_; }

private:
    QVector<Entry> entries_;
};

class MENU {
public:
    // The owner argument is accepted as the callers pass it; building does not use it.
    explicit MENU(Window* owner = nullptr);
    virtual ~MENU();
    MENU(const MENU&) = delete;
    MENU& operator=(const MENU&) = delete;

    // Builds the menu bar from a menu resource (name under :/menus/ or a path).
    void LOAD(const QString& resource);
    // Registers a command (or replaces its label); a command without a bar item is given
    // through the tool bar and the keys only.
    void REGISTERITEM(int id, const HYPERLABEL& label);
    // Lists the shell's child windows at the end of the popup at that position.
    void AUTOUPDATE(int popupPosition);
    void ENABLEITEM(int id);
    void DISABLEITEM(int id);
    bool ITEMENABLED(int id) const;
    bool hasItem(int id) const { return items_.contains(id); }
    HYPERLABEL itemLabel(int id) const;

    void setTOOLBAR(std::unique_ptr<TOOLBAR> toolBar);
    TOOLBAR* TOOLBAROBJ() const { return toolBar_.get(); }
    void setACCELERATOR(std::unique_ptr<ACCELERATOR> keys);
    ACCELERATOR* ACCELERATOROBJ() const { return keys_.get(); }
    QMenuBar* menuBar() const { return bar_; }
    // The bar's action of a command, or null.
    QAction* barAction(int id) const;
    QMenu* popup(int position) const;

    // The command of a key of this menu's table; 0 when it has none.
    int commandForKey(const QKeySequence& key) const;
    // Gives the command: delivers its event name (disabled commands are not given).
    void COMMAND(int id);
    Window* window() const { return window_; }

    // Used by the windows that install the menu.
    void installKeys(Window* window);
    void setWindow(Window* window) { window_ = window; }
    void uninstall();

private:
    struct Item {
        HYPERLABEL label;
        bool enabled = true;
        QAction* action = nullptr; // bar item
    };
    void applyState(int id);
    void connectToolBar();

    QMenuBar* bar_ = nullptr;
    QVector<QMenu*> popups_;
    QHash<int, Item> items_;
    std::unique_ptr<TOOLBAR> toolBar_;
    std::unique_ptr<ACCELERATOR> keys_;
    QList<QShortcut*> shortcuts_;
    QPointer<Window> window_;
};

} // namespace corvanth::wcl
