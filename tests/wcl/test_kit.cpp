// Tests of the window class library: what a window is written with: entries named by their
// member, twins of one implementation, and control<T>() that never hands out a null control.
#include "TestSupport.h"

#include "wcl/ButtonControls.h"
#include "wcl/ListControls.h"
#include "wcl/WindowKinds.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvanth::wcl;

namespace {

// Builds small windows from dialog templates and checks what happens when code asks for a control
// that the template can't give. Two twins share one implementation and differ in name, template
// and the Side value handed to the constructor, and the shared methods leave their trace in
// `calls`. The tests drive a window by construction, SEND, a mouse click or a direct call, then
// compare that trace with what RecordedErrors collected. The recorder has to exist before the
// window, because POSTINIT has already run when the constructor returns.
enum class Side { Left, Right };

// The shared implementation of a twin pair; each twin is one line below.
class TWINBASE : public DATADIALOG {
    WCL_METHODS(TWINBASE)
public:
    // The markers that follow a failing look-up would land here too, so their absence proves that
    // the method was cut short.
    QStringList calls;
    Side side;
    // Both twins run this same method, so the side is what tells their clicks apart: TWINLEFT
    // appends "left".
    void CLOSEBUTTON() { calls.append(side == Side::Left ? "left" : "right"); }
    void POSTINIT() override { calls.append(QStringLiteral("POSTINIT ") + dialogTemplate().name); }
    // Asks for controls the template lacks or has of another kind; the line after must not run.
    void ASKMISSING() {
        control<LISTBOX>("NOSUCHLIST")->FILLUSING(QStringList{"x"});
        calls.append(QStringLiteral("after missing"));
    }
    void ASKWRONGKIND() {
        // The template does have CLOSEBUTTON, as a push button, so this look-up fails on the kind
        // and not on the name.
        control<LISTBOX>("CLOSEBUTTON")->FILLUSING(QStringList{"x"});
        calls.append(QStringLiteral("after wrong kind"));
    }

protected:
    TWINBASE(Window* owner, Side s) : DATADIALOG(owner), side(s) {}
};

// SEND and hasMethod find a method by its entry here. POSTINIT is reached as a virtual function
// and has no entry, which the first test checks.
WCL_METHOD_TABLE(TWINBASE, DATADIALOG, WCL_METHOD(CLOSEBUTTON), WCL_METHOD(ASKMISSING),
                 WCL_METHOD(ASKWRONGKIND))

WCL_TWIN(TWINLEFT, TWINBASE, Side::Left, wcltest::dataPath(QStringLiteral("Small.dlg")))
WCL_TWIN(TWINRIGHT, TWINBASE, Side::Right, wcltest::dataPath(QStringLiteral("Twin.dlg")))

// A window whose POSTINIT asks for a control its template lacks.
class BADPOSTINIT : public DATADIALOG {
    WCL_METHODS(BADPOSTINIT)
public:
    explicit BADPOSTINIT(Window* owner) : DATADIALOG(owner) {
        // Called from this class's own constructor body, so the virtual POSTINIT resolves to the
        // override below. Its failed look-up must not escape as an exception, or `new` would yield
        // no window to show.
        INIT(wcltest::dataPath(QStringLiteral("Small.dlg")));
    }
    // Initialised before the constructor body runs, so INIT can't have its result overwritten.
    // False after construction means that POSTINIT stopped at the look-up.
    bool finished = false;
    void CLOSEBUTTON() { ENDWINDOW(); }
    void POSTINIT() override {
        control<PUSHBUTTON>("OKBUTTON")->setDefault(true);
        finished = true;
    }
};
WCL_METHOD_TABLE(BADPOSTINIT, DATADIALOG, WCL_METHOD(CLOSEBUTTON))

} // namespace

TEST(WindowKit, TwinsHaveTheirOwnNameAndTemplateAndShareEveryMethod) {
    wcltest::RecordedErrors errors;
    QPointer<TWINLEFT> left = new TWINLEFT(nullptr);
    QPointer<TWINRIGHT> right = new TWINRIGHT(nullptr);
    EXPECT_EQ(left->className(), "TWINLEFT");
    EXPECT_EQ(right->className(), "TWINRIGHT");
    // Each twin's own template was built, with the shared POSTINIT run on it.
    EXPECT_EQ(left->calls, QStringList{"POSTINIT Small"});
    EXPECT_EQ(right->calls, QStringList{"POSTINIT Twin"});
    EXPECT_TRUE(left->hasMethod("ASKMISSING"));
    EXPECT_TRUE(right->hasMethod("CLOSEBUTTON"));
    EXPECT_FALSE(left->hasMethod("POSTINIT")) << "hooks are not table entries";
    left->SHOW();
    QTest::mouseClick(left->control<PUSHBUTTON>("CLOSEBUTTON"), Qt::LeftButton);
    EXPECT_EQ(left->calls.last(), "left");
    EXPECT_TRUE(errors.reports.isEmpty()) << errors.descriptions().join('\n').toStdString();
    delete left;
    delete right;
}

TEST(WindowKit, AMissingOrMistypedControlIsReportedAndEndsTheCallThatAskedForIt) {
    struct Case {
        const char* method;
        const char* expected;
        const char* notRun;
    };
    const Case cases[] = {
        {"ASKMISSING", "Class TWINLEFT, template Small: no control NOSUCHLIST", "after missing"},
        {"ASKWRONGKIND", "Class TWINLEFT, template Small: control CLOSEBUTTON is not a",
         "after wrong kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // A fresh recorder for each case, so that a size of 1 counts this case's report alone.
        wcltest::RecordedErrors errors;
        QPointer<TWINLEFT> w = new TWINLEFT(nullptr);
        w->SEND(QString::fromLatin1(c.method));
        ASSERT_EQ(errors.reports.size(), 1) << errors.descriptions().join('\n').toStdString();
        EXPECT_TRUE(errors.reports[0].description.startsWith(QString::fromLatin1(c.expected)))
            << errors.reports[0].description.toStdString();
        EXPECT_TRUE(errors.reports[0].description.contains("LISTBOX"));
        EXPECT_FALSE(errors.reports[0].canRetry) << "running it again cannot help";
        // The method is written in TWINBASE, yet the call stack names the twin, as in
        // "TWINLEFT:ASKMISSING".
        EXPECT_TRUE(errors.reports[0].callStack.contains(QStringLiteral("TWINLEFT:") + c.method));
        EXPECT_FALSE(w->calls.contains(QString::fromLatin1(c.notRun)));
        // The window goes on: its buttons still work.
        w->SEND("CLOSEBUTTON");
        EXPECT_EQ(w->calls.last(), "left");
        delete w;
    }
}

TEST(WindowKit, AMissingControlInPostInitIsReportedAndTheWindowStillOpens) {
    wcltest::RecordedErrors errors;
    QPointer<BADPOSTINIT> w = new BADPOSTINIT(nullptr);
    ASSERT_EQ(errors.reports.size(), 1);
    EXPECT_TRUE(errors.reports[0].description.contains("Class BADPOSTINIT, template Small: no "
                                                       "control OKBUTTON"));
    EXPECT_FALSE(w->finished);
    w->SHOW();
    EXPECT_TRUE(w->isVisible());
    QTest::mouseClick(w->control<PUSHBUTTON>("CLOSEBUTTON"), Qt::LeftButton);
    // Gives a deletion left to the event loop its turn before the pointer is checked.
    wcltest::settle();
    EXPECT_TRUE(w.isNull()) << "closed by its button";
}

TEST(WindowKit, OutsideADispatchedCallAMissingControlIsReportedAndThrows) {
    wcltest::RecordedErrors errors;
    QPointer<TWINRIGHT> w = new TWINRIGHT(nullptr);
    // No SEND or click stands between the test and the look-up, so CallAbandoned reaches the
    // caller.
    EXPECT_THROW(w->control<PUSHBUTTON>("NOSUCHBUTTON"), CallAbandoned);
    EXPECT_THROW(w->control<PUSHBUTTON>(999), CallAbandoned);
    ASSERT_EQ(errors.reports.size(), 2);
    EXPECT_TRUE(errors.reports[1].description.contains("no control id 999"));
    EXPECT_EQ(w->findControl("NOSUCHBUTTON"), nullptr) << "findControl stays the optional look-up";
    delete w;
}
