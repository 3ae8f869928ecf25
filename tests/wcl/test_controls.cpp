// Tests of the window class library: controls beyond the lists: radio groups, the slider,
// the control container, the animation, rich edit and the help display.
#include "TestSupport.h"
#include "TestWindows.h"

#include "wcl/ButtonControls.h"
#include "wcl/ControlRegistry.h"
#include "wcl/HelpWindow.h"
#include "wcl/ListControls.h"
#include "wcl/OtherControls.h"
#include "wcl/TextControls.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace corvanth::wcl;
using wcltest::dataPath;
using wcltest::settle;

namespace {

// Plays the part of a hosted browser: a plain label is its widget, and the test decides when an
// event is raised, so nothing depends on loading a page.
class FakeBrowser : public HostedControl {
public:
    QWidget* widget() override { return &label_; }
    // The title travels as argument 0, which is where HTMLTITLECHANGE reads it.
    void titleChange(const QString& title) { raiseEvent("TITLECHANGE", {title}); }
    void downloadBegin() { raiseEvent("DOWNLOADBEGIN"); }

private:
    // A member, not a heap object, although the container becomes its Qt parent. The control must
    // therefore be destroyed before Qt deletes the container's children, or the label would be
    // deleted twice.
    QLabel label_;
};

// Loads the template with the two radio groups and the container labelled HTML. Label and event
// name joined give the handler: HTML and TITLECHANGE make HTMLTITLECHANGE.
class RADIOFORM : public DATAWINDOW {
    WCL_METHODS(RADIOFORM)
public:
    explicit RADIOFORM(Window* owner) : DATAWINDOW(owner) { INIT(dataPath("Radio.dlg")); }
    QStringList titles;
    void HTMLTITLECHANGE(const Event& e) { titles.append(e.arg(0).toString()); }
};
WCL_METHOD_TABLE(RADIOFORM, DATAWINDOW, WCL_METHOD(HTMLTITLECHANGE))

} // namespace

// Two groups share one window, one with numbers as values and one with strings, to show that a
// press in one leaves the other alone.
TEST(Controls, RadioGroupsAreExclusiveEachOnItsOwn) {
    // Registered before the form is built, because loading the template creates the hosted
    // control; without an entry the form would report an error.
    ControlRegistry::instance().add(
        "Test.Control", [](const ControlContext&) { return std::make_unique<FakeBrowser>(); });
    auto* form = new RADIOFORM(nullptr);
    auto* what = form->control<RADIOBUTTONGROUP>("RADIOBUTTONGROUP1");
    auto* where = form->control<RADIOBUTTONGROUP>("RADIOBUTTONGROUP2");
    what->ADDBUTTON(form->control<RADIOBUTTON>("RADIOBUTTON1"), 1);
    what->ADDBUTTON(form->control<RADIOBUTTON>("RADIOBUTTON2"), 2);
    where->ADDBUTTON(form->control<RADIOBUTTON>("RADIOBUTTON3"), "clipboard");
    where->ADDBUTTON(form->control<RADIOBUTTON>("RADIOBUTTON4"), "file");
    what->setVALUE(1);
    where->setVALUE("file");
    // The click moves the first group from 1 to 2 and must release RADIOBUTTON1, while the second
    // group keeps "file".
    form->control<RADIOBUTTON>("RADIOBUTTON2")->click();
    EXPECT_EQ(what->VALUE(), 2);
    EXPECT_FALSE(form->control<RADIOBUTTON>("RADIOBUTTON1")->PRESSED());
    EXPECT_EQ(where->VALUE(), "file");
    // Nothing in the test sets the help context or the caption, so both come from the template.
    EXPECT_EQ(what->label().HELPCONTEXT, "Transfer_What");
    EXPECT_EQ(what->CAPTION(), "What ?");
    delete form;
    // The registry is shared by the whole process, so the entry is taken out again for the tests
    // that follow.
    ControlRegistry::instance().remove("Test.Control");
}

TEST(Controls, AMultiLineRadioButtonBreaksItsCaptionAndTakesClicksOnEveryLine) {
    auto* form = new DATAWINDOW(nullptr);
    form->INIT(dataPath("RadioLines.dlg"));
    auto* group = form->control<RADIOBUTTONGROUP>("RADIOBUTTONGROUP1");
    auto* lines = form->control<RADIOBUTTON>("RADIOBUTTON1");
    auto* one = form->control<RADIOBUTTON>("RADIOBUTTON2");
    group->ADDBUTTON(lines, 1);
    group->ADDBUTTON(one, 2);
    // The other button starts pressed, so the later click has a visible effect: the group goes
    // from 2 to 1.
    one->setPRESSED(true);
    form->SHOW();
    EXPECT_EQ(lines->TEXTVALUE(), "The citation referred to above");
    ASSERT_NE(lines->captionLabel(), nullptr);
    EXPECT_TRUE(lines->captionLabel()->wordWrap());
    EXPECT_EQ(lines->captionLabel()->text(), lines->TEXTVALUE());
    // The height the label needs at its actual width exceeds one font line, which proves that the
    // caption wraps there and not merely that wrapping is switched on.
    EXPECT_GT(lines->captionLabel()->heightForWidth(lines->captionLabel()->width()),
              lines->fontMetrics().height())
        << "more than one line in its place";
    // A one-line button draws its own caption, so it has no separate label.
    EXPECT_EQ(one->captionLabel(), nullptr);
    EXPECT_EQ(one->TEXTVALUE(), "Two");
    // A click on the caption's last line, far from the mark.
    QTest::mouseClick(lines, Qt::LeftButton, {}, lines->rect().bottomRight() - QPoint(3, 3));
    // The label covers part of the button, so this also shows that it does not swallow the click.
    EXPECT_TRUE(lines->PRESSED());
    EXPECT_EQ(group->VALUE(), 1);
    delete form;
}

TEST(Controls, HostedControlEventsReachLabelPlusEventMethods) {
    ControlRegistry::instance().add(
        "Test.Control", [](const ControlContext&) { return std::make_unique<FakeBrowser>(); });
    wcltest::RecordedErrors errors;
    auto* form = new RADIOFORM(nullptr);
    auto* container = form->control<AXCONTROL>("HTML");
    // Checked with an assertion because the next lines dereference both pointers.
    ASSERT_TRUE(container && container->control());
    // The cast holds because the factory registered above makes nothing but FakeBrowser objects.
    auto* browser = static_cast<FakeBrowser*>(container->control());
    EXPECT_EQ(browser->widget()->parentWidget(), container);
    browser->titleChange("Page one");
    browser->downloadBegin(); // no HTMLDOWNLOADBEGIN: ignored
    // Exactly one title: the second event has no handler, so it must neither add an entry nor
    // count as an error.
    EXPECT_EQ(form->titles, QStringList{"Page one"});
    EXPECT_TRUE(errors.reports.isEmpty());
    delete form;
    ControlRegistry::instance().remove("Test.Control");
    // Without the registered control the template's container is reported, not a crash.
    auto* again = new RADIOFORM(nullptr);
    // The list was still empty before this form was built, so the single report belongs to the
    // unregistered control.
    EXPECT_EQ(errors.reports.size(), 1);
    // The container itself still exists and can be found by its label; just its control is null.
    EXPECT_FALSE(again->control<AXCONTROL>("HTML")->control());
    delete again;
}

TEST(Controls, SliderRangeTicksAndThumb) {
    auto* form = new wcltest::TESTFORM(nullptr);
    auto* slider = form->control<VERTICALSLIDER>("VERTICALSLIDER1");
    slider->RANGE(0, 3);
    // Beyond the end of the range, so it is held at the maximum: 5 becomes 3.
    slider->setTHUMBPOSITION(5);
    EXPECT_EQ(slider->THUMBPOSITION(), 3);
    slider->setTHUMBPOSITION(0);
    EXPECT_EQ(slider->THUMBPOSITION(), 0);
    EXPECT_EQ(slider->tickPosition(), QSlider::TicksBothSides);
    EXPECT_TRUE(slider->invertedAppearance()); // 0 at the top
    delete form;
}

TEST(Controls, ComboBoxSortsAndGivesPositionTextAndValue) {
    auto* form = new wcltest::TESTFORM(nullptr);
    // Built by hand instead of from a template, so the spec has to supply the label and styles a
    // template would give. It is applied before the box is added and filled, so that sorting is on
    // when the entries arrive.
    auto* combo = new COMBOBOX(form, form->surface());
    ControlSpec spec;
    spec.label = "COMBOBOXFOCUSED";
    spec.styles = {"sorted", "dropdownlist"};
    combo->applySpec(spec);
    form->addControl(combo);
    // Given out of order; sorted, they read Bridge, Lantern, Tide. Item numbers count from 1, so
    // number 2 is Lantern, and its value 5 has to move with its text.
    combo->FILLUSING(ListItems{{"Tide", 7}, {"Bridge", 3}, {"Lantern", 5}});
    EXPECT_EQ(combo->ITEMCOUNT(), 3);
    combo->setCURRENTITEMNO(2);
    EXPECT_EQ(combo->CURRENTTEXT(), "Lantern");
    EXPECT_EQ(combo->VALUE(), 5);
    combo->TEXTCOLOR(PREDEFINEDCOLOR(1));
    combo->BACKGROUND(PREDEFINEDCOLOR(7));
    // Compares the two colours with each other rather than with fixed values: the point is that
    // the text stays readable on its background.
    EXPECT_NE(combo->palette().color(QPalette::Text), combo->palette().color(QPalette::Base));
    delete form;
}

// Sorted lists and boxes order their entries as the platform's do: without regard to case, an
// entry equal to another going after it.
TEST(Controls, SortedListsIgnoreCase) {
    auto* form = new wcltest::TESTFORM(nullptr);
    auto* list = new LISTBOX(form, form->surface());
    auto* combo = new COMBOBOX(form, form->surface());
    ControlSpec spec;
    spec.label = "SORTEDLIST";
    spec.styles = {"sorted", "multiple"};
    list->applySpec(spec);
    // The same spec serves both controls with just the label changed, so the box gets the
    // "multiple" style as well.
    spec.label = "SORTEDBOX";
    combo->applySpec(spec);
    form->addControl(list);
    form->addControl(combo);
    // The values record the order of insertion. A case-sensitive sort would put BRIDGE and Cage
    // before apple; here the order is Anchor, apple, bridge, BRIDGE, Cage. The two equal entries
    // keep their order, 1 before 4, which the values 2, 5, 1, 4, 3 make visible.
    const ListItems items{{"bridge", 1}, {"Anchor", 2}, {"Cage", 3}, {"BRIDGE", 4}, {"apple", 5}};
    list->FILLUSING(items);
    combo->FILLUSING(items);
    QStringList listed, boxed;
    QList<int> values;
    for (int n = 1; n <= list->ITEMCOUNT(); ++n) {
        listed.append(list->GETITEM(n));
        values.append(list->GETVALUE(n).toInt());
        // The library's item numbers start at 1 and Qt's indexes at 0, hence the difference of
        // one.
        boxed.append(combo->itemText(n - 1));
    }
    EXPECT_EQ(listed, (QStringList{"Anchor", "apple", "bridge", "BRIDGE", "Cage"}));
    EXPECT_EQ(values, (QList<int>{2, 5, 1, 4, 3}));
    EXPECT_EQ(boxed, listed);
    delete form;
}

TEST(Controls, DropDownListBoxIsOneLineHighWithItsTemplateHeightAsTheList) {
    auto* form = new wcltest::TESTFORM(nullptr, QStringLiteral("Enter"));
    auto* box = form->control<COMBOBOX>("COMBOBOX1");
    // The box's rectangle in template units, repeated from the template; toPixels turns it into
    // the pixels the form uses.
    const QRect place = form->toPixels(QRect(10, 94, 100, 40));
    const int line = box->sizeHint().height();
    // Position and width are the template's, but the height is that of one line. The template's
    // height goes to the list that drops down.
    EXPECT_EQ(box->geometry(), QRect(place.topLeft(), QSize(place.width(), line)));
    // As many entries as the template's height holds, and no more.
    EXPECT_GE(box->maxVisibleItems(), 2);
    // Together with the next check this pins the count from both sides. With a line of 20 pixels
    // and a place of 65, three entries fit: 60 is within 65, and 80 is not.
    EXPECT_LE(box->maxVisibleItems() * line, place.height());
    EXPECT_GT((box->maxVisibleItems() + 1) * line, place.height());
    delete form;
}

TEST(Controls, AnimationPlaysFramesAtItsRate) {
    auto* form = new wcltest::TESTFORM(nullptr);
    auto* animation = new ANIMATIONCONTROL(form, form->surface());
    form->addControl(animation);
    QVector<QPixmap> frames;
    // The frames differ in colour, and there are more of them than the wait below can play, so the
    // animation does not reach its last frame.
    for (int i = 0; i < 25; ++i) {
        QPixmap p(32, 32);
        p.fill(QColor(i * 10, 0, 0));
        frames.append(p);
    }
    animation->OPEN(frames, 20);
    EXPECT_EQ(animation->FRAMECOUNT(), 25);
    EXPECT_FALSE(animation->PLAYING());
    animation->PLAY();
    // At 20 frames a second a frame lasts 50 ms, so 330 ms reach about the sixth. The bounds of 3
    // and 8 leave room for late timers on a busy machine.
    QTest::qWait(330);
    animation->STOP();
    const int reached = animation->FRAME();
    EXPECT_GE(reached, 3);
    EXPECT_LE(reached, 8);
    // Three more frame times: an animation still running would have moved on by now.
    QTest::qWait(150);
    EXPECT_EQ(animation->FRAME(), reached);
    delete form;
}

TEST(Controls, FramesLieBelowWhatTheyFrameAndLetTheMouseThrough) {
    auto* form = new wcltest::TESTFORM(nullptr, QStringLiteral("Framed"));
    form->SHOW();
    // The presses below go to the native window, which has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    for (const char* label : {"OKBUTTON", "NEXTBUTTON"}) {
        SCOPED_TRACE(label);
        QWidget* button = form->findControl(QString::fromLatin1(label))->asWidget();
        // The centre is translated to the form's coordinates, since childAt and the window events
        // both use those.
        const QPoint at = button->mapTo(form, button->rect().center());
        EXPECT_EQ(form->childAt(at), button);
        // Pressed and released on the window, not on the button: what lies on top gets it.
        form->log.calls.clear();
        QTest::mousePress(form->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(form->windowHandle(), Qt::LeftButton, {}, at);
        // Looks for the label anywhere in an entry, because NEXTBUTTON logs its sender as well.
        EXPECT_FALSE(form->log.calls.filter(QString::fromLatin1(label)).isEmpty())
            << form->log.calls.join(' ').toStdString();
    }
    // The frames still show; inside a frame but off its controls the mouse reaches the form.
    QWidget* frame = form->findControl(QStringLiteral("GROUPBOX1"))->asWidget();
    EXPECT_TRUE(frame->isVisible());
    // A point 3 pixels in from the frame's lower left corner, clear of its buttons. childAt passes
    // over widgets that let the mouse through, so it finds the surface below.
    EXPECT_EQ(form->childAt(frame->mapTo(form, QPoint(3, frame->height() - 3))), form->surface());
    delete form;
}

// A vertical scroll bar that the template asks for shows also while the text fits, whatever
// the program's options say; without one in the template it shows only when the text needs it.
TEST(Controls, TemplateScrollBarsShowAlsoWhenTheTextFits) {
    auto* form = new wcltest::TESTFORM(nullptr, QStringLiteral("Scrolls"));
    for (const char* label : {"RICHEDIT1", "RICHEDIT2"}) {
        auto* rich = form->control<RICHEDIT>(QString::fromLatin1(label));
        // Both fields get the same option and the same short text, so that a difference between
        // them can come from the template alone.
        rich->SETOPTION(RICHEDIT::AUTOVSCROLL);
        rich->setVALUE(QByteArray("{\\rtf1 one short line}"));
    }
    for (const char* label : {"COMBOBOX1", "COMBOBOX2"})
        form->control<COMBOBOX>(QString::fromLatin1(label))->FILLUSING(QStringList{"one", "two"});
    form->control<LISTBOX>("LISTBOX1")->FILLUSING(QStringList{"one"});
    form->SHOW();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    settle();
    auto shown = [form](const char* label) {
        auto* area = dynamic_cast<QAbstractScrollArea*>(
            form->findControl(QString::fromLatin1(label))->asWidget());
        // A widget counts as visible only if its parents are too, so this tells something only
        // once the form is shown.
        return area->verticalScrollBar()->isVisible();
    };
    EXPECT_TRUE(shown("RICHEDIT1"));
    EXPECT_FALSE(shown("RICHEDIT2"));
    EXPECT_TRUE(shown("LISTBOX1"));
    EXPECT_TRUE(shown("MULTILINEEDIT1"));
    // A combo box's scroll bar belongs to its popup list, so each box is opened and its popup's
    // window waited for before looking.
    for (const auto& [label, expected] : {std::pair{"COMBOBOX1", true}, {"COMBOBOX2", false}}) {
        auto* box = form->control<COMBOBOX>(QString::fromLatin1(label));
        box->showPopup();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box->view()->window())) << label;
        EXPECT_EQ(box->view()->verticalScrollBar()->isVisible(), expected) << label;
        box->hidePopup();
    }
    // The text that needs it brings the other field's scroll bar.
    QByteArray longText("{\\rtf1 ");
    // Forty paragraphs are far more than the field can hold at once.
    for (int i = 0; i < 40; ++i)
        longText += "line\\par ";
    form->control<RICHEDIT>("RICHEDIT2")->setVALUE(longText + "}");
    settle();
    EXPECT_TRUE(shown("RICHEDIT2"));
    delete form;
}

TEST(Controls, RichEditIsReadOnlyAndTakesOptions) {
    auto* page = new wcltest::TESTPAGE(nullptr);
    auto* rich = page->control<RICHEDIT>("RICHEDIT1");
    rich->ALIGNMENT(1);
    rich->SETOPTION(RICHEDIT::AUTOVSCROLL);
    rich->SETOPTION(RICHEDIT::READONLY);
    EXPECT_TRUE(rich->isReadOnly());
    // Stored RTF shows formatted: the bold run is bold, the escape is its character.
    rich->setVALUE(
        QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 MS Sans Serif;}}plain \\b bold\\b0  caf\\'e9}"));
    // VALUE gives the text without its formatting, the escape already turned into its character.
    EXPECT_EQ(rich->VALUE(), QString::fromUtf8("plain bold caf\u00e9"));
    QTextCursor cursor(rich->document());
    // A cursor reports the format of the character before it. "bold" starts at 6, so position 7
    // reads its first letter; position 2 below reads the second letter of "plain".
    cursor.setPosition(static_cast<int>(rich->VALUE().indexOf("bold")) + 1);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    cursor.setPosition(2);
    EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold);
    // Text that is not RTF at all is shown as it is.
    rich->setVALUE(QByteArray("plain words"));
    EXPECT_EQ(rich->VALUE(), "plain words");
    delete page;
}

TEST(Controls, RichEditTakesEachTextWholeKeepingTheFieldsFontAndMargin) {
    auto* page = new wcltest::TESTPAGE(nullptr);
    page->SHOW();
    auto* rich = page->control<RICHEDIT>("RICHEDIT1");
    rich->SETOPTION(RICHEDIT::READONLY);
    // Taken before any text is set, as the values each later text has to leave unchanged.
    const QFont font = rich->document()->defaultFont();
    const qreal margin = rich->document()->documentMargin();
    // A long text of many paragraphs, as a citation may be.
    QByteArray rtf("{\\rtf1\\ansi ");
    QStringList paragraphs;
    for (int i = 0; i < 60; ++i) {
        const QString text =
            QStringLiteral("Paragraph %1 of the citation, long enough to wrap").arg(i);
        paragraphs.append(text);
        // Paragraphs alternate, odd ones bold and even ones not, so the formatting has to change
        // back and forth over the whole length.
        rtf += (i % 2 ? "\\b " : "\\b0 ") + text.toLatin1() + "\\par ";
    }
    rtf += "\\b0 }";
    // The same text goes in three times, so that anything left over or piling up from an earlier
    // round would show.
    for (int round = 0; round < 3; ++round) {
        rich->setVALUE(rtf);
        // Compares just the first 60 pieces, because the last paragraph mark can leave an empty
        // one behind the text.
        EXPECT_EQ(rich->VALUE().split(QLatin1Char('\n')).mid(0, 60), paragraphs) << round;
        EXPECT_EQ(rich->document()->defaultFont(), font);
        EXPECT_EQ(rich->document()->documentMargin(), margin);
        EXPECT_TRUE(rich->isReadOnly());
        // The field holds the one document it shows: the ones it took before are gone.
        EXPECT_EQ(rich->findChildren<QTextDocument*>().size(), 1) << round;
    }
    QTextCursor cursor(rich->document());
    // The blank after the number keeps this from matching Paragraph 10. Number 1 is odd and
    // therefore bold.
    cursor.setPosition(static_cast<int>(rich->VALUE().indexOf("Paragraph 1 ")) + 1);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    rich->setVALUE(QByteArray("{\\rtf1 short}"));
    // A short text after the long one must leave nothing of it behind.
    EXPECT_EQ(rich->VALUE(), "short");
    delete page;
}

// A text set while the field is hidden is kept until it shows; what the field shows then (its
// document as the edit paints it) is the last text set, read the same way before and after.
TEST(Controls, RichEditShowsTheLastTextSetWhileItWasHidden) {
    struct Case {
        const char* name;
        // What the program does to the field before the page is shown. The functions capture the
        // two texts by reference, so those must outlive the cases.
        std::function<void(RICHEDIT&)> whileHidden;
        QString shows;
    };
    const QByteArray first("{\\rtf1 first \\b text}"), second("{\\rtf1 second}");
    const Case cases[] = {
        {"one text", [&](RICHEDIT& r) { r.setVALUE(first); }, "first text"},
        {"the later of two",
         [&](RICHEDIT& r) {
             r.setVALUE(first);
             r.setVALUE(second);
         },
         "second"},
        {"plain text after it",
         [&](RICHEDIT& r) {
             r.setVALUE(first);
             r.setPlainText("plain");
         },
         "plain"},
        {"a text after plain text",
         [&](RICHEDIT& r) {
             r.setPlainText("plain");
             r.setVALUE(second);
         },
         "second"},
    };
    for (const Case& c : cases) {
        auto* page = new wcltest::TESTPAGE(nullptr);
        auto* rich = page->control<RICHEDIT>("RICHEDIT1");
        c.whileHidden(*rich);
        // Asked before the page is shown: a text that is still waiting must already be reported.
        EXPECT_EQ(rich->VALUE(), c.shows) << c.name;
        page->SHOW();
        settle();
        // Seen as its base class, so the calls go to QTextEdit's own functions, which are not
        // virtual. They tell what the edit really holds, apart from what RICHEDIT says of itself.
        const QTextEdit& edit = *rich;
        EXPECT_EQ(edit.toPlainText(), c.shows) << c.name;
        EXPECT_EQ(rich->VALUE(), c.shows) << c.name;
        EXPECT_EQ(rich->findChildren<QTextDocument*>().size(), 1) << c.name;
        // Laid out at the width the field shows with.
        EXPECT_EQ(edit.document()->textWidth(), edit.viewport()->width()) << c.name;
        delete page;
    }
    // Working on the document while the field is hidden works on the text it was given.
    auto* page = new wcltest::TESTPAGE(nullptr);
    auto* rich = page->control<RICHEDIT>("RICHEDIT1");
    rich->setVALUE(first);
    QTextCursor cursor(rich->document());
    // Position 7 lies just after the first letter of "text", where the bold run begins, so the
    // format read there is bold.
    cursor.setPosition(QStringLiteral("first t").size());
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    delete page;
}

TEST(Controls, F1OpensTheTopicOfTheFocusedControl) {
    auto* form = new wcltest::TESTFORM(nullptr);
    form->HELPDISPLAY(dataPath("Test.help"));
    // The topic of the window as a whole, shown for a focused control that names none of its own,
    // as OKBUTTON here.
    form->HYPERLABELOBJ().HELPCONTEXT = "New_Probe";
    form->SHOW();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    // Other tests may have left windows open, so the help windows are found by comparing with this
    // list.
    const auto before = QApplication::topLevelWidgets();
    form->findControl("OKBUTTON")->SETFOCUS();
    form->showHelp();
    form->control<LISTBOX>("LISTBOX1")->setFocus();
    QTest::keyClick(form->control<LISTBOX>("LISTBOX1"), Qt::Key_F1);
    QList<HelpWindow*> opened;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* help = qobject_cast<HelpWindow*>(w); help && !before.contains(w))
            opened.append(help);
    }
    // Two requests open two windows: one by a direct call for OKBUTTON, one by the key for the
    // list.
    ASSERT_EQ(opened.size(), 2);
    QStringList texts;
    for (HelpWindow* h : opened)
        texts.append(h->shownText());
    // Qt gives the top-level windows in no fixed order, so the texts are sorted before they are
    // compared.
    texts.sort();
    EXPECT_EQ(texts,
              (QStringList{"Choose a term and press Launch Probe.", "The list of probe terms."}));
    // An unknown topic gives an empty text.
    EXPECT_TRUE(HelpWindow::topicText(dataPath("Test.help"), "Missing").isEmpty());
    delete form;
}

namespace {
// The paragraphs a text view shows: its blocks that hold text.
QStringList shownParagraphs(const QTextBrowser& view) {
    QStringList paragraphs;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next())
        if (!block.text().isEmpty())
            paragraphs.append(block.text());
    return paragraphs;
}

// Where the view's lines are not broken at its width: a line wider than the view, a line laid
// out for another width, or a line that ends although its paragraph's next word would still fit.
QStringList wrongBreaks(const QTextBrowser& view) {
    // Gathers a description of each bad line instead of a plain yes or no, so a failed comparison
    // with the empty list prints which lines are wrong.
    QStringList wrong;
    QTextDocument* document = view.document();
    document->documentLayout()->documentSize(); // laid out to the end
    // The document keeps its margin on both sides. A view 280 wide with a margin of 4 leaves 272
    // for the lines.
    const qreal width = view.viewport()->width() - 2 * document->documentMargin();
    const QFontMetricsF metrics(document->defaultFont());
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        // A block with text but no lines would pass the loop below unnoticed, so it is reported
        // here.
        if (!block.text().isEmpty() && layout->lineCount() == 0)
            wrong.append(QStringLiteral("not laid out: ") + block.text());
        for (int n = 0; n < layout->lineCount(); ++n) {
            const QTextLine line = layout->lineAt(n);
            const QString shown = block.text().mid(line.textStart(), line.textLength()).trimmed();
            // The first part catches lines laid out for another width, the second text that sticks
            // out. The small tolerances absorb the rounding of fractional widths.
            if (std::abs(line.width() - width) > 1 || line.naturalTextWidth() > width + 0.5)
                wrong.append(QStringLiteral("too wide: ") + shown);
            // The last line of a paragraph may end anywhere, and there is no next word to measure.
            if (n + 1 == layout->lineCount())
                continue;
            // The first word of the following line, up to its first blank.
            const QString next =
                block.text().mid(layout->lineAt(n + 1).textStart()).section(QLatin1Char(' '), 0, 0);
            // With 272 available, a line of 200 followed by a blank and word of 50 comes to 250,
            // so the word would have fitted and the break is wrong. With 80 it comes to 280, and
            // the break is right.
            if (line.naturalTextWidth() + metrics.horizontalAdvance(QLatin1Char(' ') + next) <
                width - 1)
                wrong.append(QStringLiteral("ends early: ") + shown);
        }
    }
    return wrong;
}
} // namespace

TEST(Controls, F1HelpIsTitledReadablyAndWrapsItsParagraphsToTheWindowsWidth) {
    auto* form = new wcltest::TESTFORM(nullptr);
    form->HELPDISPLAY(dataPath("Test.help"));
    form->HYPERLABELOBJ().HELPCONTEXT = "Launch_Window";
    form->SHOW();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    struct Case {
        const char* focus; // the control the user clicks before pressing F1
        const char* title;
        QStringList paragraphs;
    };
    const Case cases[] = {
        // The window's topic: its heading is the title, its paragraphs flow as one text each.
        {"OKBUTTON",
         "Starting a new probe",
         {"The list on the left holds every probe term of the knowledge base. Click a term to "
          "choose it, then press \"Launch Probe\" (or double-click the term) to build its views. "
          "A probe opens a workspace with two pages.",
          "Press \"Cancel\" (or Enter) to close this window without starting a probe."}},
        // The list's topic has no heading: its name, read as words.
        {"LISTBOX1", "Probe List", {"The list of probe terms."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        const auto before = QApplication::topLevelWidgets();
        // A real click, so the focus arrives as it does for a user. The key then goes to whichever
        // widget took it, which may be a part of the control.
        corvanth::support::mouseClickAt(*form->findControl(c.focus)->asWidget());
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // Makes sure that F1 goes to the form and not to a help window left from the round before.
        ASSERT_EQ(focus->window(), form);
        QTest::keyClick(focus, Qt::Key_F1);
        QList<HelpWindow*> opened;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* help = qobject_cast<HelpWindow*>(w); help && !before.contains(w))
                opened.append(help);
        ASSERT_EQ(opened.size(), 1);
        HelpWindow* help = opened.first();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
        EXPECT_EQ(help->windowTitle(), QString::fromUtf8(c.title));
        auto* view = help->findChild<QTextBrowser*>();
        ASSERT_NE(view, nullptr);
        // The user narrows the window, then widens it: the text follows its width each time.
        QList<qreal> heights;
        // The list is built before the loop runs, so its first width is the one the window opened
        // with.
        for (const int width : {help->width(), 280, 700}) {
            help->resize(width, help->height());
            settle();
            EXPECT_EQ(shownParagraphs(*view), c.paragraphs) << width;
            EXPECT_EQ(wrongBreaks(*view), QStringList()) << width;
            heights.append(view->document()->documentLayout()->documentSize().height());
        }
        // Compares the heights at 280 and at 700. A single short paragraph may fit on one line at
        // both widths, so it is left out.
        if (c.paragraphs.size() > 1) {
            EXPECT_GT(heights[1], heights[2]) << "the narrow window shows the text on more lines";
        }
        help->close();
        settle();
        // The form is made active again, so that the next case starts with the focus in it.
        QApplication::setActiveWindow(form);
    }
    delete form;
}

TEST(Controls, OneLineTextsStayOnTheirLineAndReadOnlyLinesShowTheirBeginning) {
    auto* form = new wcltest::TESTFORM(nullptr, QStringLiteral("Texts"));
    const QString longText =
        QStringLiteral("A title line far longer than the box that shows it, to its very end");
    // One text is set through setTEXTVALUE and the other through setVALUE, both before the form is
    // shown.
    form->control<SINGLELINEEDIT>("READONLY1")->setTEXTVALUE(longText);
    form->control<SINGLELINEEDIT>("EDITABLE1")->setVALUE(longText);
    form->SHOW();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    settle();
    auto* free = form->control<FIXEDTEXT>("FIXEDTEXT1");
    auto* beforeEdit = form->control<FIXEDTEXT>("FIXEDTEXT2");
    auto* twoLines = form->control<FIXEDTEXT>("FIXEDTEXT3");
    const QRect edit = form->control<SINGLELINEEDIT>("SINGLELINEEDIT1")->geometry();
    // The template's place for the first text. The second is measured against its height and width
    // too.
    const QRect place = form->toPixels(QRect(5, 5, 30, 12));
    // One line: no break, the same height, and the free room to the right taken for the text.
    for (FIXEDTEXT* text : {free, beforeEdit}) {
        EXPECT_FALSE(text->wordWrap()) << text->NAME().toStdString();
        EXPECT_EQ(text->height(), place.height()) << text->NAME().toStdString();
    }
    EXPECT_GE(free->width(), free->sizeHint().width()) << "the whole text shows";
    // Wider than the template made it, yet ending before the edit box to its right: the text takes
    // the free room and no more.
    EXPECT_GT(beforeEdit->width(), place.width());
    EXPECT_LE(beforeEdit->geometry().right(), edit.left()) << "the text runs under the edit box";
    // A place two lines high breaks the text at blanks.
    EXPECT_TRUE(twoLines->wordWrap());
    // A text that may wrap keeps its template width and does not spread to the right.
    EXPECT_EQ(twoLines->width(), form->toPixels(QRect(5, 40, 60, 18)).width());
    // A read-only line shows the beginning of its text; an editable one keeps the cursor at the
    // end.
    EXPECT_EQ(form->control<SINGLELINEEDIT>("READONLY1")->cursorPosition(), 0);
    EXPECT_EQ(form->control<SINGLELINEEDIT>("EDITABLE1")->cursorPosition(), longText.size());
    // Changing the text while the form is visible must bring back the beginning as well.
    form->control<SINGLELINEEDIT>("READONLY1")->setVALUE(longText + QStringLiteral(" again"));
    EXPECT_EQ(form->control<SINGLELINEEDIT>("READONLY1")->cursorPosition(), 0);
    delete form;
}
