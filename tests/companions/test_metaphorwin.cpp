// The metaphor windows and their So What windows on the real widgets: opened from a page's
// metaphor button, To ClipBoard taking the family's text at the time of the click, the three
// buttons that lead on closing the window in each twin's order, the focus back in the text on
// every repaint.
#include "CompanionsTestSupport.h"

#include "AppTestSupport.h"

#include "app/names/WebWindows.h"
#include "companions/MetaphorTransferWindow.h"
#include "companions/MetaphorWindow.h"
#include "companions/ObservationsWindow.h"
#include "wcl/ButtonControls.h"
#include "wcl/OtherControls.h"
#include "wcl/ShellWindow.h"
#include "wcl/WindowClasses.h"

#include <QApplication>
#include <QClipboard>

#include <gtest/gtest.h>

namespace {

using namespace corvanth;
using namespace corvanth::companions;
using namespace corvanth::companions::test;

// The names and texts in which the two families differ, so that one test body can run over both.
struct Twin {
    app::Family family;
    const char* metaphorWindow;
    const char* citation;
    const char* source;
    const char* soWhatWindow;
    const char* soWhatField;
    const char* transferWindow;
    const char* clipboardDescription;
};
// The order is relied on: index 0 is Focused and 1 is Fuzzy, and tests pick a twin with a
// comparison used as the index. The two clipboard descriptions are not the same text, since the
// Focused one has two blanks before "pasting".
const Twin kTwins[] = {
    {app::Family::Focused, "METAPHORSFOCUSED", "RTF_FOCUSEDMETAPHOR", "RTF_FOCUSEDMETAPHORSOURCE",
     "METAPHORSFOCUSEDSOWHAT", "RTFMETAPHORPRINCIPLESFOCUSED", "METAPHORSFOCUSEDTRANSFER",
     "Copy these contents to the clipboard for  pasting into your word-processor document"},
    {app::Family::Fuzzy, "METAPHORSFUZZY", "RTF_FUZZYMETAPHOR", "RTF_FUZZYMETAPHORSOURCE",
     "METAPHORSFUZZYSOWHAT", "RTFMETAPHORPRINCIPLESFUZZY", "METAPHORSFUZZYTRANSFER",
     "Copy these contents to the clipboard for pasting into your word-processor document"},
};

// A workspace on "Alpha" with the page of the twin's family in front.
struct OnAlpha {
    // The page stays on the member shown at launch; a test that needs another member presses
    // BUTTON_NEXT itself.
    explicit OnAlpha(const Twin& t) : twin(t) {
        workspace = c.launch("Alpha");
        page = &c.page(*workspace, twin.family);
    }
    // Returns the newest open window of the twin's name. When the press opens nothing, that can be
    // a window from an earlier press, so a test that expects no new window counts the open ones
    // instead.
    MetaphorWindow* open(const QString& name) {
        openMetaphor(*page, name);
        return newestOpen<MetaphorWindow>(QString::fromLatin1(twin.metaphorWindow));
    }
    // A reference, so the twin must outlive this object; the elements of kTwins do.
    const Twin& twin;
    CompanionKb c;
    views::PROBEYIELDALT* workspace = nullptr;
    views::ViewPageWindow* page = nullptr;
};

TEST(MetaphorWindow, ShowsThePickedMetaphorOrModeWithItsSource) {
    for (const Twin& twin : kTwins) {
        SCOPED_TRACE(twin.metaphorWindow);
        OnAlpha a(twin);
        MetaphorWindow* w = a.open(QStringLiteral("Anchor"));
        ASSERT_NE(w, nullptr);
        // The owner is the workspace and not the page whose button was pressed.
        EXPECT_EQ(w->OWNER(), a.workspace);
        EXPECT_EQ(w->CAPTION(), "Selected metaphor / mode");
        EXPECT_EQ(shownText(*w, twin.citation), "Anchor: what holds");
        EXPECT_EQ(shownText(*w, twin.source), "Source of metaphor 7");
        EXPECT_EQ(statusText(), "An influential, even dominating thinking process");
        EXPECT_EQ(
            w->control<wcl::PUSHBUTTON>(QStringLiteral("CLIPBOARDBUTTON"))->label().DESCRIPTION,
            twin.clipboardDescription);
        for (const char* label :
             {"SOWHATBUTTON", "WWWBUTTON", "CLIPBOARDBUTTON", "TRANSFERBUTTON", "CLOSEBUTTON"}) {
            EXPECT_TRUE(views::wintest::enabled(*w, QString::fromLatin1(label))) << label;
        }
        // The comparison picks the other twin: for Focused it is true and gives index 1, the Fuzzy
        // entry; for Fuzzy it gives 0.
        EXPECT_TRUE(openWindows(QString::fromLatin1(
                                    kTwins[twin.family == app::Family::Focused].metaphorWindow))
                        .isEmpty())
            << "the other family's window opened";
    }
}

TEST(MetaphorWindow, ToClipBoardTakesTheFamilysTextAtTheClickThenCloses) {
    OnAlpha a(kTwins[0]);
    // Two windows of one family are open together, each showing its own metaphor, while the text
    // to copy is held once for the family. Opening Bridge has replaced the text that Anchor set.
    QPointer<MetaphorWindow> first = a.open(QStringLiteral("Anchor"));
    QPointer<MetaphorWindow> later = a.open(QStringLiteral("Bridge"));
    ASSERT_TRUE(first && later && first != later);
    EXPECT_EQ(shownText(*first, kTwins[0].citation), "Anchor: what holds");

    QApplication::clipboard()->setText(QStringLiteral("held before"));
    const qsizetype boxes = a.c.ui->boxes.size();
    // Kept apart from the QPointer, which is null by the time the notice is compared. The address
    // is compared and never followed.
    const QWidget* owner = first;
    ASSERT_TRUE(press(*first, QStringLiteral("CLIPBOARDBUTTON")));
    // The button is pressed in the window that shows Anchor, and Bridge is what arrives: the copy
    // comes from the family's text and not from the fields of the window.
    EXPECT_EQ(QApplication::clipboard()->text(),
              "Bridge: a crossing\r\n between banks\r\nThe Bridge Book");
    ASSERT_EQ(a.c.ui->boxes.size(), boxes + 1);
    const wcl::MessageBoxRequest& notice = a.c.ui->boxes.back();
    EXPECT_EQ(notice.title, "Contents copied to the Clipboard.");
    EXPECT_EQ(notice.text, " ");
    EXPECT_EQ(notice.type, 0);
    EXPECT_EQ(notice.owner, owner);
    EXPECT_TRUE(first.isNull()) << "the window closes after the notice";
    // Closing is a matter of the pressed window alone; the other window of the family stays.
    EXPECT_FALSE(later.isNull());
}

// When a later press of a metaphor button met a record without source, the family's
// MetaphorText is empty: the clipboard keeps what it held, no notice claims a copy, and the
// window closes as after a copy.
TEST(MetaphorWindow, ToClipBoardWithTheFamilysTextEmptiedCopiesNothing) {
    OnAlpha a(kTwins[0]);
    QPointer<MetaphorWindow> w = a.open(QStringLiteral("Anchor"));
    ASSERT_TRUE(w);
    // On member 2, Cage's source is missing: no window opens and MetaphorText is emptied.
    ASSERT_TRUE(press(*a.page, QStringLiteral("BUTTON_NEXT")));
    // Called directly because OnAlpha::open would hand back the Anchor window that is still open,
    // as if it were a new one.
    openMetaphor(*a.page, QStringLiteral("Cage"));
    ASSERT_EQ(openWindows(QStringLiteral("METAPHORSFOCUSED")).size(), 1);
    // Index 0 is the Focused family, the one of kTwins[0]. If the text were not empty here, the
    // checks below would be testing an ordinary copy.
    ASSERT_TRUE(app::state().metaphorText[0].empty());

    QApplication::clipboard()->setText(QStringLiteral("held before"));
    const qsizetype boxes = a.c.ui->boxes.size();
    ASSERT_TRUE(press(*w, QStringLiteral("CLIPBOARDBUTTON")));
    EXPECT_EQ(QApplication::clipboard()->text(), "held before");
    EXPECT_EQ(a.c.ui->boxes.size(), boxes);
    EXPECT_TRUE(w.isNull());
}

// A window that a metaphor window leads on to, and whether it already existed when the
// metaphor window closed.
struct LeadOn {
    app::Family family;
    const char* button;
    const char* opens;
    // True when the new window is already open at the moment the metaphor window reports its
    // closing, false when it appears after that.
    bool openedBeforeTheClose;
    // Null where the status text is not checked.
    const char* status;
};

// Stands in for the web-context window of a metaphor or mode where the program has none.
class CONTEXTURL_MM : public wcl::DATADIALOG {
    WCL_METHODS(CONTEXTURL_MM)
public:
    explicit CONTEXTURL_MM(wcl::Window* owner) : DATADIALOG(owner) {
        // An empty template is enough, since the test looks at whether the window opens, when, and
        // who owns it, not at its contents.
        INIT(apptest::emptyTemplate("ContextStandIn", 120, 60));
    }
};
WCL_METHOD_TABLE(CONTEXTURL_MM, DATADIALOG, )

TEST(MetaphorWindow, TheButtonsThatLeadOnCloseTheWindowInTheTwinsOrder) {
    // The Transfer button is the one where the twins differ: Focused closes first and then opens,
    // Fuzzy opens first. So What opens before the close in both families, and the web button after
    // it.
    const LeadOn cases[] = {
        {app::Family::Focused, "TRANSFERBUTTON", "METAPHORSFOCUSEDTRANSFER", false,
         "This process does not delete the metaphors and modes"},
        {app::Family::Fuzzy, "TRANSFERBUTTON", "METAPHORSFUZZYTRANSFER", true,
         "This process does not delete the metaphors and modes"},
        {app::Family::Focused, "SOWHATBUTTON", "METAPHORSFOCUSEDSOWHAT", true,
         "Observations on the broader context of this metaphor / mode"},
        {app::Family::Fuzzy, "SOWHATBUTTON", "METAPHORSFUZZYSOWHAT", true,
         "Observations on the broader context of this metaphor / mode"},
        {app::Family::Focused, "WWWBUTTON", windows::CONTEXTURL_MM.text, false, nullptr},
        {app::Family::Fuzzy, "WWWBUTTON", windows::CONTEXTURL_MM.text, false, nullptr},
    };
    const QString context = windows::CONTEXTURL_MM.toString();
    const bool standIn = !wcl::WindowClasses::contains(context);
    // Registered only when the name is still free, so a window class that is already there is used
    // as it is and is not removed afterwards.
    if (standIn) {
        wcl::WindowClasses::add<CONTEXTURL_MM>(context, wcl::WindowKind::Modeless);
    }
    for (const LeadOn& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " to " + c.opens);
        // The comparison gives 0 for Focused and 1 for Fuzzy, matching the order of kTwins.
        OnAlpha a(kTwins[c.family == app::Family::Fuzzy]);
        QPointer<MetaphorWindow> w = a.open(QStringLiteral("Bridge"));
        ASSERT_TRUE(w);
        const QString opens = QString::fromLatin1(c.opens);
        // Neither 0 nor 1, so the check below also fails if the signal never comes.
        int openAtClose = -1;
        // The count has to be taken inside the signal. After the press the new window is open in
        // either order: the Focused transfer gives 0 here and 1 afterwards, the Fuzzy one 1 both
        // times.
        QObject::connect(w, &wcl::Window::windowClosed,
                         [&] { openAtClose = static_cast<int>(openWindows(opens).size()); });
        ASSERT_TRUE(press(*w, QString::fromLatin1(c.button)));
        EXPECT_TRUE(w.isNull()) << "the metaphor window stayed open";
        EXPECT_EQ(openAtClose, c.openedBeforeTheClose ? 1 : 0);
        const QList<wcl::Window*> opened = openWindows(opens);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0]->OWNER(), a.workspace);
        if (c.status) {
            EXPECT_EQ(statusText(), c.status);
        }
    }
    if (standIn) {
        // Has to come before the last part, which presses the same button with the name no longer
        // registered.
        wcl::WindowClasses::remove(context);
    }

    // Without the web-context window "&www" only closes the window.
    OnAlpha a(kTwins[0]);
    QPointer<MetaphorWindow> w = a.open(QStringLiteral("Bridge"));
    ASSERT_TRUE(press(*w, QStringLiteral("WWWBUTTON")));
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(openWindows(context).isEmpty());
}

TEST(MetaphorSoWhatWindow, ShowsTheObservationsAndItsCancelReopensNothing) {
    for (const Twin& twin : kTwins) {
        SCOPED_TRACE(twin.soWhatWindow);
        OnAlpha a(twin);
        QPointer<MetaphorWindow> w = a.open(QStringLiteral("Bridge"));
        ASSERT_TRUE(press(*w, QStringLiteral("SOWHATBUTTON")));
        QPointer<ObservationsWindow> s =
            newestOpen<ObservationsWindow>(QString::fromLatin1(twin.soWhatWindow));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->CAPTION(), "Contextual observations");
        EXPECT_EQ(shownText(*s, twin.soWhatField), "Ask what the bridge joins");
        // The press of So What has already closed the metaphor window, so after Cancel neither of
        // the two windows is open.
        ASSERT_TRUE(press(*s, QStringLiteral("CANCELBUTTON")));
        EXPECT_TRUE(s.isNull());
        EXPECT_TRUE(openWindows(QString::fromLatin1(twin.metaphorWindow)).isEmpty());
        EXPECT_TRUE(openWindows(QString::fromLatin1(twin.soWhatWindow)).isEmpty());
    }
}

TEST(MetaphorWindows, EveryRepaintPutsTheFocusBackInTheText) {
    OnAlpha a(kTwins[1]);
    QPointer<MetaphorWindow> w = a.open(QStringLiteral("Anchor"));
    ASSERT_TRUE(w);
    // Puts the focus on another widget, repaints and expects it back in the text. The ASSERT
    // inside proves that the focus had really left, since otherwise the repaint would have nothing
    // to restore; it ends this lambda but not the test. The second round shows that later repaints
    // do it too, not just the first.
    auto check = [](wcl::Window& window, QWidget* field, QWidget* elsewhere) {
        QApplication::setActiveWindow(&window);
        settle();
        for (int round = 0; round < 2; ++round) {
            elsewhere->setFocus();
            ASSERT_FALSE(field->hasFocus());
            window.REPAINT();
            settle();
            EXPECT_TRUE(field->hasFocus())
                << window.className().toStdString() << " round " << round;
        }
    };
    // Comes before the press of So What, which closes this window. `elsewhere` must be a widget
    // that can take the focus: here the source field, in the other window the Cancel button.
    check(*w, w->citationField(), w->sourceField());
    ASSERT_TRUE(press(*w, QStringLiteral("SOWHATBUTTON")));
    auto* s = newestOpen<ObservationsWindow>(QStringLiteral("METAPHORSFUZZYSOWHAT"));
    ASSERT_NE(s, nullptr);
    check(*s, s->field(), s->control<wcl::PUSHBUTTON>(QStringLiteral("CANCELBUTTON")));
}

} // namespace
