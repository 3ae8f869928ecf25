// Web mode, window side: the address box.
#include "AddressBox.h"

#include "AddressHistory.h"
#include "BrowserWindow.h"

#include "wcl/DialogTemplate.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace corvanth::webmode {

HISTORYBOX::HISTORYBOX(BROWSER* browser, QWidget* toolBar, const QRect& place)
    : COMBOBOX(browser, toolBar), browser_(browser) {
    wcl::ControlSpec spec;
    spec.kind = QStringLiteral("COMBOBOX");
    spec.label = QStringLiteral("HISTORYBOX");
    spec.styles.insert(QStringLiteral("editable"));
    applySpec(spec);
    setInsertPolicy(QComboBox::NoInsert);
    // The place's height is the box with its list dropped down; closed it is one line high.
    const int line = qMax(1, sizeHint().height());
    setGeometry(place.x(), place.y(), place.width(), line);
    setMaxVisibleItems(qMax(1, place.height() / line));
    setMinimumWidth(place.width());
    browserHistory().clear();
}

QString HISTORYBOX::CURRENTTEXT() const {
    return lineEdit() ? lineEdit()->text() : currentText();
}

void HISTORYBOX::UPDATEHISTORY() {
    AddressHistory& history = browserHistory();
    history.update(CURRENTTEXT());
    FILLUSING(history.dropDown());
    setCURRENTTEXT(history.current());
}

void HISTORYBOX::RESETURL() {
    if (browserHistory().entries().size() > 1)
        setCURRENTTEXT(browserHistory().entries().first());
}

void HISTORYBOX::BACK() {
    if (browserHistory().back() && browser_)
        browser_->jump(browserHistory().current());
}

void HISTORYBOX::FORWARD() {
    if (browserHistory().forward() && browser_)
        browser_->jump(browserHistory().current());
}

qint64 HISTORYBOX::DISPATCH(const wcl::Event& message) {
    if (message.message == CB_GETDROPPEDSTATE && lastMessage_ != CB_GETEXTENDEDUI && browser_) {
        if (browser_->jump(CURRENTTEXT()))
            UPDATEHISTORY();
        else
            RESETURL();
    }
    lastMessage_ = message.message;
    return COMBOBOX::DISPATCH(message);
}

bool HISTORYBOX::eventFilter(QObject* watched, QEvent* event) {
    const bool handled = COMBOBOX::eventFilter(watched, event);
    // Enter has been taken as a jump above; the box must not hand it on to the edit field,
    // which would take it again as a choice of the entry with the same text.
    if (event->type() == QEvent::KeyPress && watched == this) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return handled;
}

} // namespace corvanth::webmode
