/*
 * Accepts connections on a port chosen by the system and gathers each one's bytes until the blank
 * line that ends a request head. It then stores the head and, unless the prepared answer is null,
 * writes that answer and closes. All of this happens in Qt signal handlers, so the thread that
 * made the server must run its event loop.
 */
#include "tests/update/LoopbackHttpServer.h"

#include <QTcpSocket>

namespace kv::update {

LoopbackHttpServer::LoopbackHttpServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { OnConnection(); });
}

QByteArray LoopbackHttpServer::Answer(int status, const QByteArray& body) {
    return "HTTP/1.1 " + QByteArray::number(status) + " Status\r\nContent-Type: text/plain\r\n" +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
           body;
}

QString LoopbackHttpServer::BaseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(Port());
}

QByteArray LoopbackHttpServer::LastRequestLine() const {
    // Splitting at the line feed leaves a carriage return at the end, which trimmed removes.
    return heads_.isEmpty() ? QByteArray() : heads_.last().split('\n').first().trimmed();
}

QByteArray LoopbackHttpServer::LastUserAgent() const {
    if (heads_.isEmpty()) return {};
    for (const QByteArray& line : heads_.last().split('\n')) {
        // Header names ignore case, hence the lowered copy; 11 is the length of "user-agent:".
        if (line.toLower().startsWith("user-agent:")) return line.mid(11).trimmed();
    }
    return {};
}

void LoopbackHttpServer::OnConnection() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            ++closed_;
            socket->deleteLater();
        });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // What this connection has sent so far, kept on the socket.
            QByteArray received = socket->property("received").toByteArray();
            // Peeking leaves the bytes in place for the readAll below.
            if (received.isEmpty()) firstBytes_ = socket->peek(16);
            if (socket->property("answered").toBool()) return;
            received += socket->readAll();
            socket->setProperty("received", received);
            const qsizetype end = received.indexOf("\r\n\r\n");
            // A head may arrive in several pieces; the next readyRead continues from the stored
            // bytes.
            if (end < 0) return;
            heads_.append(received.left(end));
            socket->setProperty("answered", true);
            if (!answer_.isNull()) {
                socket->write(answer_);
                // Closes only after the pending answer has been written.
                socket->disconnectFromHost();
            }
        });
    }
}

}  // namespace kv::update
