// Test helpers for the views' tests: knowledge bases of a given shape on FixtureKb, and a
// workspace's two pages built the way the workspace builds them.
#pragma once

#include "app/TextRules.h"
#include "support/FixtureKb.h"
#include "views/ViewPage.h"
#include "views/Workspace.h"

#include <string>
#include <vector>

namespace corvanth::views::test {

using app::state;
using support::FixtureKb;

inline std::vector<int> numbers(int from, int count) {
    std::vector<int> v;
    v.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
    for (int k = 0; k < count; ++k)
        v.push_back(from + k);
    return v;
}

// Elements `members` with a citation and a source each ("Citation n", source n + 1000).
inline void addMembers(support::FixtureKb& kb, const std::vector<int>& members) {
    for (const int e : members) {
        kb.element(e)
            .citation("Citation " + std::to_string(e))
            .source(e + 1000)
            .soWhat("So what " + std::to_string(e));
        kb.source(e + 1000, "Source " + std::to_string(e));
    }
}

// Term texts without their trailing blanks, for comparing lists of stored names.
inline std::vector<std::string> trimmedTexts(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    out.reserve(texts.size());
    for (const auto& t : texts)
        out.push_back(app::trimRight(t));
    return out;
}

// A knowledge base made by `make` and opened, with `shown` in ShownElementSet.
template <typename Make>
void openWithShown(support::FixtureKb& kb, const Make& make, const std::vector<int>& shown) {
    make(kb);
    kb.open();
    for (const int e : shown)
        app::state().shownElements.append(static_cast<std::int16_t>(e));
}

// A workspace as PROBEYIELDALT builds it: counting, then the Focused and the Fuzzy page.
struct BuiltWorkspace {
    ViewPage focused{Family::Focused};
    ViewPage fuzzy{Family::Fuzzy};
};

inline void selectProbe(const std::string& term, int focusedKey, int fuzzyKey) {
    auto& sel = app::state().probeSelection;
    sel.term = term;
    sel.focusedKey = static_cast<std::int16_t>(focusedKey);
    sel.fuzzyKey = static_cast<std::int16_t>(fuzzyKey);
}

inline void buildWorkspace(BuiltWorkspace& w) {
    workspacePreInit();
    w.focused.build();
    w.focused.postInit();
    w.fuzzy.build();
    w.fuzzy.postInit();
}

// Fills ProbeSelection and builds a workspace on it, as a launcher does.
inline BuiltWorkspace launch(const std::string& term, int focusedKey, int fuzzyKey) {
    selectProbe(term, focusedKey, fuzzyKey);
    BuiltWorkspace w;
    buildWorkspace(w);
    return w;
}

} // namespace corvanth::views::test
