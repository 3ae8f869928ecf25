// Application frame: BookmarkList, the program-wide list of web links that the bookmark window
// shows: the user's own links (QUIST.DBT) in record order, then the supplied links of QUIST.DBF
// that belong to no element (SMT 0), in record order. Start-up builds it once; every change of
// the user's links rebuilds it through this one function.
#pragma once

namespace corvanth::app {

// Empties BookmarkList and reads it again from QUIST.DBT and QUIST.DBF; both tables are left on
// their first row.
void rebuildBookmarkList();

// Start-up's first build, made when the list is first read (or before its tables close): the
// user's links and the supplied ones are read only when someone asks for them. Every change of
// the user's links rebuilds the list at once, so a due build reads the tables as start-up found
// them.
void markBookmarkListDue();

} // namespace corvanth::app
