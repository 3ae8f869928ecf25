// The probe launch by term name, on the real windows: the two forms differ in when the calling
// window closes; both open a workspace on the first row whose text begins with the name, and a
// name that no row matches opens nothing.
#include "WindowTestSupport.h"

#include "views/ProbeLaunch.h"
#include "views/WorkspaceWindow.h"
#include "wcl/DialogTemplate.h"
#include "wcl/WindowKinds.h"

#include <gtest/gtest.h>

namespace {

using namespace corvanth;
using namespace corvanth::views;
using namespace corvanth::views::test;
using namespace corvanth::views::wintest;

// A window that lists names and launches from them; it notes how many workspaces were open at
// the moment it closed.
class Caller : public wcl::DATADIALOG {
    WCL_METHODS(Caller)
public:
    Caller(wcl::Window* owner, int* workspacesAtClose)
        : DATADIALOG(owner), workspacesAtClose_(workspacesAtClose) {
        INIT(wcl::parseDialogTemplate(
            QStringLiteral("dialog Caller 100 50\ncaption \"Caller\"\n"
                           "control 100 PUSHBUTTON CANCELBUTTON 5 5 40 12 \"&Cancel\" default\n"),
            QStringLiteral("Caller")));
    }
    void CANCELBUTTON() { ENDWINDOW(); }
    void AXIT() override {
        *workspacesAtClose_ = static_cast<int>(openWindows(QStringLiteral("PROBEYIELDALT")).size());
    }

private:
    int* workspacesAtClose_;
};

WCL_METHOD_TABLE(Caller, DATADIALOG, WCL_METHOD(CANCELBUTTON))

struct TwinTerms : FixtureKb {
    TwinTerms() {
        term("alpha", 1, 10, 11).term("twin", 2, 20, 21).term("twin", 3, 30, 31);
        morvel(10, {1}).morvel(11, {2}).morvel(20, {3, 4}).morvel(21, {5}).morvel(30, {6});
        morvel(31, {7});
        addMembers(*this, numbers(1, 7));
        open();
    }
};

std::string padded(std::string text) {
    text.resize(46, ' ');
    return text;
}

Caller& showCaller(WindowFixture& ui, int* workspacesAtClose) {
    auto* caller = new Caller(&ui.shell(), workspacesAtClose);
    caller->SHOW();
    settle();
    return *caller;
}

TEST(ProbeLaunchByName, TheTwoFormsCloseTheCallerBeforeOrAfterTheWorkspace) {
    struct Case {
        const char* what;
        LaunchForm form;
        int workspacesAtClose;
    };
    for (const Case& c : {Case{"close-first", LaunchForm::CloseFirst, 0},
                          Case{"close-last", LaunchForm::CloseLast, 1}}) {
        SCOPED_TRACE(c.what);
        TwinTerms kb;
        WindowFixture ui;
        int atClose = -1;
        Caller& caller = showCaller(ui, &atClose);

        const QPointer<PROBEYIELDALT> workspace = launchProbeByName(caller, padded("twin"), c.form);
        settle();
        EXPECT_EQ(atClose, c.workspacesAtClose);
        ASSERT_FALSE(workspace.isNull());
        EXPECT_EQ(openWindows(QStringLiteral("PROBEYIELDALT")).size(), 1);
        EXPECT_EQ(openWindows(QStringLiteral("Caller")).size(), 0);
        EXPECT_EQ(workspace->OWNER(), &ui.shell());
        EXPECT_TRUE(workspace->isVisible());
        EXPECT_EQ(workspace->CAPTION(), "twin");
        EXPECT_EQ(state().probeSelection.term, padded("twin"));
        // The first of the two "twin" rows: its Focused row holds 3 and 4.
        EXPECT_EQ(workspace->focusedPage()->page().pageState().memberElements,
                  (std::vector<std::int16_t>{3, 4}));
        EXPECT_EQ(workspace->fuzzyPage()->page().pageState().memberElements,
                  (std::vector<std::int16_t>{5}));
    }
}

TEST(ProbeLaunchByName, ANameNoRowMatchesOpensNothing) {
    for (const LaunchForm form : {LaunchForm::CloseFirst, LaunchForm::CloseLast}) {
        TwinTerms kb;
        WindowFixture ui;
        int atClose = -1;
        Caller& caller = showCaller(ui, &atClose);
        state().probeSelection = {"before", 7, 8};
        const std::int16_t openBefore = state().openViewCount;

        EXPECT_TRUE(launchProbeByName(caller, padded("omega"), form).isNull());
        settle();
        EXPECT_EQ(openWindows(QStringLiteral("PROBEYIELDALT")).size(), 0);
        EXPECT_EQ(openWindows(QStringLiteral("Caller")).size(), 0) << "the caller closes";
        EXPECT_EQ(state().probeSelection.term, "before");
        EXPECT_EQ(state().openViewCount, openBefore) << "no workspace was counted";
    }
}

} // namespace
