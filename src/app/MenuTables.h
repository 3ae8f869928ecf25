// Application frame: the commands of the main and browser menus as data: every popup header and
// command item with its label, and the two tool bars. MAINMENU and BROWSERMENU register and build
// from these; the bar's layout and the two key tables are resources (resources/menus/).
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace corvanth::app {

struct MenuItemData {
    std::uint16_t id;
    int popup;           // 0-based bar position of a popup header; -1 for a command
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

// In registration order: popup, its commands, next popup, ...
const std::vector<MenuItemData>& mainMenuItems();
const std::vector<MenuItemData>& browserCommands();
const std::vector<ToolButtonData>& mainToolBar();
const std::vector<ToolButtonData>& browserToolBar();

// Disabled by every build of a menu, in the order they are disabled.
const std::vector<std::uint16_t>& mainInitiallyDisabled();
const std::vector<std::uint16_t>& browserInitiallyDisabled();

} // namespace corvanth::app
