// Probe views: the workspace's counting, history line and menu decisions.
#include "Workspace.h"

#include "app/CommandIds.h"
#include "app/ProgramState.h"
#include "app/TextRules.h"
#include "app/layouts/TableLayouts.h"

namespace corvanth::views {

namespace {

using app::state;

// Skips a null or already closed table, so a repeated call does nothing more. The table object
// stays owned by the program state.
void closeTable(std::unique_ptr<table::Table>& t) {
    if (t && t->isOpen())
        t->close();
}

} // namespace

PreInit workspacePreInit() {
    auto& s = state();
    // Closing a workspace does not give its slot back. Open three, close two, and the next one
    // gets slot 4; only a count of 0 restarts at 1.
    if (s.openViewCount <= 0) {
        s.viewSlotCounter = 0;
        s.shownElements.clear();
    }
    ++s.openViewCount;
    ++s.viewSlotCounter;
    // Tested after the increment, so slot 24 still builds and 25 is refused. A refused workspace
    // has already raised both counters.
    return s.viewSlotCounter > app::kViewSlots ? PreInit::LimitReached : PreInit::Build;
}

void closeTablesForFreshStart() {
    auto& s = state();
    closeTable(s.morvelDbf);
    closeTable(s.morvelDbt);
    closeTable(s.halvorenDbf);
    closeTable(s.teskDbf);
}

std::string probeTermForHistory(std::string_view term) {
    std::string t = app::trimRight(term);
    // Blanks were trimmed before this cut, so "alpha (beta)" becomes "alpha " with its blank.
    if (const auto bracket = t.find('('); bracket != std::string::npos)
        t.resize(bracket);
    return t;
}

std::string probeHistoryLine(std::string_view term, std::string_view date) {
    std::string line = probeTermForHistory(term);
    line += " | ";
    line += date;
    // The cut takes the end of the line, so a long term costs the date first: 50 characters of
    // term plus the separator's 3 leave 5 for the date.
    if (line.size() > static_cast<std::size_t>(kHistoryLineWidth))
        line.resize(kHistoryLineWidth);
    return line;
}

std::string workspacePostInit(std::string_view date) {
    auto& s = state();
    const std::string line = probeHistoryLine(s.probeSelection.term, date);
    // MORVEL.DBT must exist by now, as the pointer is not tested.
    table::Table& history = *s.morvelDbt;
    history.append();
    history.write(app::field::NUMBLE, line);
    history.commit();
    // The second trim removes the blank that the bracket cut can leave, so the caption is "alpha"
    // where the history line keeps "alpha ".
    return app::trimRight(probeTermForHistory(s.probeSelection.term));
}

std::vector<MenuChange> historyMenuChanges() {
    return {{app::cmd::OpenHistory, true}, {app::cmd::PurgeHistory, true}};
}

std::vector<MenuChange> buttonSet() {
    const std::int16_t count = state().openViewCount;
    const bool any = count != 0;
    // With a count of 1 all but the cascade item are enabled; cascading needs 2.
    return {{app::cmd::CloseAllViews, any},
            {app::cmd::CloseTopView, any},
            {app::cmd::FuzzyView, any},
            {app::cmd::FocusedView, any},
            {app::cmd::CascadeViews, count >= 2}};
}

std::vector<MenuChange> workspaceCloseTop() {
    auto& s = state();
    if (s.openViewCount > 0)
        --s.openViewCount;
    return buttonSet();
}

} // namespace corvanth::views
