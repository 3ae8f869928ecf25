// The So What windows on the real widgets: opened by the page's "&So What!" button, each fixed
// on the member that was current when it opened, the focus back in the text on every repaint.
#include "CompanionsTestSupport.h"

#include "companions/ObservationsWindow.h"
#include "wcl/OtherControls.h"
#include "wcl/ShellWindow.h"
#include "wcl/TextControls.h"

#include <QApplication>
#include <QStatusBar>

#include <gtest/gtest.h>

namespace {

using namespace corvanth;
using namespace corvanth::companions;
using namespace corvanth::companions::test;

// One row per family: the window class its button opens, and the names of the two controls the
// tests read, the title line and the text field.
struct Twin {
    app::Family family;
    const char* className;
    const char* titleLine;
    const char* field;
};
// The order matters: tests take kTwins[0] as the Focused row, and one picks the other family's row
// by using a comparison as the index.
const Twin kTwins[] = {
    {app::Family::Focused, "SOWHATFOCUSED", "SLESOWHATFOCUSED", "RTFSOWHATFOCUSED"},
    {app::Family::Fuzzy, "SOWHATFUZZY", "SLESOWHATFUZZY", "RTFSOWHATFUZZY"},
};

// The control is used without a null check, so the window must hold one of that name; callers
// first assert that the window itself was found.
QString titleLine(wcl::Window& w, const Twin& twin) {
    return w.control<wcl::SINGLELINEEDIT>(QString::fromLatin1(twin.titleLine))->TEXTVALUE();
}
QString soWhat(wcl::Window& w, const Twin& twin) {
    return shownText(w, twin.field);
}

TEST(SoWhatWindow, ShowsMemberFiveOfTheSecondWorkspaceAndStaysOnIt) {
    CompanionKb c;
    const Twin& twin = kTwins[0];
    c.launch("Alpha");
    views::PROBEYIELDALT* second = c.launch("Beta");
    views::ViewPageWindow& page = c.page(*second, app::Family::Focused);
    // Four steps from member 1 reach member 5, which in Beta is element 205; the assertion below
    // confirms the position before the window is opened.
    for (int k = 0; k < 4; ++k)
        ASSERT_TRUE(press(page, QStringLiteral("BUTTON_NEXT")));
    ASSERT_EQ(views::wintest::text(page, QStringLiteral("SINGLELINEEDIT2")), "Member 5 of 7");
    ASSERT_TRUE(press(page, QStringLiteral("SOWHATBUTTON")));

    auto* first = newestOpen<ObservationsWindow>(QStringLiteral("SOWHATFOCUSED"));
    ASSERT_NE(first, nullptr);
    // Alpha was launched first, so this tells the workspace whose button was pressed from merely
    // the first one open.
    EXPECT_EQ(first->OWNER(), second);
    EXPECT_EQ(first->CAPTION(), "So What !");
    EXPECT_EQ(titleLine(*first, twin), "Citation 205 . . .");
    EXPECT_EQ(soWhat(*first, twin), "So what 205");
    EXPECT_EQ(first->control<wcl::SINGLELINEEDIT>(QString::fromLatin1(twin.titleLine))->toolTip(),
              "Text from the first line of the previously selected citation");
    EXPECT_EQ(statusText(), "Contextual observations on your selected citation");

    // Moving on leaves the open window on member 5; a second press opens a second window.
    ASSERT_TRUE(press(page, QStringLiteral("BUTTON_NEXT")));
    // The page is now on member 6, so a window that followed its page would show 206 here.
    EXPECT_EQ(titleLine(*first, twin), "Citation 205 . . .");
    ASSERT_TRUE(press(page, QStringLiteral("SOWHATBUTTON")));
    const QList<wcl::Window*> open = openWindows(QStringLiteral("SOWHATFOCUSED"));
    ASSERT_EQ(open.size(), 2);
    // The list runs from oldest to newest, so index 1 is the window the second press opened.
    EXPECT_EQ(open[0], first);
    EXPECT_EQ(titleLine(*open[1], twin), "Citation 206 . . .");
    EXPECT_EQ(soWhat(*open[1], twin), "So what 206");
    EXPECT_EQ(soWhat(*first, twin), "So what 205");
}

TEST(SoWhatWindow, EachTwinReadsItsOwnFamily) {
    for (const Twin& twin : kTwins) {
        SCOPED_TRACE(twin.className);
        CompanionKb c;
        views::PROBEYIELDALT* ws = c.launch("Alpha");
        views::ViewPageWindow& page = c.page(*ws, twin.family);
        ASSERT_TRUE(press(page, QStringLiteral("BUTTON_NEXT")));
        ASSERT_TRUE(press(page, QStringLiteral("SOWHATBUTTON")));
        auto* w = newestOpen<ObservationsWindow>(QString::fromLatin1(twin.className));
        ASSERT_NE(w, nullptr);
        // One step on from the first member gives 102 in Alpha's Focused view and 112 in its Fuzzy
        // view, so the number alone shows which family was read.
        const int element = twin.family == app::Family::Focused ? 102 : 112;
        EXPECT_EQ(titleLine(*w, twin), QStringLiteral("Citation %1 . . .").arg(element));
        EXPECT_EQ(soWhat(*w, twin), QStringLiteral("So what %1").arg(element));
        EXPECT_EQ(
            openWindows(QString::fromLatin1(kTwins[twin.family == app::Family::Focused].className))
                .size(),
            0)
            << "the other family's window opened";
    }
}

TEST(SoWhatWindow, AnEmptySoWhatTextLeavesTheFieldEmptyAndTheTitleShown) {
    CompanionKb c;
    views::PROBEYIELDALT* ws = c.launch("Beta");
    views::ViewPageWindow& page = c.page(*ws, app::Family::Focused);
    // Three steps lead to member 4, element 204, which has a citation but an empty So What text.
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(press(page, QStringLiteral("BUTTON_NEXT")));
    ASSERT_TRUE(press(page, QStringLiteral("SOWHATBUTTON")));
    auto* w = newestOpen<ObservationsWindow>(QStringLiteral("SOWHATFOCUSED"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(titleLine(*w, kTwins[0]), "Citation 204 . . .");
    EXPECT_EQ(soWhat(*w, kTwins[0]), "");
}

TEST(SoWhatWindow, EveryRepaintPutsTheFocusInTheTextAndCancelClosesIt) {
    CompanionKb c;
    views::PROBEYIELDALT* ws = c.launch("Alpha");
    ASSERT_TRUE(press(c.page(*ws, app::Family::Focused), QStringLiteral("SOWHATBUTTON")));
    // A guarded pointer, because Cancel destroys the window and the test looks at the pointer
    // afterwards.
    QPointer<ObservationsWindow> w =
        newestOpen<ObservationsWindow>(QStringLiteral("SOWHATFOCUSED"));
    ASSERT_NE(w, nullptr);
    // A widget has the keyboard focus only while its window is active, so the focus checks below
    // depend on this.
    QApplication::setActiveWindow(w);
    settle();
    auto* field = w->field();
    // The second round shows that a later repaint moves the focus too, not just the first.
    for (int round = 0; round < 2; ++round) {
        // The focus is taken away first; otherwise the field might simply have kept it and the
        // check after the repaint would prove nothing.
        w->control<wcl::SINGLELINEEDIT>(QStringLiteral("SLESOWHATFOCUSED"))->setFocus();
        ASSERT_FALSE(field->hasFocus());
        w->REPAINT();
        settle();
        EXPECT_TRUE(field->hasFocus()) << "round " << round;
    }

    // A marker text: it is still there after Cancel only if closing writes nothing to the status
    // bar.
    app::state().shell->STATUSBAROBJ()->SETTEXT(QStringLiteral("before cancel"));
    ASSERT_TRUE(press(*w, QStringLiteral("CANCELBUTTON")));
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(statusText(), "before cancel");
    EXPECT_TRUE(openWindows(QStringLiteral("SOWHATFOCUSED")).isEmpty());
}

} // namespace
