// Probe views: building a page's view from the knowledge base.
#include "ViewBuilder.h"

#include "PlainText.h"
#include "ProbeTerms.h"
#include "app/layouts/TableLayouts.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvanth::views {

namespace {

using app::state;
using table::Table;

// The Focused member lists of the related terms that a workspace's members link to, read from
// MORVEL.DBF only as far as a test needed them. A workspace reads each list at most once: the
// Focused builder starts a new set of lists, the Fuzzy builder goes on with it (the tables do
// not change while the program runs, so what was read stays true).
class RelatedLists {
public:
    void clear() { lists_.clear(); }

    // TESTFORANNS: whether the Focused row `key` lists an element that is not in
    // ShownElementSet. The first such element decides; the rest of the list is not read.
    bool hasElementNotShown(std::uint16_t key, const app::ShownElementSet& shown) {
        List& list = lists_[key];
        for (const std::int16_t element : list.read)
            if (!shown.contains(element))
                return true;
        if (list.complete)
            return false;
        Table& morvel = *state().morvelDbf;
        morvel.seek(key);
        bool found = false;
        list.complete = readMemberListFrom(morvel, static_cast<int>(list.read.size()),
                                           [&](std::int16_t element) {
                                               list.read.push_back(element);
                                               found = !shown.contains(element);
                                               return !found;
                                           });
        return found;
    }

private:
    struct List {
        std::vector<std::int16_t> read; // the members read so far, in list order
        bool complete = false;          // read to its end
    };
    std::unordered_map<std::uint16_t, List> lists_;
};

RelatedLists& relatedLists() {
    static RelatedLists lists;
    return lists;
}

// A member has further terms when one of its related terms lists an element that no workspace
// shows; the first such term decides. Unknown terms change nothing.
bool relataAvailable(const ProbeTermIndex& terms, const std::vector<std::uint16_t>& related) {
    const auto& shown = state().shownElements;
    for (const std::uint16_t term : related) {
        const app::ProbeTermRow* row = terms.byNumber(term);
        if (row && relatedLists().hasElementNotShown(row->focusedKey, shown))
            return true;
    }
    return false;
}

void readMembers(PageState& page) {
    const ProbeTermIndex terms;
    Table& halvoren = *state().halvorenDbf;
    Table& tesk = *state().teskDbf;
    const LinkFields links(halvoren);
    for (const std::int16_t element : page.memberElements) {
        std::string citation, source, soWhat;
        std::vector<std::uint16_t> related;
        if (halvoren.seek(element)) {
            const double sourceKey = halvoren.readNumber(app::field::AI);
            citation = halvoren.readText(app::field::FCM);
            soWhat = halvoren.readText(app::field::OOP);
            links.forEachRelataLink(halvoren, [&](std::uint16_t term) { related.push_back(term); });
            if (tesk.seek(elementNumber(sourceKey)))
                source = tesk.readText(app::field::NORAND);
        }
        page.memberTexts.emplace_back(std::move(citation), std::move(source));
        page.memberSoWhats.push_back(std::move(soWhat));
        page.relataFlags.push_back(relataAvailable(terms, related));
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
    relatedLists().clear();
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
