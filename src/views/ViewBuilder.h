// Probe views: building a page's view from the knowledge base. The Focused builder reads the
// probe's Focused row of MORVEL.DBF, the Fuzzy builder its Fuzzy row without the elements the
// Focused view of the same workspace shows; both read every member's element and source, make
// the titles, decide each member's Relata flag and store the view in the family's ViewSlot.
//
// The tables are the open ones of app::state() (MORVEL.DBF, HALVOREN.DBF and TESK.DBF with their
// indexes attached). A seek whose result the reading does not test relies on the engine's
// end-of-file reads: an unknown row key gives an empty list.
#pragma once

#include "PageState.h"

#include <cstdint>

namespace corvanth::views {

// The Focused builder (run first in a workspace), then the Fuzzy builder. Each ends with
// whichMetaphors() for member 1.
void buildFocusedView(PageState& page);
void buildFuzzyView(PageState& page);

// The metaphors and modes of the page's current member: the page's MetaphorNumbers and the
// family's ElementMetaphors, ascending by number; both empty for an empty view or a missing
// element. The builders end with it; the page runs it again after every move.
void whichMetaphors(PageState& page);

} // namespace corvanth::views
