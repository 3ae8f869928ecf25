// Web-browser control layer: the hosted control "Shell.Explorer" over Qt WebEngine. It owns its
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
// page) is not opened; the refusal is raised as STATUSTEXTCHANGE {kRefusedText + scheme}.
#pragma once

#include "BrowserState.h"
#include "wcl/HostedControl.h"

#include <QPointer>

#include <memory>

class QObject;
class QUrl;
class QWebEngineProfile;
class QWebEngineView;

namespace corvanth::browser {

class BrowserPage;

class BrowserControl : public wcl::HostedControl {
public:
    static const QString kProgId; // "Shell.Explorer"
    static const QString kRefusedText;

    // Whether the control opens an address of that form.
    static bool opens(const QUrl& url);

    // Comes up ready to navigate, with the stored state of the context's working folder.
    explicit BrowserControl(const wcl::ControlContext& context);
    ~BrowserControl() override;

    QWidget* widget() override;
    // Prints the page shown, whole; returns once the printer has it.
    bool print(QPrinter& printer) override;
    QString selectedText() const override;

    // Starts loading `address` and returns at once. The text is read as a user's typed address
    // ("127.0.0.1:8080/x" is an http address); an empty one loads the empty page about:blank.
    void NAVIGATE(const QString& address);
    // Loads the control's own search page.
    void GOSEARCH();
    // 3 loads the page again completely, past every cache; any other level is a plain reload.
    void REFRESH(int level);
    void STOP();
    QString LOCATIONNAME() const;
    QString LOCATIONURL() const;

    const BrowserSettings& settings() const { return settings_; }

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

} // namespace corvanth::browser
