// Web-browser control layer: the hosted control "Shell.Explorer" over Qt WebEngine, built into
// the browser engine module (BrowserEngine.h); the program sees it as a WebBrowser. It owns its
// view, page and off-the-record profile (nothing of a session reaches the disk) and raises its
// events through HostedControl::raiseEvent, with these arguments:
//   BEFORENAVIGATE    {address}  the main frame is about to load `address`; never cancelled
//   DOWNLOADBEGIN     {}         a page load starts
//   TITLECHANGE       {title}    the page's title; at least once per load, before its
//                                DOWNLOADCOMPLETE, even when the title stayed the same
//   DOWNLOADCOMPLETE  {}         the load ended: finished, failed or stopped
//   STATUSTEXTCHANGE  {text}     the address of the hovered link; empty when the pointer leaves it
//   PROPERTYCHANGE    {name}     "LOCATIONURL" when the address of the page shown changes
// A page that cannot be loaded shows the engine's error page and raises the same events.
//
// The control is a reader of pages, not a door into the machine: a page loaded from a local
// file can neither read other local files nor reach the network by script, and an address of
// any scheme but http, https and file (besides the control's own search page and the empty
// page) is not opened; the refusal is raised as STATUSTEXTCHANGE {kRefusedText + scheme}, and
// for an address given to NAVIGATE a DOWNLOADCOMPLETE follows it. Nothing is downloaded: a
// file that a link would download raises STATUSTEXTCHANGE {kNoDownloadText + file name}. The
// pages' dialogs go to the page dialog handler (WebBrowser.h); the control shows none.
#pragma once

#include "BrowserState.h"
#include "WebBrowser.h"

#include <QPointer>

#include <memory>

class QObject;
class QUrl;
class QWebEngineProfile;
class QWebEngineView;

namespace corvanth::browsercontrol {

class BrowserPage;

class BrowserControl : public WebBrowser {
public:
    // Whether the control opens an address of that form.
    static bool opens(const QUrl& url);

    // Comes up ready to navigate, with `settings`, the stored state of the context's working
    // folder.
    BrowserControl(const wcl::ControlContext& context, BrowserSettings settings);
    ~BrowserControl() override;

    QWidget* widget() override;
    // Prints the page shown, whole; returns once the printer has it.
    bool print(QPrinter& printer) override;
    QString selectedText() const override;

    void NAVIGATE(const QString& address) override;
    void GOSEARCH() override;
    void REFRESH(int level) override;
    void STOP() override;
    QString LOCATIONNAME() const override;
    QString LOCATIONURL() const override;

    const BrowserSettings& settings() const override { return settings_; }

private:
    void connectPage();
    void refuse(const QUrl& url);

    BrowserSettings settings_;
    // Connections go through this object, so none of them outlives the control.
    std::unique_ptr<QObject> guard_;
    std::unique_ptr<QWebEngineProfile> profile_;
    QPointer<BrowserPage> page_;
    QPointer<QWebEngineView> view_;
    bool titleRaisedInLoad_ = false;
};

} // namespace corvanth::browsercontrol
