// Window class library: buttons and frames: PUSHBUTTON (a click calls the window method named
// after its label), CHECKBOX, RADIOBUTTON, RADIOBUTTONGROUP (a group box whose radio buttons
// are one exclusive group, each with a value), GROUPBOX.
#pragma once

#include "Control.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace corvanth::wcl {

class PUSHBUTTON : public QPushButton, public Control {
public:
    PUSHBUTTON(Window* window, QWidget* parent);
    QString TEXTVALUE() const override { return text(); }
    void setTEXTVALUE(const QString& t) override { setText(t); }
    void applySpec(const ControlSpec& spec) override;
};

class CHECKBOX : public QCheckBox, public Control {
public:
    CHECKBOX(Window* window, QWidget* parent);
    QString TEXTVALUE() const override { return text(); }
    void setTEXTVALUE(const QString& t) override { setText(t); }
    bool CHECKED() const { return isChecked(); }
    bool VALUE() const { return isChecked(); }
    void setVALUE(bool on) { setChecked(on); }
};

class RADIOBUTTONGROUP;

// A radio button of the `multiline` style breaks its caption at blanks over the lines of its
// place, and the whole place takes a click. In a group, a click presses it (it never lets go of
// itself), and the arrow keys move to the group's next or previous button and press it; each
// button stays a stop of the Tab key.
class RADIOBUTTON : public QRadioButton, public Control {
public:
    RADIOBUTTON(Window* window, QWidget* parent);
    void applySpec(const ControlSpec& spec) override;
    QString TEXTVALUE() const override;
    void setTEXTVALUE(const QString& t) override;
    bool PRESSED() const { return isChecked(); }
    void setPRESSED(bool on) { setChecked(on); }
    bool VALUE() const { return isChecked(); }
    void setVALUE(bool on) { setChecked(on); }
    // The caption as a multi-line button shows it; null for a one-line button.
    QLabel* captionLabel() const { return wrapped_; }
    RADIOBUTTONGROUP* group() const { return group_; }

protected:
    bool hitButton(const QPoint& pos) const override;
    void resizeEvent(QResizeEvent* event) override;
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class RADIOBUTTONGROUP;
    void placeCaption();
    QLabel* wrapped_ = nullptr;
    QPointer<RADIOBUTTONGROUP> group_;
};

class GROUPBOX : public QGroupBox, public Control {
public:
    GROUPBOX(Window* window, QWidget* parent);
    QString TEXTVALUE() const override { return title(); }
    void setTEXTVALUE(const QString& t) override { setTitle(t); }
};

// The group's buttons exclude each other by the group itself, not by Qt's button group, which
// would take every button but the pressed one out of the Tab order.
class RADIOBUTTONGROUP : public GROUPBOX {
public:
    RADIOBUTTONGROUP(Window* window, QWidget* parent);
    // Makes the button one of the group's, standing for `value`.
    void ADDBUTTON(RADIOBUTTON* button, const QVariant& value);
    // The value of the pressed button (invalid when none); setting presses that button.
    QVariant VALUE() const;
    void setVALUE(const QVariant& value);
    QList<RADIOBUTTON*> BUTTONS() const;

private:
    void pressed(RADIOBUTTON* button);
    QList<QPair<QPointer<RADIOBUTTON>, QVariant>> buttons_;
};

} // namespace corvanth::wcl
