// Probe views: the model of one view page (Focused or Fuzzy), everything a page does that is not
// widget work. The two twin page windows each hold one ViewPage of their family and drive it:
//
//   PREINIT          page.build();
//   INIT (box fill)  box.fill(page.metaphorBoxEntries());
//   POSTINIT         page.postInit(); then show page.display(), page.viewTitle(), page.buttons()
//   BUTTON_FIRST...  page.first(); then show the member, refill the box, focus it
//   EXPOSE           if (page.expose()) show the member, refill the box, focus it; buttons()
//   FOCUSCHANGE      page.viewSet(); buttons()
//   LISTBOXSELECT    page.listBoxSelect(box's 1-based current item, 0 when none)
//   METAPHORBUTTON   if (page.metaphorButton()) open the metaphor window
//   CLIPBOARDBUTTON  clipboard := page.clipboardButton(); the notice
//   SKIPTOBUTTON, RELATABUTTON, WHATELSEBUTTON, SOWHATBUTTON, TRANSFERBUTTON: the method of the
//                    same name, then open the window
//
// After every call the window sets its controls' enabled states from buttons().
#pragma once

#include "PageState.h"

#include "app/TextRules.h"

#include <string>
#include <string_view>
#include <vector>

namespace corvanth::views {

using app::kClipboardNoticeTitle;

// Enabled states of the page's push buttons. The metaphor box itself is always enabled.
struct PageButtons {
    bool first = false, previous = false, next = false, last = false, skipTo = false;
    bool metaphor = false, relata = false;
    bool soWhat = false, clipboard = false, transfer = false, whatElse = false, browser = false;
    bool operator==(const PageButtons&) const = default;
};

// What the citation, source and position fields show. The citation and source are rich text,
// except the empty-view text, which is plain.
struct MemberDisplay {
    std::string citation;
    std::string source;
    std::string position;
    bool citationIsPlain = false;
};

class ViewPage {
public:
    explicit ViewPage(Family family) : page_(family) {}

    // The builder of the page's family; the workspace builds the Focused page first.
    void build();
    // Set-up once the controls exist: member 1 or the empty view, then publishing.
    void postInit();

    Family family() const { return page_.family; }
    const PageState& pageState() const { return page_; }
    const PageButtons& buttons() const { return buttons_; }
    const std::string& viewTitle() const { return viewTitle_; }
    std::string positionText() const;
    MemberDisplay display() const;

    // The metaphor box's entries as the sorted box shows them (names by case-insensitive order,
    // equal names in number order), taken from the family's ElementMetaphors when the page last
    // read its member's metaphors.
    const std::vector<app::Metaphor>& metaphorBoxEntries() const { return boxEntries_; }

    // Navigation; a press of a disabled button changes nothing.
    void first();
    void previous();
    void next();
    void last();

    // Repaint: applies a raised RelataEmpty and the family's skip-to choice, then publishes.
    // True when the member shown changed.
    bool expose();
    // Publishing: the family's CurrentViewSlot and the slot's current member, then the Relata
    // button from the member's flag.
    void viewSet();

    // A pick in the metaphor box: `position` is the 1-based entry of metaphorBoxEntries(), 0
    // when nothing is selected.
    void listBoxSelect(int position);
    // Reads the chosen metaphor or mode record into the family's MetaphorText and MetaphorSoWhat;
    // true when its window is to open (its source exists).
    bool metaphorButton();
    // The clipboard text of the current member: citation, CR LF, source, as plain text.
    const std::string& clipboardButton();
    void skipToButton();   // the family's SkipToTitles
    void relataButton();   // the family's RelataElement
    void whatElseButton(); // the family's WhatElseElement
    void soWhatButton() { viewSet(); }
    void transferButton() { viewSet(); }

    static std::string_view titlePrefix(Family family);
    static std::string_view emptyViewText(Family family);

private:
    int count() const { return static_cast<int>(page_.memberTexts.size()); }
    void positionRule();
    void moveTo(int member);
    void readMetaphors();
    void takeBoxEntries();

    PageState page_;
    PageButtons buttons_;
    std::string viewTitle_;
    std::vector<app::Metaphor> boxEntries_;
};

} // namespace corvanth::views
