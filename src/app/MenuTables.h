// Application frame: what the main and browser menus hold beside their resources, as data: the
// browser commands (they have no bar item), the two tool bars and the commands each building
// disables. The main bar itself, with every popup and command, its event, caption and
// description, is resources/menus/MainMenu.menu, and the two key tables are its .keys files:
// each thing stands in one place.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace corvanth::app {

// A command without a bar item.
struct MenuItemData {
    std::uint16_t id;
    const char* event;   // the event name the command is delivered by
    const char* caption; // "&" marks the mnemonic; "\t" and the key name where it has a key
    const char* description;
};

struct ToolButtonData {
    int image;        // the library's stock image; 0 for a separator
    std::uint16_t id; // 0 for a separator
    const char* toolTip;
    const char* caption; // browser tool bar only
};

// In registration order.
const std::vector<MenuItemData>& browserCommands();
const std::vector<ToolButtonData>& mainToolBar();
const std::vector<ToolButtonData>& browserToolBar();

// Disabled by every build of a menu, in the order they are disabled.
const std::vector<std::uint16_t>& mainInitiallyDisabled();
const std::vector<std::uint16_t>& browserInitiallyDisabled();

} // namespace corvanth::app
