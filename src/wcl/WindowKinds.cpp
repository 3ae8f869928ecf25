// Window class library: the form window and dialog kinds.
#include "WindowKinds.h"

#include "OtherControls.h"
#include "Services.h"
#include "ShellWindow.h"
#include "UiHook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTextEdit>

namespace corvanth::wcl {

// The two empty tables below add no methods, but give className() the class's own name and link
// lookups to Window's table.
WCL_METHOD_TABLE(DATAWINDOW, Window, WCL_METHOD(CANCEL), WCL_METHOD(COPY), WCL_METHOD(PRINT))
WCL_METHOD_TABLE(DATADIALOG, Window)
WCL_METHOD_TABLE(DIALOGWINDOW, Window)

namespace {
void makeDialog(Window* window, Window* owner) {
    // Qt::Dialog keeps the window top-level although it has a parent; without the flag it would be
    // embedded in its owner.
    window->setParent(owner, Qt::Dialog);
    // The library deletes a window itself after its closing path, so Qt must not delete it on
    // close as well.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
}

// Falls back to the whole text when nothing is selected: with "abc def" in a line edit, selecting
// "def" gives "def", no selection gives "abc def". Other widget kinds give an empty string.
QString selectedText(QWidget* w) {
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->hasSelectedText() ? line->selectedText() : line->text();
    if (auto* edit = qobject_cast<QTextEdit*>(w)) {
        const QString s = edit->textCursor().selectedText();
        return s.isEmpty() ? edit->toPlainText() : s;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        const QString s = plain->textCursor().selectedText();
        return s.isEmpty() ? plain->toPlainText() : s;
    }
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->hasSelectedText() ? label->selectedText() : label->text();
    return {};
}
} // namespace

DATAWINDOW::DATAWINDOW(Window* owner) : Window(owner) {}

void DATAWINDOW::showFrame() {
    if (parentWidget() && !isWindow()) {
        // A tab page or already an MDI child: the container shows it.
        if (auto* shell = qobject_cast<SHELLWINDOW*>(OWNER()); shell && frame() != this)
            frame()->show();
        show();
        return;
    }
    // Owned by the shell, the window becomes an MDI child; with any other owner, or none, the base
    // class places it.
    if (auto* shell = qobject_cast<SHELLWINDOW*>(OWNER())) {
        shell->addChildWindow(this);
        return;
    }
    Window::showFrame();
}

namespace {
// The hosted control whose widget holds `focus`, or null.
HostedControl* hostedAt(const QList<Control*>& controls, QWidget* focus) {
    for (Control* c : controls) {
        auto* box = dynamic_cast<AXCONTROL*>(c);
        // isAncestorOf() is false for the widget itself, so focus on the box needs its own test.
        if (box && box->control() && (box == focus || box->isAncestorOf(focus)))
            return box->control();
    }
    return nullptr;
}
} // namespace

void DATAWINDOW::COPY() {
    QWidget* focus = QApplication::focusWidget();
    QString text;
    if (focus && isAncestorOf(focus)) {
        HostedControl* hosted = hostedAt(controls(), focus);
        text = hosted ? hosted->selectedText() : selectedText(focus);
    }
    // With nothing to copy, return before CLEAR so the clipboard keeps its contents.
    if (text.isEmpty())
        return;
    CLIPBOARD clipboard;
    clipboard.CLEAR();
    clipboard.INSERT(text);
}

void DATAWINDOW::PRINT() {
    QPrinter printer;
    if (!askPrint(printer, this))
        return;
    // A hosted control that prints its own content (a web page) prints it whole.
    for (Control* c : controls()) {
        // The first hosted control whose print() returns true ends the job; otherwise the form is
        // drawn as a picture.
        auto* box = dynamic_cast<AXCONTROL*>(c);
        if (box && box->control() && box->control()->print(printer))
            return;
    }
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    // The largest size of the form's proportions that fits the page: an 800 x 600 surface on a
    // 4000 x 6000 page becomes 4000 x 3000.
    const QSize size = surface()->size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    // Mapping the surface's rectangle onto that viewport lets render() draw in widget pixels while
    // the painter scales.
    painter.setWindow(surface()->rect());
    surface()->render(&painter);
}

DATADIALOG::DATADIALOG(Window* owner) : Window(owner) {
    makeDialog(this, owner);
}

DIALOGWINDOW::DIALOGWINDOW(Window* owner, bool modal) : Window(owner), modal_(modal) {
    makeDialog(this, owner);
}

int DIALOGWINDOW::SHOW() {
    if (!modal_)
        return Window::SHOW();
    // Blocks until the dialog ends and returns the result given to ENDDIALOG.
    return runModal();
}

} // namespace corvanth::wcl
