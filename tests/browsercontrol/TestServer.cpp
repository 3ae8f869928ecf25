// Browser tests: the local HTTP server.
#include "TestServer.h"

#include <QHostAddress>

TestServer::TestServer() {
    // Port 0 lets the system pick a free port, so parallel runs don't collide; url() asks for the
    // number.
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal can stand for several waiting connections, hence the loop.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            QObject::connect(socket, &QTcpSocket::readyRead, this,
                             [this, socket] { serve(socket); });
            // Deletion is deferred because the signal comes from within the socket's own code.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

// Hanging replies are cut off while the members still exist, since each disconnect also runs the
// handler that counts in abandonedHangs_.
TestServer::~TestServer() {
    for (const auto& socket : hanging_) {
        if (socket)
            socket->abort();
    }
}

// The path must start with a slash, as it follows the port directly.
QString TestServer::url(const QByteArray& path) const {
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()) +
           QString::fromLatin1(path);
}

// Browsers ask for the icon on their own, so it would upset counts of pages.
QList<TestRequest> TestServer::pageRequests() const {
    QList<TestRequest> pages;
    for (const TestRequest& request : requests_) {
        if (request.path != "/favicon.ico")
            pages.append(request);
    }
    return pages;
}

// The whole request target is compared: "/a?x=1" doesn't count for "/a".
qsizetype TestServer::requestsFor(const QByteArray& path) const {
    qsizetype n = 0;
    for (const TestRequest& request : requests_)
        n += request.path == path ? 1 : 0;
    return n;
}

void TestServer::serve(QTcpSocket* socket) {
    // One request per connection: the reply closes it (or hangs). Wait for the whole head.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    // A head may arrive in pieces, so what came so far is kept on the socket. Once answered,
    // further bytes are ignored.
    socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);

    const QList<QByteArray> lines = head.left(head.indexOf("\r\n\r\n")).split('\n');
    TestRequest request;
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    // "GET /a HTTP/1.1" gives "/a"; a line without a second word gives an empty path, not a crash.
    request.path = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Only the first colon splits, so a value such as "host:80" stays whole. Names are stored
        // in lower case.
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    requests_.append(request);

    const auto it = routes_.constFind(request.path);
    const bool found = it != routes_.constEnd();
    const TestReply reply = found ? *it : TestReply{htmlPage("Not found"), {}, false};
    QByteArray response = found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
    // extraHeaders is inserted as it stands, so each header in it must end with its own line
    // break.
    response += "Content-Type: text/html; charset=utf-8\r\n" + reply.extraHeaders;
    if (reply.hang) {
        // No length and no end: the page is still loading until the client gives up.
        response += "\r\n" + reply.body;
        socket->write(response);
        hanging_.append(socket);
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this] { ++abandonedHangs_; });
        return;
    }
    response += "Content-Length: " + QByteArray::number(reply.body.size()) +
                "\r\nConnection: close\r\n\r\n" + reply.body;
    socket->write(response);
    // Closes only after the pending bytes are written.
    socket->disconnectFromHost();
}

// Title and body are not escaped, so callers can pass markup.
QByteArray htmlPage(const QByteArray& title, const QByteArray& body) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
           "</title></head><body>" + body + "</body></html>";
}
