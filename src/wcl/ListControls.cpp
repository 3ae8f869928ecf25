// Window class library: list and combo boxes.
#include "ListControls.h"

#include "DialogTemplate.h"
#include "Window.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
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

// The entries of a list box: texts with their values, or stored 8-bit texts in one block with
// where each begins, converted one at a time when asked for.
class ListEntries : public QAbstractListModel {
public:
    explicit ListEntries(QObject* parent) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        if (parent.isValid())
            return 0;
        return static_cast<int>(compact() ? starts_.size() - 1 : entries_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (index.parent().isValid() || index.row() < 0 || index.row() >= rowCount())
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return text(index.row());
        if (role == Qt::UserRole)
            return value(index.row());
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
    }

    QString text(int row) const {
        if (row < 0 || row >= rowCount())
            return {};
        if (!compact())
            return entries_[static_cast<std::size_t>(row)].first;
        const auto at = static_cast<std::size_t>(row);
        const std::size_t begin = starts_[at];
        return convert_(std::string_view(bytes_.constData() + begin, starts_[at + 1] - begin));
    }

    QVariant value(int row) const {
        if (compact() || row < 0 || row >= rowCount())
            return {};
        return entries_[static_cast<std::size_t>(row)].second;
    }

    void fill(std::vector<QPair<QString, QVariant>> entries) {
        beginResetModel();
        dropCompact();
        entries_ = std::move(entries);
        endResetModel();
    }

    void fill(const std::vector<std::string>& texts, const LISTBOX::Converter& convert) {
        beginResetModel();
        entries_.clear();
        entries_.shrink_to_fit();
        std::size_t total = 0;
        for (const std::string& t : texts)
            total += t.size();
        bytes_.clear();
        bytes_.reserve(static_cast<qsizetype>(total));
        starts_.clear();
        starts_.reserve(texts.size() + 1);
        for (const std::string& t : texts) {
            starts_.push_back(static_cast<std::size_t>(bytes_.size()));
            bytes_.append(t.data(), static_cast<qsizetype>(t.size()));
        }
        starts_.push_back(static_cast<std::size_t>(bytes_.size()));
        convert_ = convert;
        endResetModel();
    }

    void insert(int row, const QString& text, const QVariant& value) {
        if (compact()) {
            // An entry added to stored texts: from here on every entry keeps its text.
            std::vector<QPair<QString, QVariant>> all;
            all.reserve(starts_.size());
            for (int r = 0; r < rowCount(); ++r)
                all.push_back({this->text(r), QVariant()});
            dropCompact();
            entries_ = std::move(all);
        }
        beginInsertRows({}, row, row);
        entries_.insert(entries_.begin() + row, {text, value});
        endInsertRows();
    }

    void clear() { fill(std::vector<QPair<QString, QVariant>>()); }

private:
    bool compact() const { return !starts_.empty(); }
    void dropCompact() {
        bytes_.clear();
        bytes_.squeeze();
        starts_.clear();
        starts_.shrink_to_fit();
        convert_ = nullptr;
    }

    std::vector<QPair<QString, QVariant>> entries_;
    QByteArray bytes_;
    std::vector<std::size_t> starts_;
    LISTBOX::Converter convert_;
};

LISTBOX::LISTBOX(Window* window, QWidget* parent)
    : QListView(parent), Control(this, window), entries_(new ListEntries(this)) {
    setModel(entries_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Every entry is one line of text: the list lays out thousands of them without measuring
    // each.
    setUniformItemSizes(true);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!programmatic_)
            raiseEvent(QStringLiteral("LISTBOXSELECT"), {CURRENTITEMNO()});
    });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this] { raiseEvent(QStringLiteral("LISTBOXCLICK"), {CURRENTITEMNO()}); });
}

LISTBOX::~LISTBOX() = default;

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

int LISTBOX::count() const {
    return entries_->rowCount();
}

void LISTBOX::setCurrentRow(int row) {
    const QModelIndex index = entries_->index(row, 0);
    if (index.isValid())
        setCurrentIndex(index);
}

void LISTBOX::setCurrentRow(int row, QItemSelectionModel::SelectionFlags command) {
    const QModelIndex index = entries_->index(row, 0);
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, command);
}

void LISTBOX::FILLUSING(const QStringList& texts) {
    if (sorted_) {
        FILLUSING(itemsOf(texts));
        return;
    }
    // Entries without values, in the order given: made in one insertion, not one at a time
    // (a history of many thousand lines).
    Quiet quiet(programmatic_);
    std::vector<QPair<QString, QVariant>> entries;
    entries.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& t : texts)
        entries.push_back({t, QVariant()});
    selectionModel()->clear();
    entries_->fill(std::move(entries));
}

void LISTBOX::FILLUSING(const std::vector<std::string>& texts, const Converter& convert) {
    if (sorted_) {
        QStringList shown;
        shown.reserve(static_cast<qsizetype>(texts.size()));
        for (const std::string& t : texts)
            shown.append(convert(t));
        FILLUSING(itemsOf(shown));
        return;
    }
    Quiet quiet(programmatic_);
    selectionModel()->clear();
    entries_->fill(texts, convert);
}

void LISTBOX::FILLUSING(const ListItems& items) {
    Quiet quiet(programmatic_);
    CLEAR();
    for (const auto& [text, value] : items)
        ADDITEM(text, value);
}

void LISTBOX::ADDITEM(const QString& text, const QVariant& value) {
    Quiet quiet(programmatic_);
    entries_->insert(sortedPlace(
                         count(), text, [this](int at) { return entries_->text(at); }, sorted_),
                     text, value);
}

void LISTBOX::CLEAR() {
    Quiet quiet(programmatic_);
    selectionModel()->clear();
    entries_->clear();
}

void LISTBOX::keyPressEvent(QKeyEvent* event) {
    // A list with no entry selected: the first arrow key selects the first entry, not the one
    // after the entry the focus marks, and also when the focus already marks the first entry
    // (as it does once the list has taken the focus in an active window).
    const bool arrow = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    if (arrow && count() > 0 && selectionMode() == QAbstractItemView::SingleSelection &&
        !selectionModel()->hasSelection()) {
        setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
        scrollTo(entries_->index(0, 0));
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

QString LISTBOX::GETITEM(int itemNo) const {
    return entries_->text(itemNo - 1);
}

QVariant LISTBOX::GETVALUE(int itemNo) const {
    return entries_->value(itemNo - 1);
}

int LISTBOX::CURRENTITEMNO() const {
    if (selectionMode() == QAbstractItemView::MultiSelection)
        return currentRow() + 1;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? 0 : selected.first().row() + 1;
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
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        numbers.append(index.row() + 1);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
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
