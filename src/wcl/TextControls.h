// Window class library: text controls: FIXEDTEXT, SINGLELINEEDIT, MULTILINEEDIT.
#pragma once

#include "Control.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace corvanth::wcl {

// Whether the text wraps is settled in applySpec, but its width is settled only when the control
// is shown, so a longer text set while it is visible keeps the present width.
class FIXEDTEXT : public QLabel, public Control {
public:
    FIXEDTEXT(Window* window, QWidget* parent);
    QString TEXTVALUE() const override { return text(); }
    void setTEXTVALUE(const QString& t) override { setText(t); }
    void applySpec(const ControlSpec& spec) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Never narrows the control: at width 80 with 120 needed and the next control 100 from its
    // left edge, it becomes 100 wide.
    void widenToText();
    bool singleLine_ = false;
};

class SINGLELINEEDIT : public QLineEdit, public Control {
public:
    SINGLELINEEDIT(Window* window, QWidget* parent);
    QString TEXTVALUE() const override { return text(); }
    void setTEXTVALUE(const QString& t) override { setText(t); }
    QString VALUE() const { return text(); }
    void setVALUE(const QString& t) { setText(t); }
    void applySpec(const ControlSpec& spec) override;
};

// applySpec sets read-only either way, but only ever switches on the border, scroll bar and
// no-wrap mode.
class MULTILINEEDIT : public QPlainTextEdit, public Control {
public:
    MULTILINEEDIT(Window* window, QWidget* parent);
    QString TEXTVALUE() const override { return toPlainText(); }
    void setTEXTVALUE(const QString& t) override { setPlainText(t); }
    QString VALUE() const { return toPlainText(); }
    void setVALUE(const QString& t) { setPlainText(t); }
    void applySpec(const ControlSpec& spec) override;
};

} // namespace corvanth::wcl
