// Application frame: the menu, tool-bar and key data of the main and browser menus.
#include "MenuTables.h"

#include "CommandIds.h"

namespace corvanth::app {

const std::vector<MenuItemData>& mainMenuItems() {
    static const std::vector<MenuItemData> items{
        {cmd::File, 0, "_FILE", "&File", "Basic operations of Corvanth"},
        {cmd::NewProbe, -1, "DRUMEVIEW", "&New probe\tCtrl+N",
         "Conduct a new probe of the Trellides system"},
        {cmd::OpenHistory, -1, "DUALHISTORY", "&Open history\tCtrl+H",
         "Re-examine a previously viewed Trellide subset"},
        {cmd::WebBookmarks, -1, "EXURLS", "Examine web book&marks\tCtrl+M",
         "Show a listing of Corvanth's smart-cached web sites"},
        {cmd::ReturnToProbe, -1, "RETURNTOMAIN", "Return to &probe mode",
         "End the web mode and show the probe mode"},
        {cmd::PurgeHistory, -1, "CLEARHISTORY", "Purge &history",
         "Remove references to all previous views / start new listing"},
        {cmd::Exit, -1, "FILEEXIT", "E&xit\tAlt+F4", "Quit Corvanth"},
        {cmd::Views, 1, "_VIEWS", "&Views", "Moving among Corvanth's different views"},
        {cmd::CascadeViews, -1, "CASCADE_VIEWS", "Cascade all &views",
         "Layer views on top of each other for easier viewing"},
        {cmd::CloseTopView, -1, "CLOSETOP", "&Close top view", ""},
        {cmd::CloseAllViews, -1, "CLOSEALLVIEWS", "C&lose all views", ""},
        {cmd::FocusedView, -1, "GOFOCUSED", "F&ocused view",
         "Review the focused selection(s) in the current view"},
        {cmd::FuzzyView, -1, "GOFUZZY", "F&uzzy view",
         "Review the fuzzy selection(s) in the current view"},
        {cmd::Help, 2, "HELP", "&Help", "Obtain help and update information."},
        {cmd::StartupHelp, -1, "STARTUPHELP", "Intro&ducing Corvanth\u00ae",
         "Beginning advice on using Corvanth"},
        {cmd::CommandCenter, -1, "COMMANDCENT", "Command ce&nter",
         "Multi-tasking uses of Corvanth"},
        {cmd::IntensiveUse, -1, "INTENSIVE", "&Intensive use",
         "Introduction to Corvanth\u00ae as a presenter of Trellides"},
        {cmd::ExtensiveUse, -1, "EXTENSIVE", "E&xtensive use", "Corvanth\u00ae as a web browser"},
        {cmd::MetaphorsHelp, -1, "MM_HELP", "&Metaphors and modes orientation",
         "Context on the metaphors / modes displays"},
        {cmd::HistoryHelp, -1, "HISTORYHELP", "User &history",
         "Record of usage and easy redisplay of views"},
        {cmd::SourcesHelp, -1, "SOURCES", "&Sources",
         "Proper use of Corvanth's background sources"},
        {cmd::ClipboardHelp, -1, "TOCLIPBOARD", "&Clipboard",
         "Corvanth's use of the Windows Copy and Paste functions"},
        {cmd::FileHelp, -1, "TOFILE", "To &File", ""},
        {cmd::PrintingHelp, -1, "TOPRINT", "&Printing", "How to print the contents of Corvanth"},
        {cmd::TransferHelp, -1, "TRANSFEROUT", "&Transfer out",
         "Complex copying of Corvanth's content to other software"},
        {cmd::ElementsUpdate, -1, "EL_UPDATE", "&Elements update",
         "How to update your Trellide dataset"},
        {cmd::About, -1, "_HELPABOUT", "&About Corvanth", "Trademark and Copyright information"},
    };
    return items;
}

const std::vector<MenuItemData>& browserCommands() {
    static const std::vector<MenuItemData> items{
        {cmd::Bookmarks, -1, "EXURLS", "&Bookmarks\tCtrl+M",
         "Show a listing of Corvanth's smart-cached web sites"},
        {cmd::SearchWeb, -1, "GOSEARCH", "&Search the web\tCtrl+S",
         "Conduct your own search of the web"},
        {cmd::Home, -1, "GOHOME", "H&ome position\tCtrl+O",
         "Reconstruct the initial display of this view"},
        {cmd::Refresh, -1, "RELOAD", "Re&fresh\tCtrl+F", "Reload current document"},
        {cmd::Cancel, -1, "CANCEL", "C&ancel\tCtrl+A",
         "Cancel the effort to obtain a display from this site"},
        {cmd::Copy, -1, "COPY", "Co&py to clipboard\tCtrl+C",
         "Copy the mouse selection to the clipboard"},
        {cmd::AddBookmark, -1, "URL_ADD", "A&dd this URL to bookmarks\tAlt+D",
         "Add the currently viewed URL to the listing of bookmarks"},
        {cmd::Back, -1, "BACK", "&Back\tCtrl+B", "Go to previous document in list"},
        {cmd::Forward, -1, "FORWARD", "For&ward\tCtrl+W", "Go to next document in list"},
        {cmd::Print, -1, "PRINT", "&Print\tCtrl+P", "Print current window contents"},
        {cmd::ReturnToMain, -1, "RETURNTOMAIN", "&Return to probe function\tCtrl+R",
         "Return to the probe-term mode"},
    };
    return items;
}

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

const std::vector<std::uint16_t>& mainInitiallyDisabled() {
    static const std::vector<std::uint16_t> ids{
        cmd::OpenHistory,  cmd::FuzzyView,    cmd::FocusedView,  cmd::CloseAllViews,
        cmd::CloseTopView, cmd::PurgeHistory, cmd::ReturnToProbe};
    return ids;
}

const std::vector<std::uint16_t>& browserInitiallyDisabled() {
    static const std::vector<std::uint16_t> ids{cmd::Bookmarks, cmd::Print,       cmd::Forward,
                                                cmd::Back,      cmd::AddBookmark, cmd::Refresh,
                                                cmd::Home,      cmd::SearchWeb};
    return ids;
}

} // namespace corvanth::app
