// Tests of the window class library: events delivered to window methods by name.
#include "TestSupport.h"
#include "TestWindows.h"

#include "support/WindowDriver.h"
#include "wcl/ButtonControls.h"
#include "wcl/ListControls.h"
#include "wcl/OtherControls.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

using namespace corvanth::wcl;

namespace {
// Each test gets its own TESTFORM, shown on screen and with an empty log. The form's methods
// append their names to form->log.calls as they run, so a test sends input or calls SEND, then
// compares that list with the calls it expects.
class Dispatch : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body. The log is cleared last, so calls made
    // while the form was being shown do not count in the exact comparisons of the tests.
    void SetUp() override {
        form = new wcltest::TESTFORM(nullptr);
        form->SHOW();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        wcltest::settle();
        form->log.calls.clear();
    }
    // The QPointer turns null if the form has been destroyed already, and the delete then does
    // nothing.
    void TearDown() override { delete form; }
    // Rows count from 0 while the list's own item numbers count from 1, so row 1 is item 2. The
    // point is in viewport coordinates and depends on the scroll position, so take it after any
    // scrolling.
    QPoint centreOf(LISTBOX* list, int row) {
        return list->visualRect(list->model()->index(row, 0)).center();
    }
    // An item view receives its mouse events on the viewport. The double-click event is sent by
    // hand between the second press and its release.
    void doubleClick(LISTBOX* list, int row) {
        const QPoint at = centreOf(list, row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, list->viewport()->mapToGlobal(at),
                        Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(list->viewport(), &dbl);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    }
    QPointer<wcltest::TESTFORM> form;
};
} // namespace

TEST_F(Dispatch, PushButtonClickCallsTheMethodNamedAfterIt) {
    QTest::mouseClick(form->control<PUSHBUTTON>("OKBUTTON"), Qt::LeftButton);
    QTest::mouseClick(form->control<PUSHBUTTON>("NEXTBUTTON"), Qt::LeftButton);
    // The whole list is compared, so an extra, missing or reordered call fails too.
    EXPECT_EQ(form->log.calls, (QStringList{"OKBUTTON", "NEXTBUTTON from NEXTBUTTON"}));
}

TEST_F(Dispatch, ListSelectionAndDoubleClickArriveWithTheItemInShownOrder) {
    auto* list = form->control<LISTBOX>("LISTBOX1");
    // Sorting turns pear, apple, fig into apple, fig, pear. Row 1 is therefore item 2, "fig", with
    // the value 2 it was given, although it was passed in last.
    list->FILLUSING(ListItems{{"pear", 3}, {"apple", 1}, {"fig", 2}}); // sorted style
    EXPECT_TRUE(form->log.calls.isEmpty()) << "filling raised an event";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(list, 1));
    EXPECT_EQ(list->CURRENTITEMNO(), 2);
    EXPECT_EQ(list->CURRENTTEXT(), "fig");
    EXPECT_EQ(list->VALUE(), 2);
    doubleClick(list, 2);
    // first() needs a non-empty list, hence the ASSERT.
    ASSERT_GE(form->log.calls.size(), 2);
    EXPECT_EQ(form->log.calls.first(), "LISTBOXSELECT LISTBOX1 2");
    EXPECT_TRUE(form->log.calls.contains("LISTBOXSELECT LISTBOX1 3"));
    // indexOf gives -1 for a call that is absent, so a missing LISTBOXCLICK fails the comparison
    // below just as one logged before its LISTBOXSELECT does.
    const qsizetype click = form->log.calls.indexOf("LISTBOXCLICK LISTBOX1 3");
    EXPECT_GT(click, form->log.calls.indexOf("LISTBOXSELECT LISTBOX1 3"));
    form->log.calls.clear();
    list->setCURRENTITEMNO(1);
    EXPECT_TRUE(form->log.calls.isEmpty()) << "a selection by the program raised an event";
    EXPECT_EQ(list->CURRENTTEXT(), "apple");
}

TEST_F(Dispatch, RefillingOrClearingAListThatHasASelectionRaisesNoEvent) {
    auto* list = form->control<LISTBOX>("LISTBOX1");
    struct Case {
        const char* change;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"refilled with other entries",
         [&] {
             list->FILLUSING(QStringList{"kiwi", "plum"});
         }},
        {"refilled with the same entries",
         [&] {
             list->FILLUSING(ListItems{{"apple", 1}, {"fig", 2}, {"pear", 3}});
         }},
        {"refilled empty", [&] { list->FILLUSING(QStringList{}); }},
        {"cleared", [&] { list->CLEAR(); }},
    };
    // Every round fills the list afresh and selects "fig" again, so no case depends on what the
    // one before it left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        list->FILLUSING(QStringList{"apple", "fig", "pear"});
        form->log.calls.clear();
        // The user selects "fig" with the mouse: that change reaches the window.
        corvanth::support::mouseClickAt(*list->viewport(), centreOf(list, 1));
        ASSERT_EQ(list->CURRENTTEXT(), "fig");
        // Shows that the list had a selection and that events do reach the log. Without this the
        // empty log expected below would prove nothing.
        ASSERT_EQ(form->log.calls, QStringList{"LISTBOXSELECT LISTBOX1 2"});
        form->log.calls.clear();
        // The program's change of the list does not.
        c.make();
        wcltest::settle();
        EXPECT_TRUE(form->log.calls.isEmpty()) << form->log.calls.join(", ").toStdString();
        // The selection goes even when the new entries equal the old ones.
        EXPECT_FALSE(list->selectionModel()->hasSelection());
    }
}

TEST_F(Dispatch, TheFirstArrowKeyInAListWithoutSelectionSelectsTheFirstEntry) {
    auto* list = form->control<LISTBOX>("LISTBOX1");
    // In an active window the list marks its first entry with the focus as it takes it, before
    // anything is selected; the arrow still selects that entry.
    for (const bool focusMarksFirst : {false, true}) {
        // Up is tried as well as Down: with nothing selected, both have to land on entry 1.
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
            // Refilling drops the selection left by the previous round.
            list->FILLUSING(QStringList{"apple", "fig", "pear"});
            list->setFocus();
            // NoUpdate moves the current row without selecting it. Going by the current row alone,
            // Down would then move from row 0 to row 1, which is entry 2; the test wants entry 1.
            if (focusMarksFirst)
                list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
            wcltest::settle();
            form->log.calls.clear();
            QTest::keyClick(list, key);
            EXPECT_EQ(list->CURRENTITEMNO(), 1) << key << " " << focusMarksFirst;
            EXPECT_EQ(form->log.calls, QStringList{"LISTBOXSELECT LISTBOX1 1"})
                << key << " " << focusMarksFirst;
        }
    }
    // Once an entry is selected the arrows move on from it.
    QTest::keyClick(list, Qt::Key_Down);
    // The last round left entry 1 selected, so one Down gives 2.
    EXPECT_EQ(list->CURRENTITEMNO(), 2);
}

TEST_F(Dispatch, MultipleSelectionListsSelectedItemsInAscendingOrder) {
    auto* list = form->control<LISTBOX>("LISTBOX2");
    list->FILLUSING(QStringList{"a", "b", "c", "d", "e"});
    // Rows 3 and 1 are items 4 and 2. They are clicked in descending order so that the ascending
    // walk below cannot simply be the order of the clicks.
    for (int row : {3, 1})
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(list, row));
    EXPECT_EQ(list->SELECTEDCOUNT(), 2);
    QList<int> walked;
    // NEXTSELECTED takes no argument: the list remembers the place, FIRSTSELECTED starts the walk,
    // and 0 ends it.
    for (int n = list->FIRSTSELECTED(); n != 0; n = list->NEXTSELECTED())
        walked.append(n);
    EXPECT_EQ(walked, (QList<int>{2, 4}));
    // A second click on an entry deselects it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(list, 3));
    EXPECT_EQ(list->SELECTEDCOUNT(), 1);
    EXPECT_EQ(list->FIRSTSELECTED(), 2);
    EXPECT_EQ(list->NEXTSELECTED(), 0);
}

TEST_F(Dispatch, AListFilledFromStoredTextsShowsEachEntryConvertedWhereItStands) {
    auto* list = form->control<LISTBOX>("LISTBOX2");
    std::vector<std::string> stored;
    // The byte E9 is an e with acute accent in Latin-1 but is not valid UTF-8 by itself, so the
    // expected texts appear only if the converter passed to FILLUSING is used.
    for (int n = 1; n <= 5000; ++n)
        stored.push_back("entry " + std::to_string(n) + " caf\xe9");
    // A string_view need not end in a null character, so its length is passed along.
    list->FILLUSING(stored, [](std::string_view t) {
        return QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size()));
    });
    EXPECT_TRUE(form->log.calls.isEmpty()) << "filling raised an event";
    EXPECT_EQ(list->ITEMCOUNT(), 5000);
    // The End key takes the list to its last entry; a click on the entry shown there picks it.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_End);
    wcltest::settle();
    // Computed after the End key has scrolled the list; row 4999 is item 5000.
    const QPoint last = centreOf(list, 4999);
    ASSERT_TRUE(list->viewport()->rect().contains(last));
    // Drops whatever the End key logged, so that only the click is compared.
    form->log.calls.clear();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, last);
    EXPECT_EQ(form->log.calls, QStringList{"LISTBOXSELECT LISTBOX2 5000"});
    EXPECT_EQ(list->CURRENTTEXT(), QString::fromUtf8("entry 5000 caf\u00e9"));
    EXPECT_EQ(list->indexAt(last).data().toString(), QString::fromUtf8("entry 5000 caf\u00e9"));
    EXPECT_EQ(list->GETITEM(1), QString::fromUtf8("entry 1 caf\u00e9"));
    // An entry added afterwards keeps the ones before it.
    list->ADDITEM("added", 7);
    // The new entry becomes item 5001 with the value 7, and item 2500 still reads as converted
    // text.
    EXPECT_EQ(list->ITEMCOUNT(), 5001);
    EXPECT_EQ(list->GETITEM(2500), QString::fromUtf8("entry 2500 caf\u00e9"));
    EXPECT_EQ(list->GETITEM(5001), "added");
    EXPECT_EQ(list->GETVALUE(5001).toInt(), 7);
}

TEST_F(Dispatch, MethodsCanBeSentByNameAndUnknownNamesDoNothing) {
    EXPECT_TRUE(form->hasMethod("OKBUTTON"));
    EXPECT_TRUE(form->hasMethod("CANCEL")); // inherited from the form window
    EXPECT_FALSE(form->hasMethod("NOSUCH"));
    // An unknown name gives back an invalid result and leaves no call in the log, as the last
    // check of this test confirms.
    EXPECT_FALSE(form->SEND("NOSUCH").isValid());
    form->allowClose = false;
    EXPECT_FALSE(form->SEND("QUERYCLOSE").toBool());
    form->SEND("OKBUTTON");
    // Only OKBUTTON is logged: asking hasMethod about CANCEL does not run it, and QUERYCLOSE adds
    // no entry.
    EXPECT_EQ(form->log.calls, QStringList{"OKBUTTON"});
}

TEST_F(Dispatch, TimerDeliversOnceOrRepeatedly) {
    form->REGISTERTIMER(1, true);
    // With a period of one second, 2300 ms has room for ticks at about 1000 and 2000 ms. A
    // one-shot timer gives 1 call, a repeating one 2, with some 300 ms to spare.
    QTest::qWait(2300);
    EXPECT_EQ(form->log.calls.count("TIMER"), 1);
    form->log.calls.clear();
    form->REGISTERTIMER(1, false);
    QTest::qWait(2300);
    EXPECT_EQ(form->log.calls.count("TIMER"), 2);
}

TEST_F(Dispatch, CallStackHoldsTheDispatchedMethodsWhileTheyRun) {
    wcltest::RecordedErrors errors(ErrorAnswer::Ignore);
    // FAILING fails once, and the recorder answers Ignore, so there is one report and no second
    // run.
    form->failuresLeft = 1;
    form->SEND("FAILING");
    ASSERT_EQ(errors.reports.size(), 1);
    EXPECT_EQ(errors.reports[0].description, "The table QUIST.DBT could not be written.");
    EXPECT_EQ(errors.reports[0].callStack, QStringList{"TESTFORM:FAILING"});
    // The report holds the stack as it was during the failure; after SEND returns, the entry must
    // be gone again even though the method failed.
    EXPECT_TRUE(CallStack::entries().isEmpty());
}

TEST_F(Dispatch, ComboBoxHandsEnterInItsEditFieldToDispatch) {
    struct HISTORYBOX : COMBOBOX {
        using COMBOBOX::COMBOBOX;
        QList<unsigned> seen;
        unsigned last = 0;
        int enters = 0;
        // Notes each message before passing it to COMBOBOX. WM_KEYDOWN is left out of seen but
        // still updates last.
        qint64 DISPATCH(const Event& m) override {
            // CB_GETDROPPEDSTATE counts as an Enter unless the message just before it was
            // CB_GETEXTENDEDUI, the pair that opening the list produces. This test must come
            // before last is overwritten.
            if (m.message == CB_GETDROPPEDSTATE && last != CB_GETEXTENDEDUI)
                ++enters;
            if (m.message != WM_KEYDOWN)
                seen.append(m.message);
            last = m.message;
            return COMBOBOX::DISPATCH(m);
        }
    };
    auto* box = new HISTORYBOX(form, form->surface());
    ControlSpec spec;
    spec.label = "HISTORYBOX";
    spec.place = QRect(10, 150, 100, 60);
    // A combo box has a line edit only when it is editable, and the test types into lineEdit().
    spec.styles.insert("editable");
    box->applySpec(spec);
    form->addControl(box);
    box->show();
    box->setCURRENTTEXT("http://127.0.0.1/a");
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(box->enters, 1);
    EXPECT_EQ(box->CURRENTTEXT(), "http://127.0.0.1/a");
    box->showPopup(); // opening the list is not an Enter
    box->hidePopup();
    EXPECT_EQ(box->enters, 1);
    // 0x157 is CB_GETDROPPEDSTATE and 0x156 is CB_GETEXTENDEDUI. The first 0x157 comes from Return
    // and raises enters to 1; the pair 0x156, 0x157 comes from showPopup and leaves it there.
    EXPECT_EQ(box->seen, (QList<unsigned>{0x157, 0x156, 0x157}));

    // A person's keys go to the focused window, where the box (not its edit field) has the
    // focus: each Enter there is one Enter of the box, and the typed text reaches the field.
    form->activateWindow();
    corvanth::support::mouseClickAt(*box->lineEdit());
    ASSERT_TRUE(box->hasFocus());
    // The click put the cursor somewhere inside the text; End moves it behind the last character
    // so that "/b" is appended.
    corvanth::support::pressKey(Qt::Key_End);
    corvanth::support::typeKeys(QStringLiteral("/b"));
    EXPECT_EQ(box->CURRENTTEXT(), "http://127.0.0.1/a/b");
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } enterKeys[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto& k : enterKeys) {
        // Compares with the count just before the key, so earlier messages do not matter.
        const int before = box->enters;
        corvanth::support::pressKey(k.key, k.modifiers);
        EXPECT_EQ(box->enters, before + 1) << k.key;
    }
}
