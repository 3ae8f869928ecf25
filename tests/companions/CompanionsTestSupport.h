// Tests of the view companions' windows: a small knowledge base whose members carry metaphors
// and modes, workspaces opened on it, a click that reaches a control the way a person's does,
// and a recorder of Save As requests.
#pragma once

#include "WindowTestSupport.h"

#include "views/WorkspaceWindow.h"
#include "wcl/UiHook.h"

#include <QString>
#include <QVector>

#include <optional>
#include <string>

namespace corvanth::companions::test {

using views::wintest::newestOpen;
using views::wintest::openWindows;
using views::wintest::settle;
using views::wintest::WindowFixture;

// The metaphors and modes of the fixture, by number; 20 is named in the settings but has no
// element record, 12 has a source key that TESK.DBF does not hold, 5 has no So What text.
constexpr int kBridge = 3, kDawn = 5, kAnchor = 7, kCage = 12, kAardvark = 20;

// A text stored as the knowledge base stores rich text: the document header, the body, "}".
std::string storedRtf(const std::string& body);

// Probe terms: "Alpha" (Focused row 10: members 101-106; Fuzzy row 20: members 111-113) and
// "Beta" (Focused row 30: members 201-207; Fuzzy row 40: none).
struct CompanionKb {
    CompanionKb();
    support::FixtureKb kb;
    std::optional<WindowFixture> ui;

    // Opens a workspace on the term as a launcher does and shows it in front.
    views::PROBEYIELDALT* launch(const std::string& term);
    // The page of that family of a workspace, its tab selected.
    views::ViewPageWindow& page(views::PROBEYIELDALT& workspace, app::Family family);
};

// A person's click at the centre of the control of that label (any kind), then the events it
// causes; false, and no click, when the control is disabled.
bool press(wcl::Window& window, const QString& label);
// A person's click on the list entry at the 1-based position (it toggles an entry of a
// multiple-selection list).
void pressEntry(wcl::Window& window, const QString& listLabel, int itemNo);
// What a rich-edit field of the window shows, as plain text; the shell's status text.
QString shownText(wcl::Window& window, const char* label);
QString statusText();
// Picks a metaphor by name in the page's metaphor box and presses its metaphor button.
void openMetaphor(views::ViewPageWindow& page, const QString& name);
// Records Save As requests and answers them with `answer` while it lives (message boxes stay
// with the window fixture's hook).
class SaveAsAnswer {
public:
    explicit SaveAsAnswer(QString answer);
    ~SaveAsAnswer();
    QVector<wcl::SaveAsRequest> requests;
    QString answer;

private:
    wcl::UiHook previous_;
};

} // namespace corvanth::companions::test
