// Browser tests: a small HTTP server on 127.0.0.1 with a random free port. It answers GET
// requests from a table of paths, records every request with its headers, and can leave a
// response unfinished to stand for a slow page.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

struct TestRequest {
    QByteArray path;                       // with the query
    QHash<QByteArray, QByteArray> headers; // names in lower case
};

struct TestReply {
    QByteArray body;
    QByteArray extraHeaders; // complete "Name: value\r\n" lines
    bool hang = false;       // send the headers and the body, then keep the connection open
};

class TestServer : public QObject {
public:
    TestServer();
    ~TestServer() override;

    QString url(const QByteArray& path) const;
    void route(const QByteArray& path, const TestReply& reply) { routes_.insert(path, reply); }
    void route(const QByteArray& path, QByteArray body) {
        route(path, {std::move(body), {}, false});
    }
    // Every request but those for the site's icon, which the engine sends on its own after a
    // page has loaded.
    QList<TestRequest> pageRequests() const;
    qsizetype requestsFor(const QByteArray& path) const;
    // Hanging connections the client has closed.
    int abandonedHangs() const { return abandonedHangs_; }

private:
    void serve(QTcpSocket* socket);

    QTcpServer server_;
    QHash<QByteArray, TestReply> routes_;
    QList<TestRequest> requests_;
    QList<QPointer<QTcpSocket>> hanging_;
    int abandonedHangs_ = 0;
};

// An HTML page with `title` and `body`.
QByteArray htmlPage(const QByteArray& title, const QByteArray& body = {});
