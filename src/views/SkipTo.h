// Probe views: the entries of a skip-to window and its choice. The window's PREINIT builds its
// list from skipToEntries(SkipToTitles of its family); its LISTBOXSELECT calls skipToChoose with
// the 1-based position of the selected entry (0 when none) and closes; the page of the family
// that repaints next applies the choice (ViewPage::expose).
#pragma once

#include "app/ProgramState.h"

#include <string>
#include <vector>

namespace corvanth::views {

// Entry k: a pad (three blanks below 10, one below 100, none from 100 on), k, "  | ", title k.
std::vector<std::string> skipToEntries(const std::vector<std::string>& titles);
void skipToChoose(app::Family family, int position);

} // namespace corvanth::views
