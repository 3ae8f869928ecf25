// Window class library: LISTBOX and COMBOBOX. Items are filled with texts or {text, value}
// pairs; positions are 1-based in the order shown (the sorted style keeps them in order of
// their texts without regard to case, an entry after those equal to it). A change of
// the selection made by the user raises LISTBOXSELECT, a double click LISTBOXCLICK; changes
// made by the program raise nothing. A combo box hands its raw messages to DISPATCH first.
#pragma once

#include "Control.h"

#include <QByteArray>
#include <QColor>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QListView>
#include <QPair>
#include <QVector>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanth::wcl {

using ListItems = QVector<QPair<QString, QVariant>>;

// The library's predefined colours by number (1 dark blue, 4 dark red, 7 white, ...).
QColor PREDEFINEDCOLOR(int number);

class ListEntries;

// A list box shows its entries through a model of its own; each entry's text is made only
// when it is asked for (painted, read), so a list of many thousand entries filled from 8-bit
// texts keeps them in one block of their bytes.
class LISTBOX : public QListView, public Control {
public:
    using Converter = std::function<QString(std::string_view)>;

    LISTBOX(Window* window, QWidget* parent);
    ~LISTBOX() override;
    void applySpec(const ControlSpec& spec) override;

    void FILLUSING(const QStringList& texts);
    void FILLUSING(const ListItems& items);
    // Entries without values from stored 8-bit texts, each shown as `convert` makes it.
    void FILLUSING(const std::vector<std::string>& texts, const Converter& convert);
    void ADDITEM(const QString& text, const QVariant& value = {});
    void CLEAR();
    int ITEMCOUNT() const { return count(); }
    int count() const;
    // 0-based, -1 for none: the entry the focus marks.
    int currentRow() const { return currentIndex().row(); }
    void setCurrentRow(int row);
    void setCurrentRow(int row, QItemSelectionModel::SelectionFlags command);
    QString GETITEM(int itemNo) const;
    QVariant GETVALUE(int itemNo) const;
    // 1-based; 0 when nothing is selected.
    int CURRENTITEMNO() const;
    void setCURRENTITEMNO(int itemNo);
    QString CURRENTTEXT() const;
    QVariant VALUE() const;
    // Multiple selection.
    int SELECTEDCOUNT() const;
    int FIRSTSELECTED();
    int NEXTSELECTED();
    void TEXTCOLOR(const QColor& colour);
    void BACKGROUND(const QColor& colour);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QVector<int> selectedNumbers() const;
    ListEntries* entries_;
    int nextSelected_ = 0;
    bool sorted_ = false;
    bool programmatic_ = false;
};

class COMBOBOX : public QComboBox, public Control {
public:
    // Raw messages the combo box hands to DISPATCH.
    enum : unsigned { WM_KEYDOWN = 0x0100, CB_GETEXTENDEDUI = 0x0156, CB_GETDROPPEDSTATE = 0x0157 };

    COMBOBOX(Window* window, QWidget* parent);
    void applySpec(const ControlSpec& spec) override;
    QString TEXTVALUE() const override { return CURRENTTEXT(); }
    void setTEXTVALUE(const QString& t) override { setCURRENTTEXT(t); }

    void FILLUSING(const QStringList& texts);
    void FILLUSING(const ListItems& items);
    void ADDITEM(const QString& text, const QVariant& value = {});
    void CLEAR();
    int ITEMCOUNT() const { return count(); }
    int CURRENTITEMNO() const { return currentIndex() + 1; }
    void setCURRENTITEMNO(int itemNo);
    // The edit field's text of an editable box, else the selected entry's.
    virtual QString CURRENTTEXT() const;
    void setCURRENTTEXT(const QString& text);
    QVariant VALUE() const { return currentData(); }
    void TEXTCOLOR(const QColor& colour);
    void BACKGROUND(const QColor& colour);

    // Sees every raw message before the library; the library's handling is the owning window's
    // DISPATCH method when it has one, else nothing (0). Subclasses hand on to this.
    virtual qint64 DISPATCH(const Event& message);

    void showPopup() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint64 sendMessage(unsigned message, qint64 wParam = 0);
    bool sorted_ = false;
    bool programmatic_ = false;
    bool listScrollBar_ = false;
};

} // namespace corvanth::wcl
