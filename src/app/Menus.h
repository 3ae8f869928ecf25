// Application frame: the two menu classes and their key tables. MAINMENU (probe mode) carries
// the main bar, the main tool bar and the main keys; BROWSERMENU (web mode) builds all of that,
// then registers the browser commands and puts the browser tool bar and keys in place of the
// main ones. Every build starts from the initial states, whatever an earlier menu had enabled.
#pragma once

#include "MenuTables.h"

#include "wcl/Menu.h"
#include "wcl/Window.h"

namespace corvanth::app {

class MAINMENU_ACCELERATOR : public wcl::ACCELERATOR {
public:
    MAINMENU_ACCELERATOR() : ACCELERATOR(QStringLiteral("MainMenu")) {}
};

class BROWSERMENU_ACCELERATOR : public wcl::ACCELERATOR {
public:
    BROWSERMENU_ACCELERATOR() : ACCELERATOR(QStringLiteral("BrowserMenu")) {}
};

class MAINMENU : public wcl::MENU {
public:
    // The owner is accepted as the callers pass it; the building does not use it.
    explicit MAINMENU(wcl::Window* owner = nullptr);

protected:
    // The building steps after the bar is loaded: register the commands that have no bar item
    // (the browser's), switch on the automatic update with 1, build the tool bar, install the
    // keys, disable the commands that start disabled.
    void build(const std::vector<MenuItemData>& items, int toolBarStyle,
               const std::vector<ToolButtonData>& buttons, std::unique_ptr<wcl::ACCELERATOR> keys,
               const std::vector<std::uint16_t>& disabled);
};

class BROWSERMENU : public MAINMENU {
public:
    explicit BROWSERMENU(wcl::Window* owner = nullptr);
};

// Whether the probe history (MORVEL.DBT) or the web history (QUIST.NTX) holds a row.
bool historyTablesHoldRows();

// Start-up's rule for the history commands: "Purge &history", then "&Open history", enabled
// when the probe history or the web history holds a row, else disabled, on `menu`.
void applyHistoryRule(wcl::MENU& menu);

} // namespace corvanth::app
