// Window class library: list and combo boxes.
#include "ListControls.h"

#include "DialogTemplate.h"
#include "Window.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>

#include <algorithm>

namespace corvanth::wcl {

QColor PREDEFINEDCOLOR(int number) {
    switch (number) {
    case 1:
        return QColor(0, 0, 128); // dark blue: list text
    case 2:
        return QColor(0, 128, 0);
    case 3:
        return QColor(0, 128, 128);
    case 4:
        return QColor(128, 0, 0); // dark red
    case 5:
        return QColor(128, 0, 128);
    case 6:
        return QColor(128, 128, 0);
    case 7:
        return QColor(255, 255, 255); // white: list background
    case 8:
        return QColor(0, 0, 0);
    default:
        return QColor(192, 192, 192);
    }
}

namespace {
void setColour(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = w->palette();
    palette.setColor(role, colour);
    w->setPalette(palette);
}

ListItems itemsOf(const QStringList& texts) {
    ListItems items;
    for (const QString& t : texts)
        items.append({t, QVariant()});
    return items;
}

// Where a new entry goes: at the end, or in a sorted list after every entry whose text is not
// greater without regard to case (as the platform's sorted lists keep them).
template <class TextAt>
int sortedPlace(int count, const QString& text, TextAt textAt, bool sorted) {
    if (!sorted)
        return count;
    int at = 0;
    while (at < count && textAt(at).compare(text, Qt::CaseInsensitive) <= 0)
        ++at;
    return at;
}

// Sets `flag` for the duration of a programmatic change, so no event is raised for it.
class Quiet {
public:
    explicit Quiet(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~Quiet() { flag_ = old_; }

private:
    bool& flag_;
    bool old_;
};
} // namespace

// ---- LISTBOX

LISTBOX::LISTBOX(Window* window, QWidget* parent) : QListWidget(parent), Control(this, window) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Every entry is one line of text: the list lays out thousands of them without measuring
    // each.
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!programmatic_)
            raiseEvent(QStringLiteral("LISTBOXSELECT"), {CURRENTITEMNO()});
    });
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this] { raiseEvent(QStringLiteral("LISTBOXCLICK"), {CURRENTITEMNO()}); });
}

void LISTBOX::applySpec(const ControlSpec& spec) {
    Control::applySpec(spec);
    if (spec.has(QStringLiteral("multiple")))
        setSelectionMode(QAbstractItemView::MultiSelection);
    sorted_ = spec.has(QStringLiteral("sorted"));
    if (spec.has(QStringLiteral("vscroll")))
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (spec.has(QStringLiteral("hscroll")))
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void LISTBOX::FILLUSING(const QStringList& texts) {
    if (sorted_) {
        FILLUSING(itemsOf(texts));
        return;
    }
    // Entries without values, in the order given: made in one insertion, not one at a time
    // (a history of many thousand lines).
    Quiet quiet(programmatic_);
    clear();
    addItems(texts);
}

void LISTBOX::FILLUSING(const ListItems& items) {
    Quiet quiet(programmatic_);
    clear();
    for (const auto& [text, value] : items)
        ADDITEM(text, value);
}

void LISTBOX::ADDITEM(const QString& text, const QVariant& value) {
    Quiet quiet(programmatic_);
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, value);
    insertItem(sortedPlace(
                   count(), text, [this](int at) { return this->item(at)->text(); }, sorted_),
               item);
}

void LISTBOX::CLEAR() {
    Quiet quiet(programmatic_);
    clear();
}

void LISTBOX::keyPressEvent(QKeyEvent* event) {
    // A list with no entry selected: the first arrow key selects the first entry, not the one
    // after the entry the focus marks, and also when the focus already marks the first entry
    // (as it does once the list has taken the focus in an active window).
    const bool arrow = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    if (arrow && count() > 0 && selectionMode() == QAbstractItemView::SingleSelection &&
        selectedItems().isEmpty()) {
        setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
        scrollToItem(item(0));
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

QString LISTBOX::GETITEM(int itemNo) const {
    const QListWidgetItem* i = item(itemNo - 1);
    return i ? i->text() : QString();
}

QVariant LISTBOX::GETVALUE(int itemNo) const {
    const QListWidgetItem* i = item(itemNo - 1);
    return i ? i->data(Qt::UserRole) : QVariant();
}

int LISTBOX::CURRENTITEMNO() const {
    if (selectionMode() == QAbstractItemView::MultiSelection)
        return currentRow() + 1;
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? 0 : row(selected.first()) + 1;
}

void LISTBOX::setCURRENTITEMNO(int itemNo) {
    Quiet quiet(programmatic_);
    if (itemNo < 1 || itemNo > count()) {
        clearSelection();
        return;
    }
    setCurrentRow(itemNo - 1, QItemSelectionModel::ClearAndSelect);
}

QString LISTBOX::CURRENTTEXT() const {
    return GETITEM(CURRENTITEMNO());
}

QVariant LISTBOX::VALUE() const {
    return GETVALUE(CURRENTITEMNO());
}

QVector<int> LISTBOX::selectedNumbers() const {
    QVector<int> numbers;
    for (int r = 0; r < count(); ++r) {
        if (item(r)->isSelected())
            numbers.append(r + 1);
    }
    return numbers;
}

int LISTBOX::SELECTEDCOUNT() const {
    return static_cast<int>(selectedNumbers().size());
}

int LISTBOX::FIRSTSELECTED() {
    const QVector<int> numbers = selectedNumbers();
    nextSelected_ = numbers.isEmpty() ? 0 : numbers.first();
    return nextSelected_;
}

int LISTBOX::NEXTSELECTED() {
    if (nextSelected_ == 0)
        return 0;
    for (int n : selectedNumbers()) {
        if (n > nextSelected_) {
            nextSelected_ = n;
            return n;
        }
    }
    nextSelected_ = 0;
    return 0;
}

void LISTBOX::SELECTITEM(int itemNo, bool on) {
    Quiet quiet(programmatic_);
    if (QListWidgetItem* i = item(itemNo - 1))
        i->setSelected(on);
}

void LISTBOX::TEXTCOLOR(const QColor& colour) {
    setColour(this, QPalette::Text, colour);
}
void LISTBOX::BACKGROUND(const QColor& colour) {
    setColour(this, QPalette::Base, colour);
}

// ---- COMBOBOX

COMBOBOX::COMBOBOX(Window* window, QWidget* parent) : QComboBox(parent), Control(this, window) {
    connect(this, qOverload<int>(&QComboBox::activated), this, [this] {
        if (!programmatic_)
            raiseEvent(QStringLiteral("LISTBOXSELECT"), {CURRENTITEMNO()});
    });
}

void COMBOBOX::applySpec(const ControlSpec& spec) {
    Control::applySpec(spec);
    sorted_ = spec.has(QStringLiteral("sorted"));
    setEditable(spec.has(QStringLiteral("editable")));
    if (spec.has(QStringLiteral("dropdownlist"))) {
        // The template's height is that of the box with its list dropped down; closed, the box
        // is one line high, and the list shows as many entries as that height holds.
        const int dropped = height();
        const int line = std::max(1, sizeHint().height());
        resize(width(), line);
        setMaxVisibleItems(std::max(1, dropped / line));
    }
    // The scroll bar a template asks for shows in the dropped list also while its entries fit
    // (set when the list first drops: the box makes its list only when asked for it).
    listScrollBar_ = spec.has(QStringLiteral("vscroll"));
    if (lineEdit())
        lineEdit()->installEventFilter(this);
    installEventFilter(this);
}

void COMBOBOX::FILLUSING(const QStringList& texts) {
    FILLUSING(itemsOf(texts));
}

void COMBOBOX::FILLUSING(const ListItems& items) {
    Quiet quiet(programmatic_);
    clear();
    for (const auto& [text, value] : items)
        ADDITEM(text, value);
}

void COMBOBOX::ADDITEM(const QString& text, const QVariant& value) {
    Quiet quiet(programmatic_);
    insertItem(sortedPlace(
                   count(), text, [this](int at) { return itemText(at); }, sorted_),
               text, value);
}

void COMBOBOX::CLEAR() {
    Quiet quiet(programmatic_);
    clear();
}

void COMBOBOX::setCURRENTITEMNO(int itemNo) {
    Quiet quiet(programmatic_);
    setCurrentIndex(itemNo - 1);
}

QString COMBOBOX::CURRENTTEXT() const {
    return currentText();
}

void COMBOBOX::setCURRENTTEXT(const QString& text) {
    Quiet quiet(programmatic_);
    if (isEditable())
        setEditText(text);
    else
        setCurrentIndex(findText(text));
}

void COMBOBOX::TEXTCOLOR(const QColor& colour) {
    setColour(this, QPalette::Text, colour);
    setColour(this, QPalette::ButtonText, colour);
}
void COMBOBOX::BACKGROUND(const QColor& colour) {
    setColour(this, QPalette::Base, colour);
    setColour(this, QPalette::Button, colour);
}

qint64 COMBOBOX::DISPATCH(const Event& message) {
    if (ownerWindow() && ownerWindow()->hasMethod(QStringLiteral("DISPATCH")))
        return ownerWindow()->SEND(QStringLiteral("DISPATCH"), message).toLongLong();
    return 0;
}

qint64 COMBOBOX::sendMessage(unsigned message, qint64 wParam) {
    Event e;
    e.name = QStringLiteral("DISPATCH");
    e.control = this;
    e.message = message;
    e.wParam = wParam;
    return DISPATCH(e);
}

bool COMBOBOX::eventFilter(QObject* watched, QEvent* event) {
    // A person's keys reach the box itself, also an editable one: the box is its edit field's
    // focus proxy and hands the edit field the keys without passing them through here. A key
    // sent to the edit field itself takes the same way, through the box, so that each key is
    // seen once.
    if (event->type() == QEvent::KeyPress && lineEdit() && watched == lineEdit()) {
        QCoreApplication::sendEvent(this, event);
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched == this) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        sendMessage(WM_KEYDOWN, key);
        // The platform's combo box asks for its dropped state when Enter is pressed in its
        // edit field; that query, without the extended-UI query before it, is what shows Enter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            sendMessage(CB_GETDROPPEDSTATE);
    }
    return QComboBox::eventFilter(watched, event);
}

void COMBOBOX::showPopup() {
    if (listScrollBar_)
        view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sendMessage(CB_GETEXTENDEDUI);
    sendMessage(CB_GETDROPPEDSTATE);
    QComboBox::showPopup();
}

} // namespace corvanth::wcl
