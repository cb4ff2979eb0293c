// A tiny HTTP server on 127.0.0.1 for the update-check tests: it records each
// request's head and answers with the bytes it was given, or not at all.
#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>

namespace kv::update {

class LoopbackHttpServer {
  public:
    LoopbackHttpServer();

    // The whole answer to every request from now on (status line, headers,
    // body); a null array: accept the request and never answer.
    void SetAnswer(const QByteArray& answer) { answer_ = answer; }
    // An answer with this status and body and a Content-Length.
    static QByteArray Answer(int status, const QByteArray& body);

    quint16 Port() const { return server_.serverPort(); }
    QString BaseUrl() const;

    // The requests' heads so far (request line and header lines).
    const QList<QByteArray>& RequestHeads() const { return heads_; }
    // The first line of the last request, and its User-Agent header.
    QByteArray LastRequestLine() const;
    QByteArray LastUserAgent() const;
    // The first bytes the last connection sent, whatever they were.
    QByteArray LastFirstBytes() const { return firstBytes_; }
    // How many connections the other side has closed.
    int ClosedConnections() const { return closed_; }

  private:
    void OnConnection();

    QTcpServer server_;
    QByteArray answer_;
    QList<QByteArray> heads_;
    QByteArray firstBytes_;
    int closed_ = 0;
};

}  // namespace kv::update
