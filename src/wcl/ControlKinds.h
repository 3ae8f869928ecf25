// Window class library: the one registry of control kinds by the names that templates use.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace corvanth::wcl {

class Control;
class Window;
struct ControlSpec;

class ControlKinds {
public:
    using Factory = std::function<Control*(Window* window, QWidget* parent)>;
    static bool isKnown(const QString& kind);
    // Creates the control of spec.kind on `parent` and applies the spec; null for an unknown kind.
    static Control* create(const ControlSpec& spec, Window* window, QWidget* parent);
};

} // namespace corvanth::wcl
