// Web-browser control layer: what the program sees of the hosted control "Shell.Explorer". The
// control itself, over Qt WebEngine, is built as the browser engine module (BrowserEngine.h) and
// loaded at the first creation of a control, so that the program maps neither the web engine nor
// the OpenGL libraries it needs before a browser window opens. This interface holds no type of
// the web engine; its events are those listed in BrowserControl.h.
#pragma once

#include "BrowserState.h"
#include "wcl/HostedControl.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <utility>

namespace corvanth::browsercontrol {

// The address of the control's own search page (SearchPage.h).
inline QUrl searchPageUrl() {
    return QUrl(QStringLiteral("corvanth:search"));
}

// A dialog that a page's script opens (alert, confirm, prompt), and the answer it gets.
struct PageDialog {
    enum Kind { Alert, Confirm, Prompt };
    Kind kind = Alert;
    QString message;
    QString defaultText; // of a prompt
};
struct PageDialogAnswer {
    bool accepted = false; // OK for a confirm or a prompt
    QString text;          // what a prompt was answered with
};
using PageDialogHandler = std::function<PageDialogAnswer(const PageDialog&)>;

class WebBrowser : public wcl::HostedControl {
public:
    static inline const QString kProgId = QStringLiteral("Shell.Explorer");
    static inline const QString kRefusedText =
        QStringLiteral("Not opened: Corvanth opens only http, https and file addresses, not ");
    // Followed by the name of the file that a link would have downloaded.
    static inline const QString kNoDownloadText =
        QStringLiteral("Not saved: Corvanth does not download files, such as ");

    // Starts loading `address` and returns at once. The text is read as a user's typed address
    // ("127.0.0.1:8080/x" is an http address); an empty one loads the empty page about:blank.
    virtual void NAVIGATE(const QString& address) = 0;
    // Loads the control's own search page.
    virtual void GOSEARCH() = 0;
    // 3 loads the page again completely, past every cache; any other level is a plain reload.
    virtual void REFRESH(int level) = 0;
    virtual void STOP() = 0;
    virtual QString LOCATIONNAME() const = 0;
    virtual QString LOCATIONURL() const = 0;

    virtual const BrowserSettings& settings() const = 0;

    // Who answers the dialogs of the pages; the control shows none of its own. Without a
    // handler every dialog is answered as dismissed: an alert closed, a confirm or a prompt
    // cancelled.
    void setPageDialogHandler(PageDialogHandler handler) { dialogs_ = std::move(handler); }

protected:
    PageDialogAnswer askPageDialog(const PageDialog& dialog) const {
        return dialogs_ ? dialogs_(dialog) : PageDialogAnswer{};
    }

private:
    PageDialogHandler dialogs_;
};

} // namespace corvanth::browsercontrol
