// Window class library: buttons and frames: PUSHBUTTON (a click calls the window method named
// after its label), CHECKBOX, RADIOBUTTON, RADIOBUTTONGROUP (a group box whose radio buttons
// are one exclusive group, each with a value), GROUPBOX.
#pragma once

#include "Control.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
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
    void setCHECKED(bool on) { setChecked(on); }
    bool VALUE() const { return isChecked(); }
    void setVALUE(bool on) { setChecked(on); }
};

// A radio button of the `multiline` style breaks its caption at blanks over the lines of its
// place, and the whole place takes a click.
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

protected:
    bool hitButton(const QPoint& pos) const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCaption();
    QLabel* wrapped_ = nullptr;
};

class GROUPBOX : public QGroupBox, public Control {
public:
    GROUPBOX(Window* window, QWidget* parent);
    QString TEXTVALUE() const override { return title(); }
    void setTEXTVALUE(const QString& t) override { setTitle(t); }
};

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
    QButtonGroup group_;
    QList<QPair<RADIOBUTTON*, QVariant>> buttons_;
};

} // namespace corvanth::wcl
