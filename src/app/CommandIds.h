// Application frame: the command identifiers of the main and browser menus. Every window that
// enables or disables a command names it through these constants.
#pragma once

#include <cstdint>

namespace corvanth::app::cmd {

// Main menu bar.
constexpr std::uint16_t File = 21709;           // popup "&File"
constexpr std::uint16_t NewProbe = 21710;       // DRUMEVIEW
constexpr std::uint16_t OpenHistory = 21711;    // DUALHISTORY
constexpr std::uint16_t WebBookmarks = 21713;   // EXURLS
constexpr std::uint16_t ReturnToProbe = 21714;  // RETURNTOMAIN (never enabled)
constexpr std::uint16_t PurgeHistory = 21716;   // CLEARHISTORY
constexpr std::uint16_t Exit = 21717;           // FILEEXIT
constexpr std::uint16_t Views = 21718;          // popup "&Views"
constexpr std::uint16_t CascadeViews = 21719;   // CASCADE_VIEWS
constexpr std::uint16_t CloseTopView = 21720;   // CLOSETOP
constexpr std::uint16_t CloseAllViews = 21721;  // CLOSEALLVIEWS
constexpr std::uint16_t FocusedView = 21723;    // GOFOCUSED
constexpr std::uint16_t FuzzyView = 21724;      // GOFUZZY
constexpr std::uint16_t Help = 21725;           // popup "&Help"
constexpr std::uint16_t StartupHelp = 21726;    // STARTUPHELP
constexpr std::uint16_t CommandCenter = 21727;  // COMMANDCENT
constexpr std::uint16_t IntensiveUse = 21728;   // INTENSIVE
constexpr std::uint16_t ExtensiveUse = 21729;   // EXTENSIVE
constexpr std::uint16_t MetaphorsHelp = 21730;  // MM_HELP
constexpr std::uint16_t HistoryHelp = 21731;    // HISTORYHELP
constexpr std::uint16_t SourcesHelp = 21732;    // SOURCES
constexpr std::uint16_t ClipboardHelp = 21734;  // TOCLIPBOARD
constexpr std::uint16_t FileHelp = 21735;       // TOFILE
constexpr std::uint16_t PrintingHelp = 21736;   // TOPRINT
constexpr std::uint16_t TransferHelp = 21737;   // TRANSFEROUT
constexpr std::uint16_t ElementsUpdate = 21740; // EL_UPDATE
constexpr std::uint16_t About = 21741;          // _HELPABOUT

// Browser commands: tool bar and keys only.
constexpr std::uint16_t Bookmarks = 28529;    // EXURLS
constexpr std::uint16_t SearchWeb = 28530;    // GOSEARCH
constexpr std::uint16_t Home = 28531;         // GOHOME
constexpr std::uint16_t Refresh = 28532;      // RELOAD
constexpr std::uint16_t Cancel = 28533;       // CANCEL
constexpr std::uint16_t Copy = 28534;         // COPY
constexpr std::uint16_t AddBookmark = 28537;  // URL_ADD
constexpr std::uint16_t Back = 28538;         // BACK
constexpr std::uint16_t Forward = 28539;      // FORWARD
constexpr std::uint16_t Print = 28541;        // PRINT
constexpr std::uint16_t ReturnToMain = 28543; // RETURNTOMAIN

} // namespace corvanth::app::cmd
