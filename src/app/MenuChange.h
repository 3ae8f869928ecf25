// Application frame: one change of a shell menu item, as the windows' logic decides it and the
// window support applies it (applyMenuChanges).
#pragma once

#include <cstdint>

namespace corvanth::app {

struct MenuChange {
    std::uint16_t command;
    bool enable;
    bool operator==(const MenuChange&) const = default;
};

} // namespace corvanth::app
