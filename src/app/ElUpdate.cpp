// Application frame: the dataset-update window.
#include "ElUpdate.h"

#include "FacesFrame.h"
#include "Menus.h"
#include "ProgramState.h"
#include "Shell.h"
#include "TextRules.h"
#include "WindowSupport.h"

#include "wcl/ButtonControls.h"
#include "wcl/TextControls.h"

#include <QPlainTextEdit>
#include <QTextDocument>

#include <cmath>

namespace corvanth::app {

namespace {
// The height at which the box shows the whole of its text, broken into lines at its width.
int heightForWholeText(const QPlainTextEdit& box) {
    QTextDocument laidOut;
    laidOut.setDefaultFont(box.font());
    laidOut.setDocumentMargin(box.document()->documentMargin());
    laidOut.setDefaultTextOption(box.document()->defaultTextOption());
    laidOut.setPlainText(box.toPlainText());
    laidOut.setTextWidth(box.width() - 2 * box.frameWidth());
    return static_cast<int>(std::ceil(laidOut.size().height())) + 2 * box.frameWidth();
}

// Gives the box the height its whole text needs: what lies below it moves down by as much, and
// the window grows by as much.
void showWholeText(wcl::Window& window, QPlainTextEdit& box) {
    box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int grow = heightForWholeText(box) - box.height();
    if (grow <= 0)
        return;
    for (wcl::Control* control : window.controls()) {
        QWidget* widget = control->asWidget();
        if (widget != &box && widget->y() > box.geometry().bottom())
            widget->move(widget->x(), widget->y() + grow);
    }
    box.resize(box.width(), box.height() + grow);
    window.resize(window.width(), window.height() + grow);
}
} // namespace

WCL_METHOD_TABLE(EL_UPDATE, DIALOGWINDOW, WCL_METHOD(PUSHBUTTON1))

EL_UPDATE::EL_UPDATE(wcl::Window* owner) : DIALOGWINDOW(owner, true) {
    INIT(QStringLiteral("El_Update"));
}

void EL_UPDATE::POSTINIT() {
    const auto& settings = state().settings;
    // {label, settings item}
    static constexpr std::pair<const char*, std::size_t> shown[] = {{"HTTPUPDATETEXT", 10},
                                                                    {"LASTUPDATE", 14}};
    for (const auto& [label, item] : shown) {
        auto* box = control<wcl::Control>(QString::fromLatin1(label));
        // The boxes are there to be read: the keys pass them by.
        box->asWidget()->setFocusPolicy(Qt::NoFocus);
        if (item <= settings.size())
            box->setTEXTVALUE(app::shown(trim(settings[item - 1])));
    }
    // The address, however long, shows whole: on as many lines as it needs.
    auto* address = control<wcl::MULTILINEEDIT>(QStringLiteral("HTTPUPDATETEXT"));
    address->document()->setDocumentMargin(1);
    showWholeText(*this, *address);
    placeFacesPicture(*this);
    control<wcl::PUSHBUTTON>(QStringLiteral("PUSHBUTTON1"))->SETFOCUS();
}

void EL_UPDATE::AXIT() {
    destroyFacesPicture(*this);
}

void EL_UPDATE::PUSHBUTTON1() {
    const bool goThere = control<wcl::CHECKBOX>(QStringLiteral("CHECKBOX1"))->CHECKED();
    ENDDIALOG();
    if (goThere)
        openInWebMode(kUpdatePageAddress);
}

void openInWebMode(const std::string& address) {
    state().urlToOpen = address;
    VELK_SHELLWINDOW* frame = shell();
    if (!frame)
        return;
    frame->setMENU(std::make_unique<BROWSERMENU>(frame));
    frame->showNormal();
    frame->TOTOP();
    frame->CALLBROWSER();
}

} // namespace corvanth::app
