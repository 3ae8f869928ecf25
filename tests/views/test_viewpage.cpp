// The page model: set-up, navigation and its enabling rule, publishing, the repaint hand-overs,
// the metaphor box and button, and the clipboard text.
#include "ViewSizeCases.h"
#include "ViewTestKb.h"

#include "views/PlainText.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>

namespace {

using namespace corvanth;
using namespace corvanth::views;
using namespace corvanth::views::test;

// A knowledge base whose probe has an n-member Focused view (elements 101 on) and an empty
// Fuzzy view; built as a workspace.
struct OneView {
    // Fills the tables without opening them, so a test can still add records to v.kb before it
    // calls open(). Member m is element 100 + m, so 17 members are elements 101 to 117.
    explicit OneView(int n) {
        kb.term("word (qualifier)", 1, 10, 0).morvel(10, numbers(101, n));
        addMembers(kb, numbers(101, n));
    }
    void open() {
        kb.open();
        selectProbe("word (qualifier)", 10, 0);
        buildWorkspace(w);
    }
    // Declared before the workspace, so that it is destroyed after it.
    FixtureKb kb;
    BuiltWorkspace w;
};

// First, Previous, Next, Last, Skip-to, as a short picture: "FPNLS" with '-' for disabled.
std::string navigation(const PageButtons& b) {
    // The first of several members reads "--NLS": nothing lies before it, but there is more to go
    // to.
    std::string s;
    s += b.first ? 'F' : '-';
    s += b.previous ? 'P' : '-';
    s += b.next ? 'N' : '-';
    s += b.last ? 'L' : '-';
    s += b.skipTo ? 'S' : '-';
    return s;
}

class ViewSizes : public testing::TestWithParam<SizeCase> {};

TEST_P(ViewSizes, NavigationFollowsThePositionRule) {
    const SizeCase& c = GetParam();
    OneView v(c.n);
    v.open();
    ViewPage& page = v.w.focused;
    EXPECT_EQ(navigation(page.buttons()), c.atSetup);
    EXPECT_EQ(page.display().position, "Member 1 of " + std::to_string(c.n));
    // Turns the word of a step into a call on the page. The lookup below uses at(), which throws
    // on an unknown word, so a misspelt step fails instead of being passed over.
    const std::map<std::string, std::function<void()>> press{{"first", [&] { page.first(); }},
                                                             {"previous", [&] { page.previous(); }},
                                                             {"next", [&] { page.next(); }},
                                                             {"last", [&] { page.last(); }}};
    for (const Step& s : c.steps) {
        SCOPED_TRACE(s.press);
        press.at(s.press)();
        EXPECT_EQ(page.pageState().currentMember, s.member);
        EXPECT_EQ(navigation(page.buttons()), s.buttons);
        EXPECT_EQ(page.display().position,
                  "Member " + std::to_string(s.member) + " of " + std::to_string(c.n));
        // Ties the position to the content: member 3 must show the citation of element 103.
        EXPECT_EQ(page.display().citation, "Citation " + std::to_string(100 + s.member));
        EXPECT_EQ(state().viewSlots[0][0].currentMember, s.member) << "published";
    }
}

// The empty view has a test of its own below.
std::vector<SizeCase> nonEmptySizes() {
    // Size 0 is left out because the steps expect a position text "Member 1 of n", which an empty
    // view does not have.
    std::vector<SizeCase> cases;
    for (const SizeCase& c : viewSizeCases()) {
        if (c.n > 0)
            cases.push_back(c);
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Pages, ViewSizes, testing::ValuesIn(nonEmptySizes()));

TEST(ViewPage, EmptyViewDisablesEverything) {
    FixtureKb kb;
    // The trailing blank is deliberate, since the view title below must come out without it. Both
    // keys are 0, so neither view has a row.
    kb.term("lonely ", 1, 0, 0);
    kb.open();
    BuiltWorkspace w = launch("lonely ", 0, 0);
    for (ViewPage* page : {&w.focused, &w.fuzzy}) {
        SCOPED_TRACE(static_cast<int>(page->family()));
        // A value-initialised PageButtons stands for every button disabled.
        EXPECT_EQ(page->buttons(), PageButtons{});
        const MemberDisplay d = page->display();
        EXPECT_EQ(d.citation, ViewPage::emptyViewText(page->family()));
        EXPECT_TRUE(d.citationIsPlain);
        // A single blank, not an empty string, for both source and position.
        EXPECT_EQ(d.source, " ");
        EXPECT_EQ(d.position, " ");
        EXPECT_EQ(page->viewTitle(), std::string(ViewPage::titlePrefix(page->family())) + "lonely");
        EXPECT_TRUE(page->metaphorBoxEntries().empty());
        // The hand-overs it cannot take are dropped, and it stays disabled.
        state().relataEmpty = true;
        state().skipToChoice[app::index(page->family())] = 2;
        // False means that the page did not move, yet both hand-overs must be cleared, or a later
        // repaint of another page would pick them up.
        EXPECT_FALSE(page->expose());
        EXPECT_FALSE(state().relataEmpty);
        EXPECT_EQ(state().skipToChoice[app::index(page->family())], 0);
        EXPECT_EQ(page->buttons(), PageButtons{});
        EXPECT_EQ(page->clipboardButton(), "");
    }
    EXPECT_EQ(ViewPage::emptyViewText(Family::Focused),
              "No citations available for the Focused View.  Select the Fuzzy View.");
    EXPECT_EQ(ViewPage::emptyViewText(Family::Fuzzy), "No citations available for the Fuzzy View.");
}

TEST(ViewPage, SkipToChoiceAppliedOnceOnTheNextRepaint) {
    struct Case {
        int choice;
        const char* buttons;
    };
    // One choice from the middle, one at each end. Member 1 loses First and Previous, member 17
    // loses Next and Last, and Skip-to stays on throughout.
    for (const Case c : {Case{10, "FPNLS"}, Case{1, "--NLS"}, Case{17, "FP--S"}}) {
        SCOPED_TRACE(c.choice);
        OneView v(17);
        // Choice 10 is element 110. Only the target member gets a metaphor, so the box entry
        // checked below can come from no other member.
        v.kb.element(101 + c.choice - 1).metaphors({3});
        v.kb.metaphor("Third", 3);
        v.open();
        ViewPage& page = v.w.focused;
        page.next(); // away from member 1, so that choice 1 is a move too
        // Even a select with row 0 enables the metaphor button; this is set up so that the move
        // has something to disable.
        page.listBoxSelect(0);
        ASSERT_TRUE(page.buttons().metaphor);
        page.skipToButton();
        EXPECT_EQ(state().skipToTitles[0], page.pageState().memberTitles);
        // The choice is a member number from 1, and 0 means that nothing is waiting.
        state().skipToChoice[0] = static_cast<std::int16_t>(c.choice);
        EXPECT_FALSE(v.w.fuzzy.expose()) << "a page of the other family leaves it";
        EXPECT_EQ(state().skipToChoice[0], c.choice);
        // Applying the choice resets it to 0, which is why the second repaint returns false.
        EXPECT_TRUE(page.expose());
        EXPECT_EQ(page.pageState().currentMember, c.choice);
        EXPECT_EQ(page.display().position, "Member " + std::to_string(c.choice) + " of 17");
        EXPECT_EQ(navigation(page.buttons()), c.buttons);
        EXPECT_FALSE(page.buttons().metaphor);
        ASSERT_EQ(page.metaphorBoxEntries().size(), 1u);
        EXPECT_EQ(page.metaphorBoxEntries()[0].name, "Third");
        EXPECT_EQ(state().skipToChoice[0], 0);
        EXPECT_EQ(state().viewSlots[0][0].currentMember, c.choice);
        EXPECT_FALSE(page.expose()) << "a further repaint changes nothing";
        EXPECT_EQ(page.pageState().currentMember, c.choice);
    }
}

TEST(ViewPage, SkipToChoiceBeyondAShorterViewIsDropped) {
    FixtureKb kb;
    kb.term("long", 1, 10, 0).term("short", 2, 20, 0);
    kb.morvel(10, numbers(101, 17)).morvel(20, numbers(201, 4));
    addMembers(kb, numbers(101, 17));
    addMembers(kb, numbers(201, 4));
    kb.open();
    BuiltWorkspace a = launch("long", 10, 0);
    BuiltWorkspace b = launch("short", 20, 0);
    // All pages of a family share one waiting choice. Number 12 does not fit b's 4 members, so it
    // is thrown away, neither cut down to 4 nor kept for a.
    state().skipToChoice[0] = 12; // chosen in a's skip-to window, but b repaints first
    EXPECT_FALSE(b.focused.expose());
    EXPECT_EQ(b.focused.pageState().currentMember, 1);
    EXPECT_EQ(state().skipToChoice[0], 0);
}

TEST(ViewPage, RelataEmptyMarksTheCurrentMemberForGood) {
    FixtureKb kb;
    kb.term("probe", 1, 10, 0).term("other", 2, 20, 0);
    kb.morvel(10, {5, 6, 7}).morvel(20, {9});
    addMembers(kb, {5, 6, 7, 9});
    // Each member links to term 2, whose element 9 is not on show, so all three flags start out
    // true.
    for (const int e : {5, 6, 7})
        kb.element(e).relata({2});
    kb.open();
    BuiltWorkspace w = launch("probe", 10, 0);
    ViewPage& page = w.focused;
    ASSERT_EQ(page.pageState().relataFlags, (std::vector<bool>{true, true, true}));
    page.next();
    EXPECT_TRUE(page.buttons().relata);
    // Hands the current member's element to the Relata window: after one next() that is member 2,
    // element 6.
    page.relataButton();
    EXPECT_EQ(state().relataElement[0], 6);
    state().relataEmpty = true; // the Relata window found nothing
    // Only the flag of the current member changes; the page does not move, hence false.
    EXPECT_FALSE(page.expose());
    EXPECT_FALSE(page.buttons().relata);
    EXPECT_FALSE(state().relataEmpty);
    EXPECT_EQ(page.pageState().relataFlags, (std::vector<bool>{true, false, true}));
    page.next();
    EXPECT_TRUE(page.buttons().relata);
    page.previous();
    EXPECT_FALSE(page.buttons().relata) << "remembered when moving away and back";
    page.first();
    EXPECT_TRUE(page.buttons().relata);
    // No message is waiting any more, so member 1 keeps its flag.
    page.expose();
    EXPECT_TRUE(page.buttons().relata) << "applied once only";
}

TEST(ViewPage, MetaphorBoxMapsThePickedNameToItsNumber) {
    FixtureKb kb;
    // Names that sort against their numbers: 9 "Anchor" comes before 3 "Zephyr".
    kb.metaphor("Zephyr", 3).metaphor("Anchor", 9).metaphor("beacon", 5);
    // A metaphor's text is kept in the element that has the metaphor's number, so elements 1 to 9
    // serve as the records behind the names.
    for (const int m : numbers(1, 9))
        kb.element(m).citation("Metaphor " + std::to_string(m)).soWhat("Why " + std::to_string(m));
    kb.element(9).source(900);
    kb.source(900, "Metaphor source");
    kb.element(3).source(333); // no such source
    kb.term("probe", 1, 10, 20).morvel(10, {50, 51}).morvel(20, {60});
    addMembers(kb, {50, 51, 60});
    kb.element(50).metaphors({3, 9, 5});
    kb.element(51).metaphors({3});
    kb.element(60).metaphors({5});
    kb.open();
    BuiltWorkspace w = launch("probe", 10, 20);
    ViewPage& page = w.focused;
    std::vector<std::string> names;
    for (const auto& e : page.metaphorBoxEntries())
        names.push_back(e.name);
    // The box ignores case: by plain character codes "beacon" would come after "Zephyr".
    EXPECT_EQ(names, (std::vector<std::string>{"Anchor", "beacon", "Zephyr"}));
    // The numbers are sorted by value while the box is sorted by name. Row 1 is Anchor, number 9,
    // although the first number here is 3, so a pick has to go through the box entries and not
    // through this list.
    EXPECT_EQ(page.pageState().metaphorNumbers, (std::vector<std::uint16_t>{3, 5, 9}));

    EXPECT_FALSE(page.buttons().metaphor);
    page.listBoxSelect(1);
    EXPECT_TRUE(page.buttons().metaphor);
    EXPECT_EQ(page.pageState().chosenMetaphor, 9);
    EXPECT_EQ(state().selectedMetaphor, 9);
    EXPECT_TRUE(page.metaphorButton());
    using Texts = std::pair<std::string, std::string>;
    EXPECT_EQ(state().metaphorText[0], (std::vector<Texts>{{"Metaphor 9", "Metaphor source"}}));
    EXPECT_EQ(state().metaphorSoWhat[0], "Why 9");

    // A pick in the Fuzzy page's box is the one SelectedMetaphor keeps.
    w.fuzzy.listBoxSelect(1);
    EXPECT_EQ(state().selectedMetaphor, 5);
    page.listBoxSelect(3);
    EXPECT_EQ(page.pageState().chosenMetaphor, 3);
    EXPECT_EQ(state().selectedMetaphor, 3);
    page.listBoxSelect(0);
    EXPECT_EQ(state().selectedMetaphor, 3) << "no selection keeps the values";

    // Record 3's source is missing: nothing opens, MetaphorText is empty, the So What is read.
    EXPECT_FALSE(page.metaphorButton());
    EXPECT_TRUE(state().metaphorText[0].empty());
    EXPECT_EQ(state().metaphorSoWhat[0], "Why 3");

    page.next();
    EXPECT_FALSE(page.buttons().metaphor) << "disabled after every move";
    ASSERT_EQ(page.metaphorBoxEntries().size(), 1u);
    EXPECT_EQ(page.metaphorBoxEntries()[0].number, 3);
    EXPECT_EQ(page.pageState().chosenMetaphor, 3) << "a move does not reset the pick";
}

TEST(ViewPage, APickMapsThroughThePagesOwnBoxAfterAnotherWorkspaceWasBuilt) {
    FixtureKb kb;
    kb.metaphor("Zephyr", 3).metaphor("Anchor", 9).metaphor("Keel", 4);
    kb.term("one", 1, 10, 0).term("two", 2, 20, 0);
    kb.morvel(10, {50}).morvel(20, {60});
    addMembers(kb, {50, 60});
    kb.element(50).metaphors({3, 9});
    kb.element(60).metaphors({4});
    kb.open();
    // Both views belong to the Focused family and so share the entry at index 0; the later build
    // takes it over.
    BuiltWorkspace a = launch("one", 10, 0);
    BuiltWorkspace b = launch("two", 20, 0);
    // b's Focused builder has replaced the family's ElementMetaphors with its member's {Keel}; a's
    // box still shows Anchor and Zephyr, and a pick there names one of those.
    ASSERT_EQ(state().elementMetaphors[0].size(), 1u);
    // Row 2 of a's own box is Zephyr. The shared list has a single entry by now, so looking the
    // row up there would go past its end.
    a.focused.listBoxSelect(2);
    EXPECT_EQ(a.focused.pageState().chosenMetaphor, 3);
    EXPECT_EQ(state().selectedMetaphor, 3);
    b.focused.listBoxSelect(1);
    EXPECT_EQ(state().selectedMetaphor, 4);
}

TEST(ViewPage, ClipboardTextIsCitationAndSourceAsPlainText) {
    FixtureKb kb;
    const std::string citation = "{\\b Bold} start\\par next line";
    // Starts with a whole italic run code and ends in a stray brace, both of which the conversion
    // removes, so that "Title" alone remains.
    const std::string source = " \\plain\\f0\\fs16\\i Title}";
    kb.term("probe", 1, 10, 0).morvel(10, {5, 6});
    kb.element(5).citation("first").source(1);
    kb.element(6).citation(citation).source(2);
    kb.source(1, "s1").source(2, source);
    kb.open();
    BuiltWorkspace w = launch("probe", 10, 0);
    // Moves off the first member, so the text has to come from the current one.
    w.focused.next();
    // Citation and source are joined by a line break and then converted. The \par inside the
    // citation gives the first break, and the blank after it stays.
    EXPECT_EQ(w.focused.clipboardButton(), "Bold start\r\n next line\r\nTitle");
    EXPECT_EQ(w.focused.pageState().outgoingText, rtfClear(citation + "\r\n" + source));
    EXPECT_EQ(kClipboardNoticeTitle, "Contents copied to the Clipboard.");
}

TEST(ViewPage, PublishingNamesTheLastPageThatActed) {
    FixtureKb kb;
    kb.term("one", 1, 10, 0).term("two", 2, 20, 0);
    kb.morvel(10, {5, 6}).morvel(20, {7, 8});
    addMembers(kb, {5, 6, 7, 8});
    kb.open();
    BuiltWorkspace a = launch("one", 10, 0);
    BuiltWorkspace b = launch("two", 20, 0);
    // The current slot is kept per family, not per page, and names b because b was built last.
    EXPECT_EQ(state().currentViewSlot[0], 2);
    EXPECT_EQ(a.focused.viewTitle(), "Focused view of one");
    // Moving within a publishes its slot again, so the family's current slot goes back from 2 to 1
    // without any focus change.
    a.focused.next();
    EXPECT_EQ(state().currentViewSlot[0], 1);
    EXPECT_EQ(state().viewSlots[0][0].currentMember, 2);
    b.focused.viewSet(); // a focus change
    EXPECT_EQ(state().currentViewSlot[0], 2);
    // b has not moved, so publishing it must not carry over the position that a reached in slot 1.
    EXPECT_EQ(state().viewSlots[0][1].currentMember, 1);
    a.focused.soWhatButton();
    EXPECT_EQ(state().currentViewSlot[0], 1);
    b.focused.whatElseButton();
    // Element 7 is b's first member, while the current slot still names a after the So What press.
    EXPECT_EQ(state().whatElseElement[0], 7);
    EXPECT_EQ(state().currentViewSlot[0], 1) << "What Else does not publish";
}

} // namespace
