// Web-browser control layer: the "Shell.Explorer" control over QWebEngineView.
#include "BrowserControl.h"

#include "SearchPage.h"

#include <QEventLoop>
#include <QPrinter>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace corvanth::browsercontrol {

bool BrowserControl::opens(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("file") || scheme == searchPageUrl().scheme())
        return true;
    return url == QUrl(QStringLiteral("about:blank"));
}

namespace {

const QString kRefusedLinkMarker = QStringLiteral("corvanth-refused-link:");

// A link of another scheme is not a navigation the engine asks about: it goes to the platform's
// handler of that scheme, which the settings switch off. So that the user learns why nothing
// happens, a script of the control's own world (the page's scripts cannot see it) stops such a
// click and reports it.
QWebEngineScript linkGuard() {
    QStringList schemes = {QStringLiteral("http:"), QStringLiteral("https:"),
                           QStringLiteral("file:"), QStringLiteral("about:"),
                           searchPageUrl().scheme() + QLatin1Char(':')};
    QWebEngineScript script;
    script.setName(QStringLiteral("corvanth-link-guard"));
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(
        QStringLiteral("(function(){var allowed=['%1'];"
                       "document.addEventListener('click',function(e){"
                       "var a=e.target&&e.target.closest?e.target.closest('a[href]'):null;"
                       "if(!a||allowed.indexOf(a.protocol)>=0)return;"
                       "e.preventDefault();e.stopImmediatePropagation();"
                       "console.log('%2'+a.href);},true);})();")
            .arg(schemes.join(QStringLiteral("','")), kRefusedLinkMarker));
    return script;
}

} // namespace

// The page tells the control about each main-frame navigation before it starts.
class BrowserPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    std::function<void(const QUrl&)> beforeNavigate;
    std::function<void(const QUrl&)> refused;
    std::function<PageDialogAnswer(const PageDialog&)> dialog;

protected:
    // The page's dialogs go to the control's handler; the engine's own boxes never show.
    PageDialogAnswer ask(PageDialog::Kind kind, const QString& message,
                         const QString& defaultText = {}) {
        return dialog ? dialog({kind, message, defaultText}) : PageDialogAnswer{};
    }
    void javaScriptAlert(const QUrl&, const QString& message) override {
        ask(PageDialog::Alert, message);
    }
    bool javaScriptConfirm(const QUrl&, const QString& message) override {
        return ask(PageDialog::Confirm, message).accepted;
    }
    bool javaScriptPrompt(const QUrl&, const QString& message, const QString& defaultText,
                          QString* result) override {
        const PageDialogAnswer answer = ask(PageDialog::Prompt, message, defaultText);
        if (answer.accepted && result)
            *result = answer.text;
        return answer.accepted;
    }

    // The link guard reports a refused link as a console message of its own world.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString&) override {
        if (message.startsWith(kRefusedLinkMarker) && refused)
            refused(QUrl(message.mid(kRefusedLinkMarker.size())));
    }

    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (!BrowserControl::opens(url)) {
            if (isMainFrame && refused)
                refused(url);
            return false;
        }
        // Local pages may not reach other local files, so a link from one local page to
        // another is followed as the control's own load, which the engine lets through.
        if (isMainFrame && url.isLocalFile() && type != NavigationTypeTyped &&
            type != NavigationTypeReload && type != NavigationTypeBackForward) {
            QTimer::singleShot(0, this, [this, url] { load(url); });
            return false;
        }
        if (isMainFrame && beforeNavigate)
            beforeNavigate(url);
        return true;
    }

    // The control has one page: what a page opens in a new window opens in its place.
    QWebEnginePage* createWindow(WebWindowType) override { return this; }
};

BrowserControl::BrowserControl(const wcl::ControlContext& context, BrowserSettings settings)
    : settings_(std::move(settings)), guard_(std::make_unique<QObject>()),
      // A profile without a storage name is off the record: cache and cookies stay in memory.
      profile_(std::make_unique<QWebEngineProfile>()) {
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile_->setSpellCheckEnabled(false);
    profile_->installUrlSchemeHandler(
        searchPageUrl().scheme().toLatin1(),
        new SearchSchemeHandler(settings_.searchAddress, profile_.get()));

    page_ = new BrowserPage(profile_.get());
    page_->settings()->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    page_->settings()->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    page_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    page_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    page_->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    page_->scripts().insert(linkGuard());
    view_ = new QWebEngineView(context.parent);
    view_->setPage(page_);
    connectPage();
}

BrowserControl::~BrowserControl() {
    guard_.reset();
    if (page_) {
        page_->beforeNavigate = nullptr;
        page_->refused = nullptr;
        page_->dialog = nullptr;
    }
    delete view_;
    // The page has to go before its profile.
    delete page_;
    profile_.reset();
}

QWidget* BrowserControl::widget() {
    return view_;
}

bool BrowserControl::print(QPrinter& printer) {
    QEventLoop loop;
    // The engine answers within moments; the limit only keeps a broken print from hanging.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // To a PDF file the engine writes the page itself, with its text as text.
        QObject::connect(page_, &QWebEnginePage::pdfPrintingFinished, &loop, &QEventLoop::quit);
        page_->printToPdf(printer.outputFileName(), printer.pageLayout());
    } else {
        QObject::connect(view_, &QWebEngineView::printFinished, &loop, &QEventLoop::quit);
        view_->print(&printer);
    }
    loop.exec();
    return true;
}

QString BrowserControl::selectedText() const {
    return view_ ? view_->selectedText() : QString();
}

void BrowserControl::refuse(const QUrl& url) {
    raiseEvent(QStringLiteral("STATUSTEXTCHANGE"), {kRefusedText + url.scheme() + ':'});
}

void BrowserControl::connectPage() {
    page_->refused = [this](const QUrl& url) { refuse(url); };
    page_->dialog = [this](const PageDialog& dialog) { return askPageDialog(dialog); };
    // A file the engine would download is not saved: the request, left unaccepted, is
    // cancelled, and the user learns which file it was.
    QObject::connect(profile_.get(), &QWebEngineProfile::downloadRequested, guard_.get(),
                     [this](QWebEngineDownloadRequest* download) {
                         raiseEvent(QStringLiteral("STATUSTEXTCHANGE"),
                                    {kNoDownloadText + download->downloadFileName()});
                         download->cancel();
                     });
    page_->beforeNavigate = [this](const QUrl& url) {
        raiseEvent(QStringLiteral("BEFORENAVIGATE"), {url.toString(QUrl::FullyEncoded)});
    };
    QObject::connect(page_, &QWebEnginePage::loadStarted, guard_.get(), [this] {
        titleRaisedInLoad_ = false;
        raiseEvent(QStringLiteral("DOWNLOADBEGIN"));
    });
    QObject::connect(page_, &QWebEnginePage::titleChanged, guard_.get(), [this](const QString& t) {
        titleRaisedInLoad_ = true;
        raiseEvent(QStringLiteral("TITLECHANGE"), {t});
    });
    QObject::connect(page_, &QWebEnginePage::loadFinished, guard_.get(), [this](bool) {
        // The window takes a page into its history on the title change, so every load reports
        // its title, also when it equals the previous page's.
        if (!titleRaisedInLoad_)
            raiseEvent(QStringLiteral("TITLECHANGE"), {LOCATIONNAME()});
        titleRaisedInLoad_ = false;
        raiseEvent(QStringLiteral("DOWNLOADCOMPLETE"));
    });
    QObject::connect(page_, &QWebEnginePage::linkHovered, guard_.get(), [this](const QString& url) {
        raiseEvent(QStringLiteral("STATUSTEXTCHANGE"), {url});
    });
    QObject::connect(page_, &QWebEnginePage::urlChanged, guard_.get(), [this](const QUrl&) {
        raiseEvent(QStringLiteral("PROPERTYCHANGE"), {QStringLiteral("LOCATIONURL")});
    });
}

void BrowserControl::NAVIGATE(const QString& address) {
    const QUrl url =
        address.isEmpty() ? QUrl(QStringLiteral("about:blank")) : QUrl::fromUserInput(address);
    if (!opens(url)) {
        refuse(url);
        // The refused load has ended before it began: the window's page commands come on as
        // after any load, so that it stays usable.
        QTimer::singleShot(0, guard_.get(),
                           [this] { raiseEvent(QStringLiteral("DOWNLOADCOMPLETE")); });
        return;
    }
    page_->load(url);
}

void BrowserControl::GOSEARCH() {
    page_->load(searchPageUrl());
}

void BrowserControl::REFRESH(int level) {
    page_->triggerAction(level == 3 ? QWebEnginePage::ReloadAndBypassCache
                                    : QWebEnginePage::Reload);
}

void BrowserControl::STOP() {
    page_->triggerAction(QWebEnginePage::Stop);
}

QString BrowserControl::LOCATIONNAME() const {
    return page_->title();
}

// Percent-encoded as it travels: the address may be stored in 8-bit tables and typed again.
QString BrowserControl::LOCATIONURL() const {
    return page_->url().toString(QUrl::FullyEncoded);
}

} // namespace corvanth::browsercontrol
