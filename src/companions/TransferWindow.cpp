// View companions, window side: the Transfer Out windows.
#include "TransferWindow.h"

#include "Delivery.h"
#include "TransferOptionsWindow.h"
#include "app/WindowSupport.h"
#include "app/names/CompanionWindows.h"
#include "wcl/ButtonControls.h"
#include "wcl/OtherControls.h"
#include "wcl/ShellWindow.h"
#include "wcl/TextControls.h"

namespace corvanth::companions {

// What one twin has of its own.
struct TransferFamily {
    // Passed to the hyper label in bindControls() as the twin's own name.
    wcl::WindowClassName className;
    const char* titleLine; // the label of the title line
    // Creates the options window of the family with that owner (not shown yet).
    wcl::Window* (*createOptions)(wcl::Window* owner);
};

namespace {

// The lambdas capture nothing and so convert to plain function pointers; through them the shared
// NEXTBUTTON can open the options window of either family.
const TransferFamily kFocused{
    windows::TRANSFERFOCUSED, "SLETRANSFERFOCUSED",
    [](wcl::Window* owner) -> wcl::Window* { return new TRANSFERFOCUSEDOPTIONS(owner); }};
const TransferFamily kFuzzy{
    windows::TRANSFERFUZZY, "SLETRANSFERFUZZY",
    [](wcl::Window* owner) -> wcl::Window* { return new TRANSFERFUZZYOPTIONS(owner); }};

const QString kWhatGroup = QStringLiteral("RADIOBUTTONGROUP1");
const QString kWhereGroup = QStringLiteral("RADIOBUTTONGROUP2");
const QString kSlider = QStringLiteral("VERTICALSLIDER1");
// Used both as the button's label and as its value in the group, so setting the group to this text
// selects that button. The same holds for kToFile.
const QString kToClipboard = QStringLiteral("TOCLIPBOARD");
const QString kToFile = QStringLiteral("TOFILE");

} // namespace

WCL_METHOD_TABLE(TransferWindow, DATADIALOG, WCL_METHOD(CANCELBUTTON), WCL_METHOD(NEXTBUTTON),
                 WCL_METHOD(RTFCLEAR), WCL_METHOD(GETPOINTERS))

TransferWindow::TransferWindow(wcl::Window* owner, Family family)
    : DATADIALOG(owner), family_(family), twin_(family == Family::Focused ? kFocused : kFuzzy) {}

// The radio groups with their buttons and the slider's range; caption, label and icon.
void TransferWindow::bindControls() {
    // The buttons carry the TransferWhat values as integers, and what() casts the group's value
    // back. A new choice needs a button here and a case in TransferOutView::write().
    auto* what = control<wcl::RADIOBUTTONGROUP>(kWhatGroup);
    what->ADDBUTTON(control<wcl::RADIOBUTTON>(QStringLiteral("JUSTELEMENT")),
                    static_cast<int>(TransferWhat::Member));
    what->ADDBUTTON(control<wcl::RADIOBUTTON>(QStringLiteral("SELECTELEMENTS")),
                    static_cast<int>(TransferWhat::Selection));
    what->ADDBUTTON(control<wcl::RADIOBUTTON>(QStringLiteral("ALLELEMENTS")),
                    static_cast<int>(TransferWhat::All));
    auto* where = control<wcl::RADIOBUTTONGROUP>(kWhereGroup);
    where->ADDBUTTON(control<wcl::RADIOBUTTON>(kToClipboard), kToClipboard);
    where->ADDBUTTON(control<wcl::RADIOBUTTON>(kToFile), kToFile);
    // The thumb position is used directly as the transfer level, so this range has to match the
    // values 0 to 3 of TransferLevel.
    control<wcl::VERTICALSLIDER>(kSlider)->RANGE(0, 3);
    const QString caption = QStringLiteral("Transfer Out");
    setCAPTION(caption);
    setHYPERLABEL({QString(twin_.className), caption, {}, {}});
    ICON(QStringLiteral("DARKBLUE"));
}

void TransferWindow::POSTINIT() {
    // Comes first because the group values set further down refer to buttons that are added here.
    bindControls();
    // The owning workspace's term is the one its views were built for; ProbeSelection holds the
    // term launched last, which may be another workspace's.
    const app::ProgramState& s = app::state();
    // The terms are keyed by the owning window. An owner without an entry falls back to the term
    // launched last.
    const auto workspace = s.workspaceTerms.find(OWNER());
    // Builds the copy of the view slot that the three text lines below and the later Next read;
    // view() must not be called before this.
    view_.emplace(family_,
                  workspace != s.workspaceTerms.end() ? workspace->second : s.probeSelection.term);
    control<wcl::SINGLELINEEDIT>(QString::fromLatin1(twin_.titleLine))
        ->setTEXTVALUE(app::shown(view_->titleLine()));
    control<wcl::SINGLELINEEDIT>(QStringLiteral("SINGLELINEEDIT1"))
        ->setTEXTVALUE(app::shown(view_->viewLine()));
    control<wcl::SINGLELINEEDIT>(QStringLiteral("SINGLELINEEDIT2"))
        ->setTEXTVALUE(app::shown(view_->positionLine()));

    control<wcl::RADIOBUTTONGROUP>(kWhatGroup)->setVALUE(static_cast<int>(TransferWhat::Member));
    control<wcl::RADIOBUTTONGROUP>(kWhereGroup)->setVALUE(kToClipboard);
    control<wcl::VERTICALSLIDER>(kSlider)->setTHUMBPOSITION(0);
    // The "What ?" group takes the focus on its pressed button.
    control<wcl::RADIOBUTTON>(QStringLiteral("JUSTELEMENT"))->SETFOCUS();

    app::shellStatusText(QString::fromUtf8(kTransferStatusText));
    app::repaintShell();
}

// A group without a valid value counts as the single member, the same choice that POSTINIT sets.
TransferWhat TransferWindow::what() const {
    const QVariant value = control<wcl::RADIOBUTTONGROUP>(kWhatGroup)->VALUE();
    return value.isValid() ? static_cast<TransferWhat>(value.toInt()) : TransferWhat::Member;
}

void TransferWindow::CANCELBUTTON() {
    ENDWINDOW();
}

void TransferWindow::NEXTBUTTON() {
    // The level, the target and the choice are read up front, while the window and its controls
    // are still open.
    const int level = control<wcl::VERTICALSLIDER>(kSlider)->THUMBPOSITION();
    const bool toClipboard = control<wcl::RADIOBUTTON>(kToClipboard)->PRESSED();
    const TransferWhat chosen = what();
    // Nothing is written on this path. The level and target go into the program state, where the
    // options window picks them up at its own Next.
    if (chosen == TransferWhat::Selection) {
        handOver(level, toClipboard);
        // Owned by this window's owner rather than by this window, which is about to close. It is
        // created before ENDWINDOW() while OWNER() can still be asked, and shown only afterwards.
        wcl::Window* options = twin_.createOptions(OWNER());
        ENDWINDOW();
        options->SHOW();
        return;
    }
    // The pointer callback runs only for the whole view at levels 2 and 3, once on and once off
    // for each element found. A single member is written without it.
    view_->write(text_, chosen, level, [](bool busy) {
        app::shellPointer(busy ? wcl::POINTER_BUSY : wcl::POINTER_DEFAULT);
    });
    // Delivery below takes the converted text, so this has to stay between the writing and the
    // delivery.
    RTFCLEAR();
    // The file button is tested as well, so with neither button pressed nothing is delivered and
    // the window just closes.
    if (toClipboard)
        deliverToClipboard(text_.outgoingText(), this);
    else if (control<wcl::RADIOBUTTON>(kToFile)->PRESSED())
        deliverToFile(text_.outgoingText(), this);
    ENDWINDOW();
}

void TransferWindow::RTFCLEAR() {
    text_.rtfClear();
}

void TransferWindow::GETPOINTERS() {
    text_.getPointers();
}

} // namespace corvanth::companions
