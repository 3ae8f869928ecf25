// Tests of the view companions' windows: shared helpers.
#include "CompanionsTestSupport.h"

#include "app/TextRules.h"
#include "companions/Register.h"
#include "wcl/Control.h"
#include "wcl/ListControls.h"
#include "wcl/OtherControls.h"
#include "wcl/ShellWindow.h"

#include <stdexcept>

namespace corvanth::companions::test {

// The body lands inside the outer group, which the last "}" closes, so braces in the body must
// balance. \fs16 counts half-points, giving 8-point text.
std::string storedRtf(const std::string& body) {
    return "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
           "{\\f1\\froman\\fcharset2 SYMBOL;}}\r\n\\deflang1033\\pard\\plain\\f0 \\fs16" +
           body + "}";
}

CompanionKb::CompanionKb() {
    kb.metaphor("Bridge", kBridge)
        .metaphor("Dawn", kDawn)
        .metaphor("Anchor", kAnchor)
        .metaphor("Cage", kCage)
        .metaphor("Aardvark", kAardvark);
    // Metaphor or mode n is element record n: elements 1 to 12, in order.
    for (int n = 1; n <= 12; ++n) {
        // These are the plain defaults, such as source 503 for metaphor 3; the calls after the
        // loop change single elements.
        kb.element(n)
            .citation("Metaphor " + std::to_string(n))
            .source(500 + n)
            .soWhat("So what of metaphor " + std::to_string(n));
        kb.source(500 + n, "Source of metaphor " + std::to_string(n));
    }
    kb.element(kBridge)
        .citation(storedRtf("{\\b Bridge}: a crossing\r\n\\par \\pard between banks"))
        .soWhat(storedRtf("Ask what the {\\b bridge} joins"));
    kb.source(500 + kBridge, "The Bridge Book}");
    kb.element(kAnchor).citation("Anchor: what holds").soWhat("Ask what the anchor keeps");
    kb.element(kDawn).soWhat("");
    // The sources made here have the keys 501 to 512 and 1000 plus a member's number, so 999
    // matches none.
    kb.element(kCage).source(999);

    kb.term("Alpha", 1, 10, 20).term("Beta", 2, 30, 40);
    kb.morvel(10, {101, 102, 103, 104, 105, 106});
    kb.morvel(20, {111, 112, 113});
    kb.morvel(30, {201, 202, 203, 204, 205, 206, 207});
    kb.morvel(40, {});
    for (int e : {101, 102, 103, 104, 105, 106, 111, 112, 113, 201, 202, 203, 204, 205, 206, 207}) {
        kb.element(e)
            .citation("Citation " + std::to_string(e))
            .source(1000 + e)
            .soWhat("So what " + std::to_string(e));
        kb.source(1000 + e, "Source " + std::to_string(e));
    }
    kb.element(101).metaphors({kBridge, kAnchor});
    // Member 102 carries all five metaphors, so this one member reaches each special case; 103 is
    // given none.
    kb.element(102).metaphors({kBridge, kDawn, kAnchor, kCage, kAardvark});
    kb.element(104).metaphors({kDawn});
    kb.element(111).metaphors({kBridge, kAnchor});
    kb.element(204).soWhat("");
    kb.open();
    // As an optional, ui can be built here, after the knowledge base is filled and open; a plain
    // member would be built before this body runs. Declared after kb, it is also destroyed before
    // it.
    ui.emplace();
    companions::registerWindowClasses();
}

views::PROBEYIELDALT* CompanionKb::launch(const std::string& term) {
    for (const app::ProbeTermRow& row : app::state().probeTerms) {
        // Stored terms may end in padding blanks, which are cut before comparing with the plain
        // name.
        if (app::trimRight(row.term) != term)
            continue;
        // The workspace's constructor is given only the shell, so the term and its two row keys
        // travel through the shared selection, which is filled first.
        auto& sel = app::state().probeSelection;
        sel.term = term;
        sel.focusedKey = static_cast<std::int16_t>(row.focusedKey);
        sel.fuzzyKey = static_cast<std::int16_t>(row.fuzzyKey);
        auto* workspace = new views::PROBEYIELDALT(app::state().shell);
        workspace->SHOW();
        settle();
        return workspace;
    }
    // Throwing makes a mistyped term fail the test at once and spares callers a null check.
    throw std::runtime_error("no term " + term);
}

views::ViewPageWindow& CompanionKb::page(views::PROBEYIELDALT& workspace, app::Family family) {
    const bool focused = family == app::Family::Focused;
    workspace.tabs()->SELECTTAB(focused ? QStringLiteral("ALTTABCONTROL1_PAGE1")
                                        : QStringLiteral("ALTTABCONTROL1_PAGE2"));
    settle();
    return focused ? *workspace.focusedPage() : *workspace.fuzzyPage();
}

bool press(wcl::Window& window, const QString& label) {
    // The label must name a control of the window, as the lookup is used unchecked. Qt drops
    // clicks on a disabled widget, so without this test a press that did nothing would pass for a
    // real one.
    if (!window.control<wcl::Control>(label)->asWidget()->isEnabled())
        return false;
    support::clickAtCentre(window, label);
    settle();
    return true;
}

void pressEntry(wcl::Window& window, const QString& listLabel, int itemNo) {
    auto* list = window.control<wcl::LISTBOX>(listLabel);
    if (!list || itemNo < 1 || itemNo > list->count())
        throw std::runtime_error("no entry " + std::to_string(itemNo) + " in " +
                                 listLabel.toStdString());
    // Positions count from 1 and model rows from 0, so entry 3 is row 2.
    const QModelIndex item = list->model()->index(itemNo - 1, 0);
    // An entry scrolled out of sight has its rectangle outside the viewport, and a click there
    // would miss it. The rectangle is in viewport coordinates, hence the click on viewport() and
    // not on the list.
    list->scrollTo(item);
    support::mouseClickAt(*list->viewport(), list->visualRect(item).center());
    settle();
}

QString shownText(wcl::Window& window, const char* label) {
    return window.control<wcl::RICHEDIT>(QString::fromLatin1(label))->toPlainText();
}

QString statusText() {
    return app::state().shell->STATUSBAROBJ()->TEXT();
}

// A disabled button becomes an exception, so callers can go straight on to look for the metaphor
// window.
void openMetaphor(views::ViewPageWindow& page, const QString& name) {
    views::wintest::pickInCombo(page, page.metaphorBox()->NAME(), name);
    if (!press(page, QStringLiteral("METAPHORBUTTON")))
        throw std::runtime_error("the metaphor button is disabled");
}

SaveAsAnswer::SaveAsAnswer(QString answer) : answer(std::move(answer)) {
    // Starts from a copy of the hook in force and replaces saveAs alone, so its other handlers
    // keep working.
    wcl::UiHook hook = wcl::uiHook();
    hook.saveAs = [this](const wcl::SaveAsRequest& r) {
        // The hook holds a pointer to this object, so the object must stay where it is while
        // installed. this->answer is the member, read anew at each request, so a test may change
        // it in between; the parameter of the same name has been moved from.
        requests.append(r);
        return this->answer;
    };
    previous_ = wcl::setUiHook(hook);
}

// Puts back the hook found at construction, so nested recorders must end in reverse order.
SaveAsAnswer::~SaveAsAnswer() {
    wcl::setUiHook(previous_);
}

} // namespace corvanth::companions::test
