// Application frame: the building of MAINMENU and BROWSERMENU.
#include "Menus.h"

#include "CommandIds.h"
#include "ProgramState.h"
#include "WindowSupport.h"

namespace corvanth::app {

namespace {
QString text(const char* s) {
    return QString::fromUtf8(s);
}
} // namespace

MAINMENU::MAINMENU(wcl::Window* owner) : MENU(owner) {
    // The bar with every label comes from the resource; nothing else registers its items.
    LOAD(QStringLiteral("MainMenu"));
    build({}, 1, mainToolBar(), std::make_unique<MAINMENU_ACCELERATOR>(), mainInitiallyDisabled());
}

void MAINMENU::build(const std::vector<MenuItemData>& items, int toolBarStyle,
                     const std::vector<ToolButtonData>& buttons,
                     std::unique_ptr<wcl::ACCELERATOR> keys,
                     const std::vector<std::uint16_t>& disabled) {
    for (const MenuItemData& item : items)
        REGISTERITEM(item.id, {text(item.event), text(item.caption), text(item.description), {}});
    AUTOUPDATE(1);
    auto bar = std::make_unique<wcl::TOOLBAR>(toolBarStyle);
    for (const ToolButtonData& b : buttons)
        bar->APPENDITEM(b.image, b.id, text(b.toolTip),
                        toolBarStyle == 2 ? text(b.caption) : QString());
    setTOOLBAR(std::move(bar));
    setACCELERATOR(std::move(keys));
    for (std::uint16_t id : disabled)
        DISABLEITEM(id);
}

// Everything MAINMENU built stays; the browser commands, tool bar and keys come on top.
BROWSERMENU::BROWSERMENU(wcl::Window* owner) : MAINMENU(owner) {
    build(browserCommands(), 2, browserToolBar(), std::make_unique<BROWSERMENU_ACCELERATOR>(),
          browserInitiallyDisabled());
}

bool historyTablesHoldRows() {
    const ProgramState& s = state();
    return (s.morvelDbt && s.morvelDbt->recordCount() > 0) ||
           (s.quistNtx && s.quistNtx->recordCount() > 0);
}

void applyHistoryRule(wcl::MENU& menu) {
    setMenuItems(&menu, {cmd::PurgeHistory, cmd::OpenHistory}, historyTablesHoldRows());
}

} // namespace corvanth::app
