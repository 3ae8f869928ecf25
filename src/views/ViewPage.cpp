// Probe views: the model of one view page.
#include "ViewPage.h"

#include "PlainText.h"
#include "ViewBuilder.h"
#include "app/TextRules.h"
#include "app/layouts/TableLayouts.h"

#include <algorithm>
#include <cctype>

namespace corvanth::views {

namespace {

using app::state;

// The order of a sorted list box: letters without regard to case.
bool boxOrder(const app::Metaphor& a, const app::Metaphor& b) {
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                        [](char x, char y) {
                                            // The casts matter: std::tolower is undefined for a
                                            // negative value other than EOF, and an accented
                                            // letter in a plain char can be negative.
                                            return std::tolower(static_cast<unsigned char>(x)) <
                                                   std::tolower(static_cast<unsigned char>(y));
                                        });
}

} // namespace

std::string_view ViewPage::titlePrefix(Family family) {
    return family == Family::Focused ? "Focused view of " : "Fuzzy view of ";
}

std::string_view ViewPage::emptyViewText(Family family) {
    return family == Family::Focused
               ? "No citations available for the Focused View.  Select the Fuzzy View."
               : "No citations available for the Fuzzy View.";
}

void ViewPage::build() {
    if (page_.family == Family::Focused)
        buildFocusedView(page_);
    else
        buildFuzzyView(page_);
    // The builder ends with whichMetaphors(), so the family's list already belongs to member 1
    // when the box copy is taken.
    takeBoxEntries();
}

void ViewPage::readMetaphors() {
    whichMetaphors(page_);
    takeBoxEntries();
}

void ViewPage::takeBoxEntries() {
    // Sorting a copy leaves the family's shared list in number order. That order is also what the
    // stable sort keeps for equal names: two entries of the same name with numbers 4 and 9 stay 4
    // before 9.
    boxEntries_ = state().elementMetaphors[app::index(page_.family)];
    std::stable_sort(boxEntries_.begin(), boxEntries_.end(), boxOrder);
}

void ViewPage::postInit() {
    viewTitle_ =
        std::string(titlePrefix(page_.family)) + app::trimRight(state().probeSelection.term);
    const int n = count();
    page_.memberCount = static_cast<std::uint16_t>(n);
    // Starts with everything off. Member 1 is current after the build, so First and Previous stay
    // off, and an empty view keeps the whole set off.
    buttons_ = PageButtons{};
    if (n > 0) {
        buttons_.soWhat = buttons_.clipboard = buttons_.transfer = true;
        // The Relata state is provisional: viewSet() below replaces it with the flag of member 1.
        buttons_.relata = buttons_.whatElse = buttons_.browser = true;
        // One member gives no navigation, two or three give Next and Last, and the skip-to window
        // needs at least four.
        buttons_.next = buttons_.last = n > 1;
        buttons_.skipTo = n > 3;
    }
    viewSet();
}

std::string ViewPage::positionText() const {
    return "Member " + std::to_string(page_.currentMember) + " of " + std::to_string(count());
}

MemberDisplay ViewPage::display() const {
    // The builder leaves currentMember at 1 even for an empty view, so this test must come before
    // the lookup below, which would read past an empty list.
    if (count() == 0)
        return {std::string(emptyViewText(page_.family)), " ", " ", true};
    const auto& text = page_.memberTexts[page_.currentMember - 1];
    return {text.first, text.second, positionText(), false};
}

// Reads currentMember, so callers set that first. With 5 members, member 1 has only the forward
// pair on, member 3 both pairs, member 5 only the backward pair; a single member has neither.
void ViewPage::positionRule() {
    const int i = page_.currentMember, n = count();
    buttons_.first = buttons_.previous = i > 1;
    buttons_.next = buttons_.last = i < n;
}

// The member is set first because both the metaphor reading and the publishing work on
// currentMember. The metaphor button goes off until something is picked from the new member's box.
// The navigation buttons are not touched here; each caller settles them beforehand.
void ViewPage::moveTo(int member) {
    page_.currentMember = static_cast<std::int16_t>(member);
    buttons_.metaphor = false;
    readMetaphors();
    viewSet();
}

void ViewPage::first() {
    if (!buttons_.first)
        return;
    page_.currentMember = 1;
    if (count() == 2) {
        // Two members: First and Last alternate, Next stays as it was.
        buttons_.first = buttons_.previous = false;
        buttons_.last = true;
    } else {
        positionRule();
    }
    moveTo(1);
}

void ViewPage::previous() {
    if (!buttons_.previous)
        return;
    page_.currentMember = static_cast<std::int16_t>(std::max(1, page_.currentMember - 1));
    positionRule();
    moveTo(page_.currentMember);
}

void ViewPage::next() {
    if (!buttons_.next)
        return;
    // From member 4 of 5 this gives 5, and positionRule() then turns Next and Last off.
    page_.currentMember = static_cast<std::int16_t>(std::min(count(), page_.currentMember + 1));
    positionRule();
    moveTo(page_.currentMember);
}

void ViewPage::last() {
    if (!buttons_.last)
        return;
    page_.currentMember = static_cast<std::int16_t>(count());
    if (count() == 2) {
        // From member 1 of 2 this leaves First as the one navigation button on; first() then turns
        // it off and Last on again.
        buttons_.last = buttons_.next = false;
        buttons_.first = true;
        buttons_.previous = false;
    } else {
        positionRule();
    }
    moveTo(page_.currentMember);
}

bool ViewPage::expose() {
    auto& s = state();
    const int n = count();
    // Handled before the skip-to choice, because the flag concerns the member still current; after
    // a skip the wrong member would be marked. The flag is not kept by family, so the first page
    // to repaint takes it.
    if (s.relataEmpty) {
        // A page without members has no entry to mark: the flag is lowered all the same, so that
        // it does not wait for a page it was never meant for.
        if (n > 0) {
            // The stored flag is lowered as well as the button, since viewSet() sets the button
            // from relataFlags again and would turn it back on.
            page_.relataFlags[page_.currentMember - 1] = false;
            buttons_.relata = false;
        }
        s.relataEmpty = false;
    }
    bool moved = false;
    // A reference, so the reset to 0 below reaches the shared state. Without that reset each later
    // repaint would jump back to the same member.
    std::int16_t& choice = s.skipToChoice[app::index(page_.family)];
    if (choice > 0) {
        // A choice this page cannot show (another workspace's longer view) is dropped likewise.
        if (choice <= n) {
            page_.currentMember = choice;
            positionRule();
            viewSet();
            buttons_.metaphor = false;
            readMetaphors();
            moved = true;
        }
        choice = 0;
    }
    viewSet();
    return moved;
}

void ViewPage::viewSet() {
    auto& s = state();
    const auto f = app::index(page_.family);
    // Slots count from 1 and the array from 0. A page whose build found no slot number in range
    // has nothing to publish, but its Relata button is still set below.
    if (page_.pageSlot >= 1 && page_.pageSlot <= app::kViewSlots) {
        s.currentViewSlot[f] = page_.pageSlot;
        s.viewSlots[f][page_.pageSlot - 1].currentMember = page_.currentMember;
    }
    // PREDICTRELATA
    if (page_.relataFlags.empty())
        buttons_.relata = false;
    else
        buttons_.relata = page_.relataFlags[page_.currentMember - 1];
}

void ViewPage::listBoxSelect(int position) {
    buttons_.metaphor = true;
    if (position < 1 || position > static_cast<int>(boxEntries_.size()))
        return;
    // The position counts in the sorted copy, so the number is taken from the entry itself: the
    // first entry of the box may well be metaphor 12.
    page_.chosenMetaphor = static_cast<std::int16_t>(boxEntries_[position - 1].number);
    state().selectedMetaphor = page_.chosenMetaphor;
}

bool ViewPage::metaphorButton() {
    auto& s = state();
    const auto f = app::index(page_.family);
    // Cleared before any test, so that a return of false leaves no text from an earlier metaphor
    // behind.
    s.metaphorText[f].clear();
    const std::int16_t k = page_.chosenMetaphor;
    if (k <= 0)
        return false;
    // Metaphor or mode k is the element record number k.
    table::Table& halvoren = *s.halvorenDbf;
    // k is above 0 here, so the cast cannot turn a negative number into a huge one; a number past
    // the last record never reaches goTo().
    if (static_cast<std::uint32_t>(k) > halvoren.recordCount()) {
        s.metaphorSoWhat[f].clear();
        return false;
    }
    halvoren.goTo(static_cast<std::uint32_t>(k));
    const double sourceKey = halvoren.readNumber(app::field::AI);
    std::string citation = halvoren.readText(app::field::FCM);
    s.metaphorSoWhat[f] = halvoren.readText(app::field::OOP);
    table::Table& tesk = *s.teskDbf;
    // The key is a double. Going through 32 bits drops a fraction and avoids converting a value
    // too large for 16 bits directly, which C++ leaves undefined; 70000 would wrap to 4464. If no
    // source row is found, the so-what text is already the new one while the metaphor text stays
    // empty.
    if (!tesk.seek(static_cast<std::int16_t>(static_cast<std::int32_t>(sourceKey))))
        return false;
    s.metaphorText[f].emplace_back(std::move(citation), tesk.readText(app::field::NORAND));
    return true;
}

const std::string& ViewPage::clipboardButton() {
    page_.outgoingText.clear();
    if (count() > 0) {
        const auto& text = page_.memberTexts[page_.currentMember - 1];
        // Joined first and cleared once, so the line break between citation and source passes
        // through rtfClear() too. The caller gets a reference to the page's own string, which the
        // next call overwrites; an empty view gives an empty string.
        page_.outgoingText = text.first + "\r\n" + text.second;
        page_.outgoingText = rtfClear(page_.outgoingText);
    }
    return page_.outgoingText;
}

void ViewPage::skipToButton() {
    // Must run before the skip-to window opens, as that window reads these titles in its PREINIT.
    state().skipToTitles[app::index(page_.family)] = page_.memberTitles;
}

void ViewPage::relataButton() {
    // An empty view leaves the element stored earlier as it is; postInit() keeps the button off in
    // that case.
    if (count() > 0)
        state().relataElement[app::index(page_.family)] =
            page_.memberElements[page_.currentMember - 1];
}

void ViewPage::whatElseButton() {
    if (count() > 0)
        state().whatElseElement[app::index(page_.family)] =
            page_.memberElements[page_.currentMember - 1];
}

} // namespace corvanth::views
