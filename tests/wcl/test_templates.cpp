// Tests of the window class library: dialog templates and dialog units.
#include "TestSupport.h"
#include "TestWindows.h"

#include "wcl/ButtonControls.h"
#include "wcl/DialogTemplate.h"
#include "wcl/ListControls.h"

#include <QDir>
#include <QDirIterator>
#include <QFontMetrics>
#include <QPointer>

#include <gtest/gtest.h>

using namespace corvanth::wcl;
using wcltest::dataPath;

// Follows a dialog template from its text to a built window: parsing into a DialogTemplate,
// refusing bad text, converting dialog units to pixels and creating the controls with INIT. The
// parsing tests need no window, while the window tests compare real widgets with the template's
// numbers put through the same conversion. Bad text throws a TemplateError, whereas a wired method
// that the class lacks is reported to the recorder and construction goes on. The last test sends
// the templates of two folders through both loading and INIT.
TEST(DialogTemplate, ReadsControlsWithTheirPlacesTextsStylesAndKeys) {
    const DialogTemplate t = loadDialogTemplate(dataPath("TestForm.dlg"));
    EXPECT_EQ(t.name, "TestForm");
    // Parsing keeps sizes and places in dialog units; pixels appear when a window is built with
    // its font.
    EXPECT_EQ(t.size, QSize(300, 200));
    EXPECT_EQ(t.caption, "Test form");
    ASSERT_EQ(t.controls.size(), 10);
    const ControlSpec* list = t.find(101);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->kind, "LISTBOX");
    EXPECT_EQ(list->label, "LISTBOX1");
    EXPECT_EQ(list->place, QRect(10, 10, 100, 60));
    EXPECT_TRUE(list->has("vscroll") && list->has("sorted") && !list->has("multiple"));
    EXPECT_EQ(list->key("description"), "Pick a term");
    EXPECT_EQ(list->key("help"), "Probe_List");
    const ControlSpec* text = t.find("FIXEDTEXT1");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "Are you sure ? ? ?");
}

TEST(DialogTemplate, RefusesBadTemplatesWithNameAndLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"dialog Bad 10 10\ncontrol 1 SPINNER X 0 0 1 1\n",
         "Bad, line 2: unknown control kind SPINNER"},
        {"dialog Bad 10 10\ncontrol 1 FIXEDTEXT A 0 0 1 1\n\ncontrol 1 FIXEDTEXT B 0 0 1 1\n",
         "Bad, line 4: control id 1 is used twice"},
        {"dialog Bad 10 10\ncontrol 1 FIXEDTEXT A 0 0 1 1\ncontrol 2 FIXEDTEXT A 0 0 1 1\n",
         "Bad, line 3: label name A is used twice"},
        {"dialog Bad 10 10\ncontrol 1 FIXEDTEXT A 0 zero 1 1\n", "Bad, line 2: y is not a number"},
        {"dialog Bad 10 10\ncontrol 1 FIXEDTEXT A 0 0 1\n", "Bad, line 2: a control needs"},
        {"dialog Bad 10 10\ncontrol 1 FIXEDTEXT A 0 0 1 1 \"open\n",
         "Bad, line 2: unterminated text"},
        {"dialog Bad 10 10\ncontrol 1 FIXEDTEXT A 0 0 1 1 sideways\n",
         "Bad, line 2: unknown style sideways"},
        {"dialog Bad 10 10\ncontrol 1 FIXEDTEXT A 0 0 1 1 colour=\"red\"\n",
         "Bad, line 2: unknown key colour"},
        {"# only a comment\nwindow Bad 10 10\n", "Bad, line 2: expected: dialog"},
        {"dialog Bad 10 10\ncaptions \"x\"\n", "Bad, line 2: malformed statement"},
        {"dialog Bad 10 10\ntitlebar off\n", "Bad, line 2: malformed statement"},
        {"dialog Bad 10 10\ntitlebar \"none\"\n", "Bad, line 2: malformed statement"},
    };
    for (const Case& c : cases) {
        try {
            parseDialogTemplate(QString::fromUtf8(c.text), "Bad");
            // Reached when nothing was thrown. It records a failure without leaving the loop, so
            // the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const TemplateError& e) {
            // Searches for a part of the message, because some expected texts, such as "a control
            // needs", give just its beginning.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << e.what() << " for " << c.text;
        }
    }
}

TEST(DialogTemplate, DialogUnitsFollowTheDialogFont) {
    // Four horizontal units are one average character, eight vertical units one line.
    for (int points : {8, 10, 12}) {
        const QFont font = dialogFont("MS Sans Serif", points);
        EXPECT_EQ(font.pointSize(), points);
        const QFontMetrics metrics(font);
        // Four by eight units make one character cell, the measure for the larger rectangle below.
        const QRect one = dialogUnitsToPixels(QRect(0, 0, 4, 8), font);
        EXPECT_NEAR(one.width(), metrics.averageCharWidth(), 2.0) << points;
        EXPECT_EQ(one.height(), metrics.height()) << points;
        const QRect far = dialogUnitsToPixels(QRect(40, 80, 400, 800), font);
        // 400 units are 100 cells of 4. Rounding one cell can be off by up to a pixel, which may
        // add up to 100 pixels here; the height, 800 / 8 = 100 lines, has to match exactly.
        EXPECT_NEAR(far.width(), 100 * one.width(), 100) << points;
        EXPECT_EQ(far.height(), 100 * one.height()) << points;
        EXPECT_EQ(far.x(), far.width() / 10);
    }
}

TEST(DialogTemplate, WindowPlacesControlsInDialogUnitsAndAppliesStyles) {
    QPointer<wcltest::TESTFORM> form = new wcltest::TESTFORM(nullptr);
    const QFont font = form->dialogFont();
    auto* list = form->control<LISTBOX>("LISTBOX1");
    ASSERT_TRUE(list);
    // The expected place is computed with the form's own font, so the test holds whatever font the
    // machine supplies.
    EXPECT_EQ(list->geometry(), dialogUnitsToPixels(QRect(10, 10, 100, 60), font));
    EXPECT_EQ(list->ID(), 101);
    EXPECT_EQ(form->control<LISTBOX>(101), list);
    EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(list->toolTip(), "The terms");
    EXPECT_EQ(list->label().DESCRIPTION, "Pick a term");
    EXPECT_EQ(form->surface()->size(), dialogUnitsToPixels(QSize(300, 200), font));
    EXPECT_TRUE(form->control<PUSHBUTTON>("OKBUTTON")->isDefault());
    EXPECT_FALSE(form->control<PUSHBUTTON>("NEXTBUTTON")->isDefault());
    EXPECT_FALSE(form->findControl("CHECKBOX1")->ENABLED());
    EXPECT_FALSE(form->findControl("FRAMEONLY")->VISIBLE());
    EXPECT_EQ(form->findControl("FIXEDTEXT1")->CAPTION(), "Are you sure ? ? ?");
    EXPECT_EQ(form->CAPTION(), "Test form");
    // Takes the first two entries, as later ones are of no interest here; the hooks must have run
    // in this order.
    EXPECT_EQ(form->log.calls.mid(0, 2), (QStringList{"PREINIT", "POSTINIT"}));
    // The picture-frame windows place a control on a hidden group box and destroy it later.
    QPointer<QWidget> frameBox = form->findControl("FRAMEONLY")->asWidget();
    form->DESTROYCONTROL("FRAMEONLY");
    // Checked without running the event loop, so DESTROYCONTROL has to delete the widget at once.
    EXPECT_TRUE(frameBox.isNull());
    // The look-up by id has to forget the control as well, or it would hand out a deleted widget.
    EXPECT_EQ(form->findControl(108), nullptr);
    form->DESTROYCONTROL("FRAMEONLY"); // a second time finds nothing
    delete form;
}

TEST(DialogTemplate, MissingWiredMethodIsReportedWithClassTemplateAndMethod) {
    wcltest::RecordedErrors errors;
    // Page.dlg wires OPENBUTTON, which TESTFORM lacks.
    auto* form = new wcltest::TESTFORM(nullptr, "Page");
    ASSERT_EQ(errors.reports.size(), 1);
    const QString d = errors.reports[0].description;
    EXPECT_TRUE(d.contains("TESTFORM") && d.contains("Page") && d.contains("OPENBUTTON"))
        << d.toStdString();
    delete form;
}

TEST(DialogTemplate, EveryShippedTemplateLoadsAndBuilds) {
    // With the variable unset, root is empty and the first folder searched is /resources/dialogs.
    const QString root = QString::fromLocal8Bit(qgetenv("CORVANTH_SOURCE_DIR"));
    QStringList files;
    for (const QString& folder : {root + "/resources/dialogs", dataPath("")}) {
        // Without the Subdirectories flag the iterator stays in the folder itself, and a folder
        // that doesn't exist yields no files.
        QDirIterator it(folder, {"*.dlg"}, QDir::Files);
        while (it.hasNext())
            files.append(it.next());
    }
    // Without this check the loop would pass with nothing tested if no files were found.
    ASSERT_GE(files.size(), 5); // our own test templates at least
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        // Declared outside the macro, whose statement has a scope of its own, so that the loaded
        // template can be used afterwards.
        DialogTemplate t;
        ASSERT_NO_THROW(t = loadDialogTemplate(file));
        EXPECT_FALSE(t.size.isEmpty());
        // A plain DATAWINDOW need not have the methods that a template wires, so INIT may report
        // some; the recorder collects them and the test makes no demand on them.
        wcltest::RecordedErrors errors;
        auto* window = new DATAWINDOW(nullptr);
        window->INIT(t);
        // A control specification must not be dropped or built twice, whatever its kind.
        EXPECT_EQ(window->controls().size(), t.controls.size());
        delete window;
    }
}
