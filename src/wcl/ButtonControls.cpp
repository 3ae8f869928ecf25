// Window class library: buttons and frames.
#include "ButtonControls.h"

#include "DialogTemplate.h"

namespace corvanth::wcl {

PUSHBUTTON::PUSHBUTTON(Window* window, QWidget* parent)
    : QPushButton(parent), Control(this, window) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { raiseEvent(NAME()); });
}

void PUSHBUTTON::applySpec(const ControlSpec& spec) {
    Control::applySpec(spec);
    setDefault(spec.has(QStringLiteral("default")));
}

CHECKBOX::CHECKBOX(Window* window, QWidget* parent) : QCheckBox(parent), Control(this, window) {}

RADIOBUTTON::RADIOBUTTON(Window* window, QWidget* parent)
    : QRadioButton(parent), Control(this, window) {
    // Grouping is the RADIOBUTTONGROUP's, not the parent widget's.
    setAutoExclusive(false);
}

GROUPBOX::GROUPBOX(Window* window, QWidget* parent) : QGroupBox(parent), Control(this, window) {}

RADIOBUTTONGROUP::RADIOBUTTONGROUP(Window* window, QWidget* parent) : GROUPBOX(window, parent) {
    group_.setExclusive(true);
}

void RADIOBUTTONGROUP::ADDBUTTON(RADIOBUTTON* button, const QVariant& value) {
    if (!button)
        return;
    group_.addButton(button);
    buttons_.append({button, value});
}

QVariant RADIOBUTTONGROUP::VALUE() const {
    for (const auto& [button, value] : buttons_) {
        if (button->isChecked())
            return value;
    }
    return {};
}

void RADIOBUTTONGROUP::setVALUE(const QVariant& value) {
    for (const auto& [button, v] : buttons_) {
        if (v == value)
            button->setChecked(true);
    }
}

QList<RADIOBUTTON*> RADIOBUTTONGROUP::BUTTONS() const {
    QList<RADIOBUTTON*> result;
    for (const auto& b : buttons_)
        result.append(b.first);
    return result;
}

} // namespace corvanth::wcl
