// Web mode, window side: the browser window.
#include "BrowserWindow.h"

#include "AddressBox.h"
#include "WebTables.h"
#include "WebText.h"

#include "app/CommandIds.h"
#include "app/Menus.h"
#include "app/ProgramState.h"
#include "app/WindowSupport.h"
#include "browsercontrol/WebBrowser.h"
#include "rtf/Cp1252.h"
#include "wcl/Menu.h"
#include "wcl/OtherControls.h"
#include "wcl/Services.h"
#include "wcl/ShellWindow.h"
#include "wcl/UiHook.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

namespace corvanth::webmode {

namespace cmd = app::cmd;

WCL_METHOD_TABLE(BROWSER, DATAWINDOW, WCL_METHOD(RESIZE), WCL_METHOD(JUMP),
                 WCL_METHOD(HTMLSTATUSTEXTCHANGE), WCL_METHOD(HTMLDOWNLOADBEGIN),
                 WCL_METHOD(HTMLDOWNLOADCOMPLETE), WCL_METHOD(HTMLPROPERTYCHANGE),
                 WCL_METHOD(HTMLTITLECHANGE), WCL_METHOD(HTMLBEFORENAVIGATE), WCL_METHOD(FILECLOSE),
                 WCL_METHOD(CANCEL), WCL_METHOD(BACK), WCL_METHOD(FORWARD),
                 WCL_METHOD(LISTBOXSELECT), WCL_METHOD(COUNTBROWSERWINDOWS), WCL_METHOD(GOHOME),
                 WCL_METHOD(GOSEARCH), WCL_METHOD(RELOAD), WCL_METHOD(CLOSETOP),
                 WCL_METHOD(FILEEXIT), WCL_METHOD(RETURNTOMAIN), WCL_METHOD(URL_ADD))

namespace {

wcl::MENU* shellMenu() {
    wcl::SHELLWINDOW* shell = app::shellWindow();
    return shell ? shell->menu() : nullptr;
}

// The eight page commands, in the order a completed download enables them.
constexpr std::uint16_t kPageCommands[] = {cmd::Bookmarks, cmd::Print,   cmd::AddBookmark,
                                           cmd::SearchWeb, cmd::Forward, cmd::Back,
                                           cmd::Home,      cmd::Refresh};

// The address box and the animation stand on a row of their own under the tool bar's buttons
// (the buttons alone fill a browser window's width): the box at least 280 pixels wide and
// stretching with the window, its drop-down list reaching 150 pixels down, and the animation's
// 32 by 32 beside it.
constexpr QSize kAddressBox(280, 150);
constexpr QSize kAnimation(32, 32);

// A relative address names a file of the knowledge base's folder (the working folder), as the
// sample's own pages are stored; it opens as that file's address when the file is there and
// lies inside the folder. Every other address goes to the control as it stands.
QString resolvedAddress(const QString& address) {
    const QString relative = QUrl::fromPercentEncoding(address.trimmed().toUtf8());
    if (relative.isEmpty() || !QUrl(address.trimmed()).isRelative() ||
        QDir::isAbsolutePath(relative))
        return address;
    const QString folder = QFileInfo(QDir::currentPath()).canonicalFilePath();
    const QFileInfo file(QDir(folder).filePath(relative));
    const QString path = file.canonicalFilePath();
    if (folder.isEmpty() || path.isEmpty() || !file.isFile() ||
        !path.startsWith(folder + QLatin1Char('/')))
        return address;
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

} // namespace

int countBrowserWindows() {
    int count = 0;
    if (wcl::SHELLWINDOW* shell = app::shellWindow()) {
        for (wcl::Window* child : shell->CHILDREN()) {
            if (child->className() == QLatin1String("BROWSER"))
                ++count;
        }
    }
    return count;
}

BROWSER::BROWSER(wcl::Window* owner) : DATAWINDOW(owner) {
    INIT(QStringLiteral("Browser"));
}

browsercontrol::WebBrowser* BROWSER::html() const {
    auto* box = control<wcl::AXCONTROL>(QStringLiteral("HTML"));
    return box ? dynamic_cast<browsercontrol::WebBrowser*>(box->control()) : nullptr;
}

void BROWSER::POSTINIT() {
    const QString caption = QString::fromLatin1(kCaptionPrefix);
    setCAPTION(caption);
    setHYPERLABEL({QStringLiteral("BROWSER"), caption, {}, {}});
    setSTATUSBARON(true);
    ICON(QStringLiteral("DARKBLUE"));
    LARGEICON(QStringLiteral("DARKBLUE"));
    setMENU(std::make_unique<app::BROWSERMENU>());

    if (wcl::MENU* menu = shellMenu()) {
        const app::ProgramState& s = app::state();
        if (s.quistNtx && s.quistNtx->recordCount() > 0)
            menu->ENABLEITEM(cmd::OpenHistory);
        if (s.morvelDbt && s.morvelDbt->recordCount() > 0)
            menu->ENABLEITEM(cmd::OpenHistory);
    }
    if (wcl::SHELLWINDOW* shell = app::shellWindow()) {
        shell->REPAINT();
        if (shell->menu() && shell->menu()->TOOLBAROBJ())
            shell->menu()->TOOLBAROBJ()->HIDE();
    }
    ENABLESYSTEMMENU(true);
    home_ = resolvedAddress(rtf::fromCp1252(app::state().urlToOpen));

    QToolBar* bar = menu()->TOOLBAROBJ()->widget();
    auto* addressRow = new QWidget(bar->parentWidget());
    auto* rowLayout = new QHBoxLayout(addressRow);
    rowLayout->setContentsMargins(4, 0, 4, 2);
    addressBox_ = new HISTORYBOX(this, addressRow, QRect(QPoint(0, 0), kAddressBox));
    addressBox_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    rowLayout->addWidget(addressBox_, 1);
    animation_ = new wcl::ANIMATIONCONTROL(this, addressRow);
    animation_->setFixedSize(kAnimation);
    animation_->OPEN(111);
    // What a screen reader calls them: the box's text is its value, the address typed.
    addressBox_->setAccessibleName(QStringLiteral("Address"));
    if (QLineEdit* edit = addressBox_->lineEdit())
        edit->setAccessibleName(QStringLiteral("Address"));
    animation_->setAccessibleName(QStringLiteral("Globe animation"));
    control<wcl::AXCONTROL>(QStringLiteral("HTML"))->setAccessibleName(QStringLiteral("Page"));
    rowLayout->addWidget(animation_);
    if (QLayout* top = bar->parentWidget()->layout())
        top->addWidget(addressRow);
    addressRow->show();
    animation_->SHOW();
    if (browsercontrol::WebBrowser* control = html()) {
        QPointer<BROWSER> self(this);
        control->setPageDialogHandler([self](const browsercontrol::PageDialog& dialog) {
            return self ? self->pageDialog(dialog) : browsercontrol::PageDialogAnswer{};
        });
    }
}

browsercontrol::PageDialogAnswer BROWSER::pageDialog(const browsercontrol::PageDialog& dialog) {
    // A box takes no typed answer: a prompt is answered as cancelled, and said so.
    if (dialog.kind == browsercontrol::PageDialog::Prompt) {
        noteDialog(kPromptNotShownText, dialog.message);
        return {};
    }
    // A page's script must not take the program from the user: after its first dialogs the
    // user may stop them, and a stopped dialog is answered at once, as dismissed.
    if (!pageDialogsStopped_ && ++pageDialogs_ > kDialogsBeforeAsking &&
        wcl::TEXTBOX(this, CAPTION(), QString::fromLatin1(kMoreDialogsQuestion), 36).SHOW() !=
            wcl::BoxYes)
        pageDialogsStopped_ = true;
    if (pageDialogsStopped_) {
        noteDialog(kDialogNotShownText, dialog.message);
        return {};
    }
    if (dialog.kind == browsercontrol::PageDialog::Confirm)
        return {wcl::TEXTBOX(this, CAPTION(), dialog.message, 33).SHOW() == wcl::BoxOk, {}};
    wcl::TEXTBOX(this, CAPTION(), dialog.message, 64).SHOW();
    return {true, {}};
}

void BROWSER::noteDialog(const char* note, const QString& message) {
    if (ownStatusBar())
        ownStatusBar()->showMessage(QString::fromLatin1(note) + message);
}

void BROWSER::allowPageDialogs() {
    pageDialogs_ = 0;
    pageDialogsStopped_ = false;
}

int BROWSER::SHOW() {
    const int result = DATAWINDOW::SHOW();
    wcl::SHELLWINDOW* shell = app::shellWindow();
    // The shell's tool bar was hidden in POSTINIT; the canvas is measured as it is now.
    if (shell && shell->mainWindow()->layout())
        shell->mainWindow()->layout()->activate();
    const int canvasHeight = shell ? shell->mdiArea()->viewport()->height() : height();
    const int n = static_cast<int>(COUNTBROWSERWINDOWS()) + 1;
    if (n > 0) {
        if (wcl::MENU* menu = shellMenu())
            menu->ENABLEITEM(cmd::CascadeViews);
    }
    // The canvas maximises a window that becomes active while the active one is maximised; a
    // new browser window takes its own place all the same.
    frame()->showNormal();
    frame()->setGeometry(20 * n, 20 * n, kBrowserWidth, canvasHeight * 2 / 3);
    TOTOP();
    // The shell gives the focus back to this window when a dialog that opened it closes.
    if (browsercontrol::WebBrowser* control = html())
        control->widget()->setFocus();
    addressBox_->setCURRENTTEXT(home_);
    addressBox_->UPDATEHISTORY();
    if (browsercontrol::WebBrowser* control = html())
        control->NAVIGATE(home_);
    RESIZE();
    return result;
}

void BROWSER::RESIZE() {
    auto* box = control<wcl::AXCONTROL>(QStringLiteral("HTML"));
    if (box && surface())
        box->setGeometry(QRect(QPoint(0, 0), surface()->size()));
}

bool BROWSER::JUMP(const wcl::Event& event) {
    return jump(event.arg(0).toString());
}

bool BROWSER::jump(const QString& address) {
    allowPageDialogs();
    if (browsercontrol::WebBrowser* control = html())
        control->NAVIGATE(resolvedAddress(address));
    return true;
}

void BROWSER::HTMLSTATUSTEXTCHANGE(const wcl::Event& event) {
    if (ownStatusBar())
        ownStatusBar()->showMessage(event.arg(0).toString());
}

QString BROWSER::statusText() const {
    return ownStatusBar() ? ownStatusBar()->currentMessage() : QString();
}

void BROWSER::HTMLDOWNLOADBEGIN() {
    if (animation_)
        animation_->PLAY();
}

void BROWSER::HTMLDOWNLOADCOMPLETE() {
    for (std::uint16_t id : kPageCommands)
        menu()->ENABLEITEM(id);
    if (animation_)
        animation_->STOP();
}

void BROWSER::HTMLTITLECHANGE(const wcl::Event& event) {
    setCAPTION(QString::fromLatin1(kCaptionPrefix) + event.arg(0).toString());
    if (addressBox_ && html()) {
        addressBox_->setCURRENTTEXT(html()->LOCATIONURL());
        addressBox_->UPDATEHISTORY();
    }
}

void BROWSER::CANCEL() {
    if (browsercontrol::WebBrowser* control = html())
        control->STOP();
}

void BROWSER::BACK() {
    if (addressBox_)
        addressBox_->BACK();
}

void BROWSER::FORWARD() {
    if (addressBox_)
        addressBox_->FORWARD();
}

void BROWSER::LISTBOXSELECT(const wcl::Event&) {
    if (addressBox_)
        jump(addressBox_->CURRENTTEXT());
}

long BROWSER::COUNTBROWSERWINDOWS(const wcl::Event&) {
    app::state().openBrowserCount = countBrowserWindows();
    return app::state().openBrowserCount;
}

void BROWSER::GOHOME() {
    jump(home_);
}

void BROWSER::GOSEARCH() {
    allowPageDialogs();
    if (browsercontrol::WebBrowser* control = html())
        control->GOSEARCH();
}

void BROWSER::RELOAD() {
    allowPageDialogs();
    if (browsercontrol::WebBrowser* control = html())
        control->REFRESH(3);
}

void BROWSER::CLOSETOP() {
    DESTROY();
    --app::state().openBrowserCount;
}

void BROWSER::FILEEXIT() {
    if (wcl::SHELLWINDOW* shell = app::shellWindow())
        shell->ENDWINDOW();
}

void BROWSER::RETURNTOMAIN() {
    wcl::SHELLWINDOW* shell = app::shellWindow();
    if (!shell)
        return;
    if (shell->menu() && shell->menu()->TOOLBAROBJ())
        shell->menu()->TOOLBAROBJ()->SHOW();
    COUNTBROWSERWINDOWS();
    shell->ARRANGE(1);
    shell->setMENU(std::make_unique<app::MAINMENU>(shell));
    wcl::MENU& menu = *shell->menu();
    const app::ProgramState& s = app::state();
    if (s.openViewCount > 0 || s.openBrowserCount > 0) {
        menu.ENABLEITEM(cmd::CloseAllViews);
        menu.ENABLEITEM(cmd::CloseTopView);
    } else {
        for (std::uint16_t id : {cmd::CloseAllViews, cmd::CloseTopView, cmd::CascadeViews})
            menu.DISABLEITEM(id);
    }
    if (s.openViewCount > 1 || s.openBrowserCount > 1)
        menu.ENABLEITEM(cmd::CascadeViews);
    app::applyHistoryRule(menu);
}

void BROWSER::URL_ADD() {
    menu()->DISABLEITEM(cmd::AddBookmark);
    browsercontrol::WebBrowser* control = html();
    if (!control)
        return;
    const StoreResult stored =
        addUserLink(rtf::toCp1252(control->LOCATIONNAME()), rtf::toCp1252(control->LOCATIONURL()));
    if (stored == StoreResult::TooLong)
        wcl::TEXTBOX(this, QStringLiteral("Add this URL to bookmarks"),
                     QString::fromLatin1(kAddressTooLongText), 0)
            .SHOW();
}

} // namespace corvanth::webmode
