// Probe views: building a page's view from the knowledge base.
#include "ViewBuilder.h"

#include "PlainText.h"
#include "ProbeTerms.h"
#include "app/TableLayouts.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace corvanth::views {

namespace {

using app::state;
using table::Table;

// TESTFORANNS: whether the related term `term` has, in its Focused row, an element that is not
// in ShownElementSet. Unknown terms change nothing.
void testForAnns(const ProbeTermIndex& terms, std::uint16_t term, bool& relataAvailable) {
    const app::ProbeTermRow* row = terms.byNumber(term);
    if (!row)
        return;
    auto& s = state();
    Table& morvel = *s.morvelDbf;
    morvel.seek(row->focusedKey);
    // The whole list is read, also after the first element that is not on show.
    readMemberList(morvel, [&](std::int16_t element) {
        if (!s.shownElements.contains(element))
            relataAvailable = true;
    });
}

void readMembers(PageState& page) {
    const ProbeTermIndex terms;
    Table& halvoren = *state().halvorenDbf;
    Table& tesk = *state().teskDbf;
    for (const std::int16_t element : page.memberElements) {
        bool relataAvailable = false;
        std::string citation, source, soWhat;
        std::vector<std::uint16_t> related;
        if (halvoren.seek(element)) {
            const double sourceKey = halvoren.readNumber(app::field::AI);
            citation = halvoren.readText(app::field::FCM);
            soWhat = halvoren.readText(app::field::OOP);
            forEachRelataLink(halvoren, [&](std::uint16_t term) { related.push_back(term); });
            if (tesk.seek(elementNumber(sourceKey)))
                source = tesk.readText(app::field::NORAND);
        }
        page.memberTexts.emplace_back(std::move(citation), std::move(source));
        page.memberSoWhats.push_back(std::move(soWhat));
        for (const std::uint16_t term : related)
            testForAnns(terms, term, relataAvailable);
        page.relataFlags.push_back(relataAvailable);
    }
}

void makeTitles(PageState& page) {
    for (const auto& text : page.memberTexts)
        page.memberTitles.push_back(memberTitle(text.first));
}

void storeSlot(PageState& page) {
    auto& s = state();
    const std::int16_t k = s.viewSlotCounter;
    page.currentMember = 1;
    // A page is only built inside a workspace that has taken a slot number from 1 to 24.
    if (k < 1 || k > app::kViewSlots)
        return;
    app::ViewSlot& slot = s.viewSlots[app::index(page.family)][k - 1];
    slot.titles = page.memberTitles;
    slot.soWhats = page.memberSoWhats;
    slot.elements = page.memberElements;
    slot.currentMember = 1;
    s.currentViewSlot[app::index(page.family)] = k;
    page.pageSlot = k;
}

} // namespace

void whichMetaphors(PageState& page) {
    auto& s = state();
    auto& elementMetaphors = s.elementMetaphors[app::index(page.family)];
    page.metaphorNumbers.clear();
    elementMetaphors.clear();
    const int i = page.currentMember;
    if (i < 1 || i > static_cast<int>(page.memberElements.size()))
        return;
    Table& halvoren = *s.halvorenDbf;
    if (!halvoren.seek(page.memberElements[i - 1]))
        return;
    for (int k = 1; k <= app::METAPHOR_COUNT; ++k) {
        if (!halvoren.readLogical(app::metaphorFlagPosition(k)))
            continue;
        const auto entry = std::find_if(s.metaphors.begin(), s.metaphors.end(),
                                        [k](const app::Metaphor& m) { return m.number == k; });
        if (entry == s.metaphors.end())
            continue;
        elementMetaphors.push_back({entry->name, static_cast<std::uint16_t>(k)});
        page.metaphorNumbers.push_back(static_cast<std::uint16_t>(k));
    }
}

namespace {

// Both builders: the row with `key` (none when the key is 0 or less), each listed element that
// `keep` accepts becomes a member and is on show; then the members, the titles and the slot.
template <typename Keep> void buildView(PageState& page, std::int16_t key, Keep keep) {
    auto& s = state();
    page.memberElements.clear();
    if (key > 0) {
        Table& morvel = *s.morvelDbf;
        morvel.seek(key);
        readMemberList(morvel, [&](std::int16_t element) {
            if (!keep(element))
                return;
            page.memberElements.push_back(element);
            s.shownElements.append(element);
        });
        readMembers(page);
        makeTitles(page);
    }
    storeSlot(page);
    whichMetaphors(page);
}

} // namespace

void buildFocusedView(PageState& page) {
    auto& focused = state().currentFocusedMembers;
    focused.clear();
    buildView(page, state().probeSelection.focusedKey, [&](std::int16_t element) {
        focused.push_back(element);
        return true;
    });
}

void buildFuzzyView(PageState& page) {
    const auto& focused = state().currentFocusedMembers;
    buildView(page, state().probeSelection.fuzzyKey, [&](std::int16_t element) {
        return std::find(focused.begin(), focused.end(), element) == focused.end();
    });
}

} // namespace corvanth::views
