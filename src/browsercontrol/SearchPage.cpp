// Web-browser control layer: the search page and the handler that serves it.
#include "SearchPage.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace corvanth::browsercontrol {

namespace {

const QByteArray kScheme = searchPageUrl().scheme().toLatin1();

const char kPage[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Search the web</title>
<style>
body { font-family: sans-serif; margin: 3em; }
input[type=text] { width: 24em; }
</style></head>
<body>
<h1>Search the web</h1>
<form id="search">
<input type="text" id="query" autofocus>
<input type="submit" id="go" value="Search">
</form>
<p id="notice" hidden>No search address is set for the web browser.</p>
<script>
const searchAddress = @ADDRESS@;
document.getElementById('search').addEventListener('submit', function (event) {
    event.preventDefault();
    const query = document.getElementById('query').value;
    if (searchAddress === '') {
        document.getElementById('notice').hidden = false;
        return;
    }
    window.location.href = searchAddress + encodeURIComponent(query);
});
</script>
</body></html>
)";

// A JavaScript string literal for `text` that cannot end the script element it stands in.
QByteArray scriptString(const QString& text) {
    QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    json = json.mid(1, json.size() - 2); // the one element, without the brackets
    json.replace("<", "\\u003c");
    json.replace(">", "\\u003e");
    return json;
}

} // namespace

void registerSearchScheme() {
    if (QWebEngineUrlScheme::schemeByName(kScheme).name() == kScheme)
        return;
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QByteArray searchPageHtml(const QString& searchAddress) {
    QByteArray page(kPage);
    page.replace("@ADDRESS@", scriptString(searchAddress));
    return page;
}

SearchSchemeHandler::SearchSchemeHandler(const QString& searchAddress, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), page_(searchPageHtml(searchAddress)) {}

void SearchSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    if (job->requestUrl().path() != searchPageUrl().path()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The job reads the page after this returns; the buffer lives as long as the job.
    auto* buffer = new QBuffer(job);
    buffer->setData(page_);
    buffer->open(QIODevice::ReadOnly);
    job->reply(QByteArrayLiteral("text/html"), buffer);
}

} // namespace corvanth::browsercontrol
