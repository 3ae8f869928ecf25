// Application frame: BookmarkList, the program-wide list of web links that the bookmark window
// shows: the user's own links (QUIST.DBT) in record order, then the supplied links of QUIST.DBF
// that belong to no element (SMT 0), in record order. Start-up builds it once; every change of
// the user's links rebuilds it through this one function.
#pragma once

namespace corvanth::app {

// Empties BookmarkList and reads it again from QUIST.DBT and QUIST.DBF; both tables are left on
// their first row.
void rebuildBookmarkList();

} // namespace corvanth::app
