#include "SingleInstanceGuard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QWidget>
#include <cerrno>
#include <cstring>

#include "ErrorBox.h"
#include "PrivateRuntimeFolder.h"

namespace {

constexpr int kConnectTimeoutMs = 1000;
// The running copy answers at once unless its window is busy shutting down.
constexpr int kAnswerTimeoutMs = 1000;
constexpr int kLockPollMs = 25;
const QByteArray kRaised = "raised\n";
const QByteArray kNoWindow = "none\n";

// Shows the window titled `title` of this process in front of the others;
// false when this process shows no such window.
bool BringToFront(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isWindow() && w->isVisible() && w->windowTitle() == title) {
            if (w->isMinimized()) w->showNormal();
            w->raise();
            w->activateWindow();
            return true;
        }
    }
    return false;
}

}  // namespace

QString GuardFileName(const QString& name) {
    QString out;
    for (QChar c : name) out += (c.isLetterOrNumber() || c == u'-' || c == u'.') ? c : u'_';
    return out;
}

int SingleInstanceGuard::Acquire(const QString& name, const QString& windowTitle) {
    QString reason;
    const auto folder = PrivateRuntimeFolder(reason);
    if (!folder) {
        ShowErrorBox(kErrorAccessDenied, EACCES, reason);
        return 0;
    }
    const QString base = *folder + QStringLiteral("/") + GuardFileName(name);
    const QString socketPath = base + QStringLiteral(".sock");
    const QString lockPath = base + QStringLiteral(".lock");
    const int fd = ::open(QFile::encodeName(lockPath).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        const int err = errno;
        ShowErrorBox(err == EACCES ? kErrorAccessDenied : kErrorInternal, err,
                     QStringLiteral("The emulator cannot open its lock file %1: %2.")
                         .arg(lockPath, QString::fromLocal8Bit(std::strerror(err))));
        return 0;
    }
    // A lock file of another user in our folder was put there to stop us.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        ::close(fd);
        ShowErrorBox(kErrorAccessDenied, EACCES,
                     QStringLiteral("The emulator's lock file %1 belongs to another user or is "
                                    "not a file. Remove it.")
                         .arg(lockPath));
        return 0;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err != EWOULDBLOCK) {
            ::close(fd);
            ShowErrorBox(kErrorInternal, err,
                         QStringLiteral("The emulator cannot lock %1: %2.")
                             .arg(lockPath, QString::fromLocal8Bit(std::strerror(err))));
            return 0;
        }
        if (RaiseRunningCopy(socketPath, windowTitle) || !WaitForLock(fd)) {
            ::close(fd);
            heldElsewhere_ = true;
            return 0;
        }
    }
    lockFd_ = fd;
    ServeRaiseRequests(socketPath);
    return 1;
}

// The copy that holds the lock shows no window: it is going (or not yet
// there). Wait a little for it to let go.
bool SingleInstanceGuard::WaitForLock(int fd) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kLockWaitMs) {
        QThread::msleep(kLockPollMs);
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    }
    return false;
}

void SingleInstanceGuard::Release() {
    if (server_ != nullptr) {
        server_->close();
        delete server_;
        server_ = nullptr;
    }
    if (lockFd_ >= 0) ::close(lockFd_);  // closing the lock releases it
    lockFd_ = -1;
}

SingleInstanceGuard::~SingleInstanceGuard() { Release(); }

bool SingleInstanceGuard::RaiseRunningCopy(const QString& socketName, const QString& windowTitle) {
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
    socket.write(windowTitle.toUtf8() + '\n');
    socket.waitForBytesWritten(kConnectTimeoutMs);
    QElapsedTimer waited;
    waited.start();
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState &&
           waited.elapsed() < kAnswerTimeoutMs) {
        socket.waitForReadyRead(static_cast<int>(kAnswerTimeoutMs - waited.elapsed()));
    }
    const bool raised = socket.canReadLine() && socket.readLine() == kRaised;
    socket.disconnectFromServer();
    return raised;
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
                client->write(BringToFront(title) ? kRaised : kNoWindow);
                client->flush();
                client->disconnectFromServer();
            });
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        }
    });
}
