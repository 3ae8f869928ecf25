// Application frame: the data of the main and browser menus that their resources do not hold:
// the browser commands, the two tool bars and the commands each building disables.
#include "MenuTables.h"

#include "CommandIds.h"

namespace corvanth::app {

// Supplies the fixed rows from which MAINMENU and BROWSERMENU are put together. Their shared build
// step registers the browser commands, fills a tool bar from one of the button lists, then
// disables the ids of the matching list, walking each in the order written here. Because a
// BROWSERMENU is first built as a MAINMENU, the main lists are applied to it before the browser
// ones. Each table is created at its first call and returned by reference, so callers share one
// unchanging copy.
const std::vector<MenuItemData>& browserCommands() {
    static const std::vector<MenuItemData> items{
        {cmd::Bookmarks, "EXURLS", "&Bookmarks\tCtrl+M",
         "Show a listing of Corvanth's smart-cached web sites"},
        {cmd::SearchWeb, "GOSEARCH", "&Search the web\tCtrl+S",
         "Conduct your own search of the web"},
        {cmd::Home, "GOHOME", "H&ome position\tCtrl+O",
         "Reconstruct the initial display of this view"},
        {cmd::Refresh, "RELOAD", "Re&fresh\tCtrl+F", "Reload current document"},
        {cmd::Cancel, "CANCEL", "C&ancel\tCtrl+A",
         "Cancel the effort to obtain a display from this site"},
        {cmd::Copy, "COPY", "Co&py to clipboard\tCtrl+C",
         "Copy the mouse selection to the clipboard"},
        {cmd::AddBookmark, "URL_ADD", "A&dd this URL to bookmarks\tAlt+D",
         "Add the currently viewed URL to the listing of bookmarks"},
        {cmd::Back, "BACK", "&Back\tCtrl+B", "Go to previous document in list"},
        {cmd::Forward, "FORWARD", "For&ward\tCtrl+W", "Go to next document in list"},
        {cmd::Print, "PRINT", "&Print\tCtrl+P", "Print current window contents"},
        {cmd::ReturnToMain, "RETURNTOMAIN", "&Return to probe function\tCtrl+R",
         "Return to the probe-term mode"},
    };
    return items;
}

// The captions are empty because the build passes them on only for style 2, and this bar is built
// with style 1. A separator row goes through the same APPENDITEM call as a button, so its place
// here is its place in the bar.
const std::vector<ToolButtonData>& mainToolBar() {
    static const std::vector<ToolButtonData> buttons{
        {126, cmd::NewProbe, "Launch a new probe", ""},
        {6, cmd::WebBookmarks, "Examine web bookmarks", ""},
        {2, cmd::OpenHistory, "Redisplay a previous view", ""},
        {0, 0, "", ""},
        {82, cmd::CascadeViews, "Arrange views in a cascade", ""},
        {0, 0, "", ""},
        {34, cmd::CloseTopView, "Close the view in the front", ""},
        {100, cmd::CloseAllViews, "Close all views, start new", ""},
        {0, 0, "", ""},
        {121, cmd::PurgeHistory, "Clear user history", ""},
        {0, 0, "", ""},
        {120, cmd::StartupHelp, "Start-up help", ""},
    };
    return buttons;
}

// Built with style 2, so the captions reach the bar. Copy is the one browser command without a
// button here.
const std::vector<ToolButtonData>& browserToolBar() {
    static const std::vector<ToolButtonData> buttons{
        {35, cmd::ReturnToMain, "Return to the probe mode", "&Return"},
        {90, cmd::Home, "Go to the home position", "&Home"},
        {128, cmd::Forward, "Next Document", "For&w"},
        {127, cmd::Back, "Previous Document", "&Back"},
        {5, cmd::Print, "Print current page", "&Print"},
        {70, cmd::Refresh, "Reload this web site", "Refres&h"},
        {98, cmd::Cancel, "Cancel download attempt", "C&ancel"},
        {0, 0, "", ""},
        {6, cmd::Bookmarks, "Examine Corvanth's bookmarks", "B_&marks"},
        {1, cmd::AddBookmark, "Add this URL site to bookmarks", "A&dd"},
        {63, cmd::SearchWeb, "Search the web", "&Search"},
    };
    return buttons;
}

// PurgeHistory and OpenHistory start disabled even when the history tables hold rows;
// applyHistoryRule must run on the new menu to enable them.
const std::vector<std::uint16_t>& mainInitiallyDisabled() {
    static const std::vector<std::uint16_t> ids{
        cmd::OpenHistory,  cmd::FuzzyView,    cmd::FocusedView,  cmd::CloseAllViews,
        cmd::CloseTopView, cmd::PurgeHistory, cmd::ReturnToProbe};
    return ids;
}

// Cancel, Copy and ReturnToMain are left out, so the build does not disable them.
const std::vector<std::uint16_t>& browserInitiallyDisabled() {
    static const std::vector<std::uint16_t> ids{cmd::Bookmarks, cmd::Print,       cmd::Forward,
                                                cmd::Back,      cmd::AddBookmark, cmd::Refresh,
                                                cmd::Home,      cmd::SearchWeb};
    return ids;
}

} // namespace corvanth::app
