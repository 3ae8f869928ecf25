// Test support: the checks of a window used with the keyboard alone.
#include "KeyboardChecks.h"

#include "WindowChecks.h"
#include "WindowDriver.h"

#include "wcl/Window.h"

#include <QApplication>
#include <QTest>

namespace corvanth::support {

namespace {

// The control of `window` (not of a page in it) that is or holds `w`.
wcl::Control* controlHolding(const wcl::Window& window, const QWidget* w) {
    // Focus often rests on an inner widget, such as the line edit of a combo box, so a control
    // also counts when it merely contains `w`. The first match in controls() wins; null gives no
    // control.
    for (wcl::Control* c : window.controls()) {
        if (w && (c->asWidget() == w || c->asWidget()->isAncestorOf(w)))
            return c;
    }
    return nullptr;
}

QString where(const QWidget* w) {
    if (!w)
        return QStringLiteral("nothing");
    // Climbs from `w` itself to the nearest window, so a widget on a page is named after the page
    // and not after the frame around it. Outside any such window only the widget's class is given.
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (const auto* window = qobject_cast<const wcl::Window*>(p)) {
            const wcl::Control* c = controlHolding(*window, w);
            return window->className() + QLatin1Char(' ') +
                   (c ? c->NAME() : QString::fromLatin1(w->metaObject()->className()));
        }
    }
    return QString::fromLatin1(w->metaObject()->className());
}

void checkOne(wcl::Window& window, QStringList& problems) {
    const QString name = window.className() + QLatin1Char(' ');
    QStringList expected;
    // The template's order is the order Tab must follow. Hidden and disabled controls are left
    // out, as Qt's Tab passes over them.
    for (const wcl::ControlSpec& spec : window.dialogTemplate().controls) {
        wcl::Control* c = window.findControl(spec.label);
        if (spec.has(QStringLiteral("tabstop")) && c && c->asWidget()->isVisible() &&
            c->asWidget()->isEnabled())
            expected.append(spec.label);
    }
    // Without a tab stop there is nothing to compare, and first() below needs a list that is not
    // empty.
    if (expected.isEmpty())
        return;
    // Start where a person reaching the window would: on its first tab stop.
    window.findControl(expected.first())->SETFOCUS();
    settle();
    // tabCycle() lists only what a Tab leads to, so the starting control is put in front. It also
    // takes the current focus as the end of its round, so the focus has to be set before it is
    // called.
    const QStringList reached = QStringList{expected.first()} + tabCycle(window);
    QStringList order;
    // Keeps the first visit to each expected stop and drops the rest. With stops A, B, C and a
    // round of A, C, B, A, `order` becomes A, C, B.
    for (const QString& label : reached) {
        if (expected.contains(label) && !order.contains(label))
            order.append(label);
    }
    for (const QString& label : expected) {
        if (!order.contains(label))
            problems.append(name + label +
                            QStringLiteral(" is a tab stop that Tab does not reach (Tab gives: ") +
                            reached.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    // Stops that were never reached have been reported above, so they are taken out before the
    // orders are compared. With A, B, C expected and A, C reached, B gives one line and no second
    // one about the order.
    QStringList expectedReached = expected;
    expectedReached.erase(std::remove_if(expectedReached.begin(), expectedReached.end(),
                                         [&](const QString& l) { return !order.contains(l); }),
                          expectedReached.end());
    if (order != expectedReached)
        problems.append(name + QStringLiteral("Tab goes ") + order.join(QStringLiteral(", ")) +
                        QStringLiteral("; its template orders ") +
                        expectedReached.join(QStringLiteral(", ")));
}

} // namespace

void keyWithFocus(int key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = QApplication::focusWidget();
    // With no focus widget the key goes to the active window, so a window in which nothing has the
    // focus yet can still be given keys.
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        throw std::runtime_error("no widget has the focus and no window is active");
    QTest::keyClick(target, Qt::Key(key), modifiers);
    settle();
}

QString focusedControl(const wcl::Window& window) {
    wcl::Control* c = controlHolding(window, QApplication::focusWidget());
    return c ? c->NAME() : QString();
}

QStringList tabCycle(wcl::Window& window, int limit) {
    QStringList reached;
    QWidget* start = QApplication::focusWidget();
    // The control is added before the test for the start, so a full round ends with the control it
    // began on. `limit` ends a round that never returns, for instance when the focus is caught
    // between two other widgets.
    for (int i = 0; i < limit; ++i) {
        keyWithFocus(Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        const wcl::Control* c = controlHolding(window, now);
        reached.append(c ? c->NAME() : QLatin1Char('(') + where(now) + QLatin1Char(')'));
        if (now == start)
            break;
    }
    return reached;
}

QStringList checkTabOrder(wcl::Window& window) {
    QStringList problems;
    withEveryPage(window, [&](wcl::Window& w) { checkOne(w, problems); });
    return problems;
}

} // namespace corvanth::support
