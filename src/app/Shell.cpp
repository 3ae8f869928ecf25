// Application frame: the shell window's own commands, its quit question and CALLBROWSER.
#include "Shell.h"

#include "App.h"
#include "CommandIds.h"
#include "ProgramState.h"
#include "TextRules.h"

#include "rtf/Cp1252.h"
#include "wcl/Menu.h"
#include "wcl/Services.h"
#include "wcl/WindowClasses.h"

namespace corvanth::app {

const char* const kQuitQuestion =
    "Quit Now?         At any later time you may select [  File .../ History  ]  to restore to "
    "view any previous probes or web sites that you have not deliberately removed.";

WCL_METHOD_TABLE(VELK_SHELLWINDOW, SHELLWINDOW, {"CASCADE_VIEWS", &VELK_SHELLWINDOW::CASCADE_VIEWS},
                 {"GOFOCUSED", &VELK_SHELLWINDOW::GOFOCUSED},
                 {"GOFUZZY", &VELK_SHELLWINDOW::GOFUZZY},
                 {"QUERYCLOSE", &VELK_SHELLWINDOW::QUERYCLOSE},
                 {"FILEEXIT", &VELK_SHELLWINDOW::FILEEXIT},
                 {"CLOSETOP", &VELK_SHELLWINDOW::CLOSETOP},
                 {"CLEARHISTORY", &VELK_SHELLWINDOW::CLEARHISTORY},
                 {"CLOSEALLVIEWS", &VELK_SHELLWINDOW::CLOSEALLVIEWS},
                 {"CALLBROWSER", &VELK_SHELLWINDOW::CALLBROWSER})

VELK_SHELLWINDOW::VELK_SHELLWINDOW(wcl::Window* owner) : SHELLWINDOW(owner) {
    INIT(owner);
}

void VELK_SHELLWINDOW::INIT(wcl::Window*) {
    // The library's frame initialisation with the owner has run in SHELLWINDOW's constructor.
    ICON(QStringLiteral("VELKICON"));
    setSTATUSBARON(true);
    STATUSBAROBJ()->CLOCK(true);
    setCAPTION(shellCaption());
}

QString VELK_SHELLWINDOW::shellCaption() {
    const auto& settings = state().settings;
    const std::string suffix = settings.size() >= 6 ? trimRight(settings[5]) : std::string();
    return QStringLiteral("Corvanth\u00ae %1      %2")
        .arg(QLatin1String(kVersion), rtf::fromCp1252(suffix));
}

void VELK_SHELLWINDOW::setCONFIRMCLOSE(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool)
        confirmClose_ = value.toBool();
}

bool VELK_SHELLWINDOW::QUERYCLOSE() {
    if (confirmClose_) {
        wcl::TEXTBOX question(this, CAPTION(), QString::fromLatin1(kQuitQuestion), 36);
        if (question.SHOW() != 6)
            return false;
    }
    closeExitTables();
    return true;
}

void VELK_SHELLWINDOW::FILEEXIT() {
    ENDWINDOW();
}

void VELK_SHELLWINDOW::CASCADE_VIEWS() {
    ARRANGE(1);
}

// The four view items, in the order they are disabled together.
void VELK_SHELLWINDOW::disableViewItems() {
    if (!menu())
        return;
    for (std::uint16_t id :
         {cmd::CascadeViews, cmd::CloseTopView, cmd::FuzzyView, cmd::FocusedView})
        menu()->DISABLEITEM(id);
}

// Reached when no workspace is in front. The shell knows no workspace, so with views still
// counted it only repaints.
void VELK_SHELLWINDOW::GOFOCUSED() {
    if (state().openViewCount <= 0)
        disableViewItems();
    REPAINT();
}

void VELK_SHELLWINDOW::GOFUZZY() {
    GOFOCUSED();
}

// Reached when the front child is neither a workspace nor a browser window, or no child is
// open: the counts of windows closed by their own close boxes come down one at a time.
void VELK_SHELLWINDOW::CLOSETOP() {
    ProgramState& s = state();
    if (s.openViewCount > 0)
        --s.openViewCount;
    else
        disableViewItems();
    if (s.openBrowserCount > 0)
        --s.openBrowserCount;
    else
        disableViewItems();
    REPAINT();
}

void VELK_SHELLWINDOW::CLEARHISTORY() {
    // Shown, it takes the focus; a modal one has ended when open() returns.
    wcl::WindowClasses::open(QStringLiteral("ZAPHISTORY"), OWNER());
}

void VELK_SHELLWINDOW::CLOSEALLVIEWS() {
    // CHILDREN() is taken whole first, so each next window is known before the current one
    // closes.
    for (wcl::Window* child : CHILDREN())
        child->ENDWINDOW();
    state().openViewCount = 0;
    if (menu()) {
        for (std::uint16_t id : {cmd::CloseAllViews, cmd::CloseTopView, cmd::FuzzyView,
                                 cmd::FocusedView, cmd::CascadeViews})
            menu()->DISABLEITEM(id);
    }
    REPAINT();
}

void VELK_SHELLWINDOW::CALLBROWSER() {
    wcl::WindowClasses::open(QStringLiteral("BROWSER"), this);
}

VELK_SHELLWINDOW* shell() {
    return static_cast<VELK_SHELLWINDOW*>(state().shell);
}

} // namespace corvanth::app
