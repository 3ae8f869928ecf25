// Window class library: the registry of installed controls.
#include "ControlRegistry.h"

namespace corvanth::wcl {

namespace {
// Maps programmatic identifiers to factories in one process-wide table, which also answers the
// class-key check without touching a system registry.
const QString kClassesPrefix = QStringLiteral("Software\\Classes\\");
}

ControlRegistry& ControlRegistry::instance() {
    static ControlRegistry registry;
    return registry;
}

void ControlRegistry::add(const QString& progId, const ControlFactory& factory) {
    // A second factory under the same identifier replaces the first.
    factories_.insert(progId, factory);
}

void ControlRegistry::remove(const QString& progId) {
    factories_.remove(progId);
}

bool ControlRegistry::contains(const QString& progId) const {
    return factories_.contains(progId);
}

std::unique_ptr<HostedControl> ControlRegistry::create(const QString& progId,
                                                       const ControlContext& context) const {
    auto it = factories_.constFind(progId);
    // An empty factory counts as missing, since calling an empty std::function throws.
    if (it == factories_.constEnd() || !*it)
        return nullptr;
    return (*it)(context);
}

bool ControlRegistry::canOpenClassKey(const QString& key) const {
    if (!key.startsWith(kClassesPrefix))
        return false;
    const QString progId = key.mid(kClassesPrefix.size());
    // "Software\Classes\Shell.Explorer" looks up "Shell.Explorer"; the prefix alone is refused.
    // The prefix must match in case.
    return !progId.isEmpty() && contains(progId);
}

} // namespace corvanth::wcl
