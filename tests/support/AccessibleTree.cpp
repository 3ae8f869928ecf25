// Test support: the checks of a window's accessibility tree.
#include "AccessibleTree.h"

#include "WindowChecks.h"

#include "wcl/ButtonControls.h"
#include "wcl/OtherControls.h"
#include "wcl/Window.h"

#include <QAccessible>
#include <QApplication>
#include <QSlider>
#include <QWidget>

#include <functional>

namespace corvanth::support {

namespace {

// Visits the interface and every descendant shown on screen; `visit` returns false to leave an
// interface's children out (the entries of a list are not controls of their own).
void walk(QAccessibleInterface* iface, const std::function<bool(QAccessibleInterface*)>& visit,
          int depth = 0) {
    // The walk starts at depth 0 and stops below depth 40, so a tree that nests without end cannot
    // run it forever. A null child, which child() may return, ends here too. An invisible
    // interface is dropped before its children are looked at, so a visible child under a hidden
    // parent is not visited either.
    if (!iface || !iface->isValid() || iface->state().invisible || depth > 40)
        return;
    // The parent is visited before its children, which is why accessibleNames() lists the window
    // first.
    if (!visit(iface))
        return;
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), visit, depth + 1);
}

// Roles whose children are entries. The visitors still check or name the list, table or menu bar
// itself and then return false, so walk() does not go on to its rows, menus or tabs.
// focusReporters() makes an exception for tab lists.
bool holdsEntries(QAccessible::Role role) {
    return role == QAccessible::List || role == QAccessible::Table || role == QAccessible::Tree ||
           role == QAccessible::MenuBar || role == QAccessible::PopupMenu ||
           role == QAccessible::PageTabList;
}

// The label of the window's control that is or holds `object`, else its class.
QString whose(const wcl::Window& window, const QObject* object) {
    // An object that is no widget gives null here, matches no control and falls through to its
    // class name. When controls nest, the first match in the order of controls() gives the label.
    const auto* w = qobject_cast<const QWidget*>(object);
    for (wcl::Control* c : window.controls()) {
        if (w && (c->asWidget() == w || c->asWidget()->isAncestorOf(w)))
            return c->NAME();
    }
    return object ? QString::fromLatin1(object->metaObject()->className())
                  : QStringLiteral("an object without a widget");
}

// A page is a window embedded in another widget (not top-level) that is still its own frame().
// Both conditions count: the first alone would take in any embedded window.
bool isPage(const wcl::Window& window) {
    return !window.isWindow() && window.frame() == &window;
}

// Adds its findings to `problems` and carries on after each one, so a single run reports
// everything about the window. Only a missing interface ends it early, as nothing further can be
// read without one.
void checkWindow(wcl::Window& window, QStringList& problems) {
    const QString where = window.className() + QLatin1Char(' ');
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&window);
    if (!iface) {
        problems.append(where + QStringLiteral("has no accessible interface"));
        return;
    }
    const QAccessible::Role role = iface->role();
    const QString name = iface->text(QAccessible::Name);
    // The expected role depends on how the window is shown: a pane or property page when it sits
    // in a tab, a window or dialog when it stands alone.
    if (isPage(window)) {
        if (role != QAccessible::Pane && role != QAccessible::PropertyPage)
            problems.append(where + QStringLiteral("is a page but reports the role ") +
                            roleName(*iface));
    } else if (role != QAccessible::Window && role != QAccessible::Dialog) {
        problems.append(where + QStringLiteral("is neither a frame nor a dialog but a ") +
                        roleName(*iface));
    }
    // A page has no title bar to compare with, so its name is not held against the caption. For
    // the others, caption "Find" with name "Search" is reported, while an empty caption with name
    // "Search" passes. If both are empty they are equal, and the check for an empty name below
    // reports it instead.
    if (!isPage(window) && name != window.CAPTION() &&
        !(window.CAPTION().isEmpty() && !name.isEmpty()))
        problems.append(
            where +
            QStringLiteral("is named \"%1\", its caption is \"%2\"").arg(name, window.CAPTION()));
    if (name.isEmpty())
        problems.append(where + QStringLiteral("has no name"));
    // The first interface visited is the window's own, already checked above; returning true for
    // it lets the walk go on to its descendants.
    walk(iface, [&](QAccessibleInterface* child) {
        if (child == iface)
            return true;
        // A page is checked as a window of its own.
        if (auto* page = qobject_cast<wcl::Window*>(child->object()); page && page != &window)
            return false;
        const QAccessible::Role r = child->role();
        const QString label = whose(window, child->object());
        // The name is trimmed first, so one made of blanks counts as missing. Interfaces without a
        // QObject behind them are left out, since they are parts of a control and not widgets that
        // could be given a name.
        if (child->state().focusable && child->text(QAccessible::Name).trimmed().isEmpty() &&
            child->object())
            problems.append(where + label + QStringLiteral(" (") + roleName(*child) +
                            QStringLiteral(") can take the focus but has no name"));
        // Bars need a name even though they may not take the focus, so they are tested apart from
        // the focusable controls. A focusable bar without a name is therefore reported twice.
        const bool bar =
            r == QAccessible::MenuBar || r == QAccessible::ToolBar || r == QAccessible::StatusBar;
        if (bar && child->text(QAccessible::Name).trimmed().isEmpty())
            problems.append(where +
                            QStringLiteral("has a %1 without a name").arg(roleName(*child)));
        const QString value = child->text(QAccessible::Value);
        // A screen reader gives name and value, so a field holding "12" that is also named "12"
        // never says what the number is for. An empty value is skipped, because a match would then
        // only mean that the name is empty too.
        if ((r == QAccessible::EditableText || r == QAccessible::ComboBox) && !value.isEmpty() &&
            child->text(QAccessible::Name) == value)
            problems.append(where + label + QStringLiteral(" is named by its text \"") + value +
                            QStringLiteral("\", which is its value"));
        // The C++ type decides what the control is and the role must agree with it. The cast gives
        // null for an interface without an object, so such an interface passes.
        if (dynamic_cast<wcl::RADIOBUTTON*>(child->object()) && r != QAccessible::RadioButton)
            problems.append(where + label + QStringLiteral(" is a radio button reported as ") +
                            roleName(*child));
        if (qobject_cast<QSlider*>(child->object()) && r != QAccessible::Slider)
            problems.append(where + label + QStringLiteral(" is a slider reported as ") +
                            roleName(*child));
        // Tested last, so that the container itself has gone through every check above before its
        // entries are left out.
        return !holdsEntries(r);
    });
}

// Gives for example: push button "OK" (QPushButton). The class in brackets is dropped when the
// interface has no object.
QString describe(QAccessibleInterface& iface) {
    QString text =
        roleName(iface) + QStringLiteral(" \"") + iface.text(QAccessible::Name) + QLatin1Char('"');
    if (const QObject* object = iface.object())
        text += QStringLiteral(" (") + QString::fromLatin1(object->metaObject()->className()) +
                QLatin1Char(')');
    return text;
}

} // namespace

// These words go into the problem lines, the "<nameless ...>" entries and the focus reports, so
// changing one changes what tests comparing those texts see.
QString roleName(const QAccessibleInterface& iface) {
    switch (iface.role()) {
    case QAccessible::Window:
        return QStringLiteral("frame");
    case QAccessible::Dialog:
        return QStringLiteral("dialog");
    case QAccessible::Client:
        return QStringLiteral("filler");
    case QAccessible::Pane:
        return QStringLiteral("panel");
    case QAccessible::PropertyPage:
        return QStringLiteral("property page");
    case QAccessible::RadioButton:
        return QStringLiteral("radio button");
    case QAccessible::CheckBox:
        return QStringLiteral("check box");
    case QAccessible::Button:
        return QStringLiteral("push button");
    case QAccessible::Slider:
        return QStringLiteral("slider");
    case QAccessible::EditableText:
        return QStringLiteral("text");
    case QAccessible::StaticText:
        return QStringLiteral("label");
    case QAccessible::List:
        return QStringLiteral("list");
    case QAccessible::ComboBox:
        return QStringLiteral("combo box");
    case QAccessible::PageTabList:
        return QStringLiteral("page tab list");
    case QAccessible::PageTab:
        return QStringLiteral("page tab");
    case QAccessible::Grouping:
        return QStringLiteral("grouping");
    case QAccessible::MenuBar:
        return QStringLiteral("menu bar");
    case QAccessible::ToolBar:
        return QStringLiteral("tool bar");
    case QAccessible::StatusBar:
        return QStringLiteral("status bar");
    case QAccessible::Graphic:
        return QStringLiteral("image");
    case QAccessible::Animation:
        return QStringLiteral("animation");
    case QAccessible::ScrollBar:
        return QStringLiteral("scroll bar");
    default:
        // Roles without a word of their own show their number in hexadecimal: a role of value 16
        // reads "role 10".
        return QStringLiteral("role %1").arg(int(iface.role()), 0, 16);
    }
}

QStringList checkAccessibleTree(wcl::Window& window) {
    QStringList problems;
    // withEveryPage() calls this once for the window and once for each page while its tab is in
    // front. The focus is counted again each time, because changing the tab can move it.
    withEveryPage(window, [&](wcl::Window& w) {
        checkWindow(w, problems);
        // The count covers all visible windows of the program, not just `w`. No reporter at all is
        // accepted; only two or more are a problem.
        const QStringList focused = focusReporters();
        if (focused.size() > 1)
            problems.append(
                w.className() +
                QStringLiteral(" shown: %1 objects report the focus: ").arg(focused.size()) +
                focused.join(QStringLiteral(", ")));
    });
    return problems;
}

QStringList accessibleNames(wcl::Window& window) {
    QStringList names;
    withEveryPage(window, [&](wcl::Window& w) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&w);
        // A null interface needs no test here, as walk() returns at once for it. Pages are cut out
        // of the walk because withEveryPage() visits them itself.
        walk(iface, [&](QAccessibleInterface* child) {
            if (auto* page = qobject_cast<wcl::Window*>(child->object()); page && page != &w)
                return false;
            // Runs of white space become one blank, so a name broken over two lines compares as
            // one line of text.
            const QString name = child->text(QAccessible::Name).simplified();
            if (!name.isEmpty())
                names.append(name);
            else if (child->state().focusable && child->object())
                names.append(QStringLiteral("<nameless ") + roleName(*child) + QLatin1Char('>'));
            return !holdsEntries(child->role());
        });
    });
    // The first occurrence stays, so the order of the walk is kept. Two controls with the same
    // name, or two nameless ones with the same role, show as a single entry.
    names.removeDuplicates();
    return names;
}

// Qt WebEngine's view reports the focus of the page inside it as its own, beside the page's
// document; the document is the one a screen reader follows there, and the view's interface
// (which holds the page's tree) is WebEngine's.
bool isWebView(const QAccessibleInterface& iface) {
    // The class is tested by its name, so this file needs neither the WebEngine headers nor its
    // library.
    return iface.object() && iface.object()->inherits("QWebEngineView");
}

QStringList focusReporters() {
    QStringList focused;
    // Starts from every top-level widget, as the focus may be reported in a second window or a
    // popup as well as in the one being checked.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        // A web view is not listed itself, but its children are still walked, so a focused
        // document inside it counts. Tab lists are entered too, so a tab that reports the focus
        // appears beside any other reporter.
        walk(QAccessible::queryAccessibleInterface(top), [&](QAccessibleInterface* iface) {
            if (iface->state().focused && !isWebView(*iface))
                focused.append(describe(*iface));
            // The entries of a list are read by its own interface: the one current entry.
            return !holdsEntries(iface->role()) || iface->role() == QAccessible::PageTabList;
        });
    }
    return focused;
}

} // namespace corvanth::support
