// Test support: the checks of a shown window.
#include "WindowChecks.h"

#include "WindowDriver.h"

#include "wcl/OtherControls.h"
#include "wcl/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolTip>

namespace corvanth::support {

namespace {

// Limits the check for covered controls to widgets a person clicks or types in; labels and group
// boxes may rightly lie under other widgets.
bool isButtonOrEdit(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// The widget a person pointing at the centre of `w` points at, in w's top-level window.
QWidget* underCentre(QWidget* w) {
    // childAt() gives the innermost visible child at the point, or null when there is none, for
    // instance when the centre lies outside the top-level window.
    QWidget* top = w->window();
    return top->childAt(w->mapTo(top, w->rect().center()));
}

// The label of the control of `window` that holds `w`, or the widget's class.
QString whose(const wcl::Window& window, const QWidget* w) {
    if (!w)
        return QStringLiteral("nothing");
    for (wcl::Control* c : window.controls()) {
        if (c->asWidget() == w || c->asWidget()->isAncestorOf(w))
            return c->NAME();
    }
    return QString::fromLatin1(w->metaObject()->className());
}

// QToolTip::hideText() lets a tip linger a moment, still visible with its text; the next
// control's check must not read it.
void hideToolTipNow() {
    // Qt's tip label is a private class, so it is found among the top-level widgets by its object
    // name.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("qtooltip_label"))
            w->hide();
    }
}

void checkControls(wcl::Window& window, QStringList& problems) {
    const QString where = window.className() + QLatin1Char(' ');
    for (wcl::Control* c : window.controls()) {
        QWidget* w = c->asWidget();
        if (!w->isVisible() || !w->isEnabled() || !isButtonOrEdit(w))
            continue;
        QWidget* hit = underCentre(w);
        // An inner part of the control may be hit, such as the viewport of a text edit, so
        // descendants count as the control itself. A null hit is neither, and is reported as
        // covered by "nothing".
        if (hit != w && !w->isAncestorOf(hit))
            problems.append(where + c->NAME() + QStringLiteral(" is covered by ") +
                            whose(window, hit));
    }
    for (const wcl::ControlSpec& spec : window.dialogTemplate().controls) {
        const QString tip = spec.key(QStringLiteral("tip"));
        if (tip.isEmpty())
            continue;
        wcl::Control* c = window.findControl(spec.label);
        if (!c || !c->asWidget()->isVisible())
            continue;
        QWidget* w = c->asWidget();
        // The event goes to the widget under the pointer, as it would from a real mouse. If that
        // is a child without a tip, QApplication passes the event up to its parents, so the
        // control's own tip still appears.
        QWidget* hit = underCentre(w);
        if (!hit)
            hit = w;
        const QPoint global = w->mapToGlobal(w->rect().center());
        hideToolTipNow();
        QHelpEvent rest(QEvent::ToolTip, hit->mapFromGlobal(global), global);
        QApplication::sendEvent(hit, &rest);
        // With no tip visible `shown` stays empty. It then differs from the template's text, which
        // is not empty here, so a missing tip is reported like a wrong one.
        const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
        hideToolTipNow();
        if (shown != tip)
            problems.append(where + spec.label + QStringLiteral(" shows the tool tip \"") + shown +
                            QStringLiteral("\", its template gives \"") + tip + QLatin1Char('"'));
    }
}

} // namespace

// The window is visited before its tabs are touched, then each page in turn. The recursion also
// reaches pages inside pages.
void withEveryPage(wcl::Window& window, const std::function<void(wcl::Window&)>& visit) {
    visit(window);
    for (wcl::Control* c : window.controls()) {
        auto* tabs = dynamic_cast<wcl::TABCONTROL*>(c);
        if (!tabs || !tabs->isVisible())
            continue;
        // The tab in front is remembered and put back after the loop, so the checks leave the
        // window showing the page they found.
        const int shownTab = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            // A page must be in front before it is visited, because the checks pass over controls
            // that are not visible. A tab whose widget is not a wcl::Window is shown but not
            // visited.
            tabs->setCurrentIndex(i);
            settle();
            if (auto* page = qobject_cast<wcl::Window*>(tabs->widget(i)))
                withEveryPage(*page, visit);
        }
        tabs->setCurrentIndex(shownTab);
        settle();
    }
}

QStringList checkShownWindow(wcl::Window& window) {
    QStringList problems;
    withEveryPage(window, [&](wcl::Window& w) { checkControls(w, problems); });
    return problems;
}

} // namespace corvanth::support
