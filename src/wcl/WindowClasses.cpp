// Window class library: the registry of window classes by name.
#include "WindowClasses.h"

#include "Window.h"

#include <QHash>

namespace corvanth::wcl {

namespace {
struct ClassEntry {
    WindowKind kind;
    WindowClasses::Factory factory;
};

// The map is built on the first call, so classes can register during static initialisation,
// whatever the order.
QHash<QString, ClassEntry>& classes() {
    static QHash<QString, ClassEntry> registered;
    return registered;
}
} // namespace

void WindowClasses::add(const QString& name, WindowKind kind, Factory factory) {
    // Inserting under a name already present replaces its kind and factory: the last registration
    // wins.
    classes().insert(name, {kind, std::move(factory)});
}

void WindowClasses::remove(const QString& name) {
    classes().remove(name);
}

bool WindowClasses::contains(const QString& name) {
    return classes().contains(name);
}

QStringList WindowClasses::names() {
    QStringList all = classes().keys();
    all.sort();
    return all;
}

WindowKind WindowClasses::kind(const QString& name) {
    // An unregistered name also gives Modeless; contains() tells the two cases apart.
    return classes().value(name, {WindowKind::Modeless, {}}).kind;
}

Window* WindowClasses::open(const QString& name, Window* owner) {
    auto it = classes().constFind(name);
    if (it == classes().constEnd() || !it->factory)
        return nullptr;
    Window* window = it->factory(owner);
    // The registered kind is not consulted here: the virtual SHOW decides, and a modal dialog's
    // returns only once it has ended.
    if (window)
        window->SHOW();
    return window;
}

} // namespace corvanth::wcl
