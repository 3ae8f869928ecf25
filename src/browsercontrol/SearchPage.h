// Web-browser control layer: the control's own search page. It is served under the scheme
// "corvanth" at corvanth:search by a handler on the control's profile, and holds a search box
// that sends the URL-encoded query, appended to the stored search address, as a plain
// navigation.
#pragma once

#include "WebBrowser.h"

#include <QByteArray>
#include <QString>
#include <QWebEngineUrlSchemeHandler>

namespace corvanth::browsercontrol {

// The scheme has to be known to the engine before its first profile exists: the engine module
// registers it when it is loaded.
void registerSearchScheme();

// The page for `searchAddress`; with an empty address the box says that no search address is
// set instead of searching.
QByteArray searchPageHtml(const QString& searchAddress);

class SearchSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    SearchSchemeHandler(const QString& searchAddress, QObject* parent);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QByteArray page_;
};

} // namespace corvanth::browsercontrol
