// Window class library: the registry of installed controls. A control class registers itself
// under its programmatic identifier ("Shell.Explorer"); windows create hosted controls from it,
// and the start-up check asks it whether "Software\Classes\" + identifier can be opened.
#pragma once

#include "HostedControl.h"

#include <QHash>
#include <QString>

#include <memory>

namespace corvanth::wcl {

class ControlRegistry {
public:
    static ControlRegistry& instance();

    void add(const QString& progId, const ControlFactory& factory);
    void remove(const QString& progId);
    bool contains(const QString& progId) const;
    // Null when no control of that identifier is registered.
    std::unique_ptr<HostedControl> create(const QString& progId,
                                          const ControlContext& context) const;

    // The registry-key check: true when `key` is "Software\Classes\" followed by the
    // identifier of a registered control. The "key" is released at once; nothing stays open.
    bool canOpenClassKey(const QString& key) const;

private:
    QHash<QString, ControlFactory> factories_;
};

} // namespace corvanth::wcl
