// Tests of the window class library: renders the sample window (list, buttons, slider, tab
// control, rich edit) and saves it as a PNG; run by screenshot.sh under Xvfb, or offscreen.
#include "wcl/ButtonControls.h"
#include "wcl/ListControls.h"
#include "wcl/OtherControls.h"
#include "wcl/WindowKinds.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <cstdio>

using namespace corvanth::wcl;

namespace {

// The data directory comes from the environment, so WCL_TEST_DATA has to be set before the window
// is constructed.
QString dataFile(const char* file) {
    return QString::fromLocal8Bit(qgetenv("WCL_TEST_DATA")) + QLatin1Char('/') +
           QLatin1String(file);
}

class SAMPLE : public DATAWINDOW {
    WCL_METHODS(SAMPLE)
public:
    // INIT is called here, not in the base constructor, so that the POSTINIT below is the one a
    // virtual call reaches.
    SAMPLE() : DATAWINDOW(nullptr) { INIT(dataFile("Sample.dlg")); }
    void LAUNCHBUTTON() {}
    void CANCELBUTTON() { ENDWINDOW(); }
    // Fills the controls the template declares; looking them up by label needs the template to be
    // loaded already.
    void POSTINIT() override {
        control<LISTBOX>("LISTBOX1")
            ->FILLUSING(QStringList{"Bridges (crossing over)", "Lanterns", "Salt and memory",
                                    "The tide line", "Thresholds", "Weather as mood"});
        control<LISTBOX>("LISTBOX1")->TEXTCOLOR(PREDEFINEDCOLOR(1));
        control<LISTBOX>("LISTBOX1")->BACKGROUND(PREDEFINEDCOLOR(7));
        control<LISTBOX>("LISTBOX1")->setCURRENTITEMNO(2);
        auto* slider = control<VERTICALSLIDER>("VERTICALSLIDER1");
        // The range goes first because a position is held to the range in force.
        slider->RANGE(0, 3);
        slider->setTHUMBPOSITION(1);
        auto* rich = control<RICHEDIT>("RICHEDIT1");
        // The sample mixes what the reader must handle: bold, italic and underlined runs, a hex
        // escape for an accented letter, and a Unicode escape whose "?" is the fallback character.
        // Font sizes are in half points, so fs16 means 8 points.
        rich->setVALUE(QByteArray(
            "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss MS Sans Serif;}}\\pard\\plain\\f0\\fs16 "
            "A \\b lantern\\b0  carried at dusk \\i reads\\i0  the road "
            "back to the caf\\'e9.\\par\\par \\ul So what?\\ul0  Light as "
            "memory \\u8212? partial, warm.}"));
        rich->SETOPTION(RICHEDIT::AUTOVSCROLL);
        rich->SETOPTION(RICHEDIT::READONLY);
        auto* tabs = control<TABCONTROL>("TABCONTROL1");
        for (const char* name : {"F&ocused", "F&uzzy"}) {
            // The page is owned by this window, and the one string serves as both the tab's name
            // and its caption, mnemonic mark included.
            auto* page = new DATAWINDOW(this);
            page->INIT(dataFile("SamplePage.dlg"));
            tabs->APPENDTAB(QString::fromLatin1(name), QString::fromLatin1(name), page);
        }
    }
};
WCL_METHOD_TABLE(SAMPLE, DATAWINDOW, WCL_METHOD(LAUNCHBUTTON), WCL_METHOD(CANCELBUTTON))

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // A path given as the first argument wins over the build directory.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                 : QDir(QString::fromLocal8Bit(qgetenv("CORVANTH_BUILD_DIR")))
                                       .filePath(QStringLiteral("wcl-sample.png"));
    // Quitting closes the window, which then deletes itself.
    QPointer<SAMPLE> window = new SAMPLE;
    window->SHOW();
    // Stays 1 if the loop ends before the picture is taken, so an early exit counts as a failure.
    int rc = 1;
    // The half second lets the running event loop show and paint the window first. Capturing by
    // reference works because main stays in exec while the timer can fire.
    QTimer::singleShot(500, [&] {
        rc = window->grab().save(out) ? 0 : 1;
        std::printf("%s %s\n", rc == 0 ? "saved" : "could not save", qPrintable(out));
        app.quit();
    });
    app.exec();
    // The pointer is null if the window has already deleted itself, and deleting null does
    // nothing.
    delete window.data();
    return rc;
}
