// Window class library: what every control shares: its id, its label, the window that owns
// it, its tool tip, enabling, showing and focus. A control raises events by name; the owning
// window delivers them to its methods (Window::deliver). Controls hold no system logic.
#pragma once

#include "Event.h"
#include "HyperLabel.h"

#include <QString>
#include <QVariant>

class QWidget;

namespace corvanth::wcl {

class Window;
struct ControlSpec;

class Control {
public:
    Control(QWidget* widget, Window* window);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    QWidget* asWidget() const { return widget_; }
    Window* ownerWindow() const { return window_; }
    int ID() const { return id_; }
    const HYPERLABEL& label() const { return label_; }
    const QString& NAME() const { return label_.NAME; }
    void setHyperLabel(const HYPERLABEL& label);

    // The text a control shows (caption of a button, text of an edit, ...).
    virtual QString TEXTVALUE() const;
    virtual void setTEXTVALUE(const QString& text);
    QString CAPTION() const { return TEXTVALUE(); }
    void setCAPTION(const QString& text) { setTEXTVALUE(text); }

    void ENABLE();
    void DISABLE();
    bool ENABLED() const;
    void SHOW();
    void HIDE();
    bool VISIBLE() const;
    void SETFOCUS();
    void setTOOLTIP(const QString& tip);

    // Applies what the template says beyond the kind: place, text, label, common styles.
    virtual void applySpec(const ControlSpec& spec);

protected:
    // Delivers the event `name` to the owning window's method of that name.
    QVariant raiseEvent(const QString& name, const QVariantList& args = {});

private:
    QWidget* widget_;
    Window* window_;
    int id_ = 0;
    HYPERLABEL label_;
};

} // namespace corvanth::wcl
