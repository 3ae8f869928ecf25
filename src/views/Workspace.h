// Probe views: what a probe workspace decides apart from its window: counting itself in
// OpenViewCount and taking a slot number (with the 24-workspace limit), the probe-history line
// and its record in MORVEL.DBT, the caption, and the "&Views" menu items that follow the count.
//
// The workspace window drives it:
//   PREINIT    if (workspacePreInit() == PreInit::LimitReached) { beep; the notice
//              (kFreshStartTitle, kFreshStartText, stop icon); closeTablesForFreshStart(); end }
//              else the busy pointer
//   POSTINIT   caption := workspacePostInit(today's date text); enable the system menu; apply
//              historyMenuChanges(), then kWorkspaceStatusText, then buttonSet()
//   CLOSETOP   close the window; apply workspaceCloseTop()
#pragma once

#include "app/MenuChange.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvanth::views {

inline constexpr std::string_view kFreshStartTitle = "Corvanth\u00AE";
inline constexpr std::string_view kFreshStartText =
    "The view-building process needs a fresh start!     Corvanth will quit now.      "
    "Re-open Corvanth and choose your most promising views from [  File .../ History  ].";
inline constexpr std::string_view kWorkspaceStatusText =
    "Citation(s) illustrating your selected probe term";
inline constexpr int kHistoryLineWidth = 58; // MORVEL.DBT field NUMBLE

enum class PreInit { Build, LimitReached };

// One change of a shell menu item, in the order the window applies them.
using app::MenuChange;

// Counts the new workspace and takes its slot number; restarts the numbering (and empties
// ShownElementSet) when no workspace is counted as open. LimitReached for the 25th workspace
// since the last restart: nothing of it may be built or recorded.
PreInit workspacePreInit();
// After the notice of the limit: closes MORVEL.DBF, MORVEL.DBT, HALVOREN.DBF and TESK.DBF, in
// this order, before the program ends.
void closeTablesForFreshStart();

// The probe term as the caption and the history line use it: without trailing blanks, and
// without anything from its first "(" on (a blank before the bracket stays).
std::string probeTermForHistory(std::string_view term);
// "<term> | <date>", cut to the width of NUMBLE.
std::string probeHistoryLine(std::string_view term, std::string_view date);

// Appends the history line of ProbeSelection with `date` (the day's date as text) to MORVEL.DBT
// and commits; returns the caption.
std::string workspacePostInit(std::string_view date);
// "&Open history" and "Purge &history" become enabled with every new workspace.
std::vector<MenuChange> historyMenuChanges();
// The "&Views" items that follow OpenViewCount (then the window repaints the shell).
std::vector<MenuChange> buttonSet();
// "&Close top view" on a workspace: OpenViewCount lowered while above 0, then buttonSet().
std::vector<MenuChange> workspaceCloseTop();

} // namespace corvanth::views
