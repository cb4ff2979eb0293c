#include "SingleInstanceGuard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>
#include <cerrno>
#include <cstring>

#include "ErrorBox.h"

namespace {

constexpr int kRaiseTimeoutMs = 1000;

// Shows the window titled `title` of this process in front of the others.
void BringToFront(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isWindow() && w->windowTitle() == title) {
            if (w->isMinimized()) w->showNormal();
            w->raise();
            w->activateWindow();
            return;
        }
    }
}

}  // namespace

QString GuardFileName(const QString& name) {
    QString out;
    for (QChar c : name) out += (c.isLetterOrNumber() || c == u'-' || c == u'.') ? c : u'_';
    return out;
}

QString SingleInstanceGuard::RuntimeFolder() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir;
}

int SingleInstanceGuard::Acquire(const QString& name, const QString& windowTitle) {
    const QString base = GuardFileName(name);
    // The socket lies beside the lock, in this user's own folder: a bare
    // name would put it in the shared temporary folder, where another user
    // could take it first.
    const QString socketPath =
        RuntimeFolder() + QStringLiteral("/") + base + QStringLiteral(".sock");
    const QByteArray lockPath =
        QFile::encodeName(RuntimeFolder() + QStringLiteral("/") + base + QStringLiteral(".lock"));
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        ShowErrorBox(errno == EACCES ? kErrorAccessDenied : kErrorInternal, errno);
        return 0;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            heldElsewhere_ = true;
            RaiseRunningCopy(socketPath, windowTitle);
        } else {
            ShowErrorBox(kErrorInternal, err);
        }
        return 0;
    }
    lockFd_ = fd;
    ServeRaiseRequests(socketPath);
    return 1;
}

SingleInstanceGuard::~SingleInstanceGuard() {
    if (server_) server_->close();
    if (lockFd_ >= 0) ::close(lockFd_);  // closing the lock releases it
}

void SingleInstanceGuard::RaiseRunningCopy(const QString& socketName, const QString& windowTitle) {
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(kRaiseTimeoutMs)) return;
    socket.write(windowTitle.toUtf8() + '\n');
    socket.waitForBytesWritten(kRaiseTimeoutMs);
    socket.disconnectFromServer();
}

void SingleInstanceGuard::ServeRaiseRequests(const QString& socketName) {
    // We hold the lock, so a socket file left by a crashed copy is stale.
    QLocalServer::removeServer(socketName);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketName)) return;  // raising is a courtesy; the guard still holds
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_->nextPendingConnection()) {
            connect(client, &QLocalSocket::readyRead, client, [client] {
                if (!client->canReadLine()) return;
                const QString title = QString::fromUtf8(client->readLine()).trimmed();
                BringToFront(title);
                client->disconnectFromServer();
            });
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        }
    });
}
