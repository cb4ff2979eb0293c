/*
 * Holds one flock per data folder and talks to other copies over a local socket beside each lock.
 * Acquire takes the locks in turn and gives all of them back if one cannot be had; the sockets are
 * opened after the last lock, at once or by ServeRaiseRequests. A copy that finds a lock busy
 * sends its window title as one line and reads one line back, then gives up or waits for the lock.
 * Answering needs the running copy's event loop.
 */
#include "app/SingleInstanceGuard.h"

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

#include "app/ErrorBox.h"
#include "app/PrivateFolder.h"

namespace kv::app {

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
            // A minimized window has to be restored first; raising alone would not show it.
            if (w->isMinimized()) w->showNormal();
            w->raise();
            w->activateWindow();
            return true;
        }
    }
    return false;
}

// Access denied in the error box's sense: the system refused this user.
bool IsAccessDenied(int error) { return error == EACCES || error == EPERM; }

}  // namespace

QString GuardFileName(const QString& name) {
    QString out;
    // Spaces, slashes and other signs become underscores, so the result is a single path
    // component: "a/b 1" gives "a_b_1". Names that differ just in such signs share one lock.
    for (QChar c : name) out += (c.isLetterOrNumber() || c == u'-' || c == u'.') ? c : u'_';
    return out;
}

int SingleInstanceGuard::Acquire(const QString& name, const QString& windowTitle,
                                 const QStringList& folders, Serving serving) {
    QStringList sockets;
    for (const QString& folder : folders) {
        // A flock belongs to the open file, not to the process. Taking the same folder twice would
        // meet our own lock and look like another copy.
        if (sockets.contains(folder)) continue;  // one lock a folder
        switch (TakeLock(folder, name, windowTitle)) {
            case Lock::Taken:
                sockets << folder;
                break;
            case Lock::HeldElsewhere:
                heldElsewhere_ = true;
                // Gives back the locks of the folders before this one, so that a refused start
                // holds nothing.
                Release();
                return 0;
            case Lock::Failed:
                Release();
                return 0;
        }
    }
    for (const QString& folder : sockets)
        socketsToServe_ << folder + QStringLiteral("/") + GuardFileName(name) +
                               QStringLiteral(".sock");
    if (serving == Serving::AtOnce) ServeRaiseRequests();
    return 1;
}

SingleInstanceGuard::Lock SingleInstanceGuard::TakeLock(const QString& where, const QString& name,
                                                        const QString& windowTitle) {
    FolderProblem problem;
    const auto folder = PrivateFolder(where, problem);
    if (!folder) {
        ShowErrorBox(IsAccessDenied(problem.systemError) ? kErrorAccessDenied : kErrorInternal,
                     problem.systemError, problem.text);
        return Lock::Failed;
    }
    const QString base = *folder + QStringLiteral("/") + GuardFileName(name);
    const QString lockPath = base + QStringLiteral(".lock");
    // O_CLOEXEC keeps the descriptor out of programs started from here; an inherited one would
    // hold the lock after this process has ended.
    const int fd = ::open(QFile::encodeName(lockPath).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        const int err = errno;
        ShowErrorBox(IsAccessDenied(err) ? kErrorAccessDenied : kErrorInternal, err,
                     QStringLiteral("The emulator cannot open its lock file %1: %2.")
                         .arg(lockPath, QString::fromLocal8Bit(std::strerror(err))));
        return Lock::Failed;
    }
    // A lock file of another user in our folder was put there to stop us.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        ::close(fd);
        ShowErrorBox(kErrorAccessDenied, EACCES,
                     QStringLiteral("The emulator's lock file %1 belongs to another user or is "
                                    "not a file. Remove it.")
                         .arg(lockPath));
        return Lock::Failed;
    }
    // LOCK_NB makes a busy lock return at once with EWOULDBLOCK; other errors are real failures
    // and get an error box.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err != EWOULDBLOCK) {
            ::close(fd);
            ShowErrorBox(kErrorInternal, err,
                         QStringLiteral("The emulator cannot lock %1: %2.")
                             .arg(lockPath, QString::fromLocal8Bit(std::strerror(err))));
            return Lock::Failed;
        }
        // If the running copy raised its window, there is no waiting. Otherwise WaitForLock
        // retries on this same descriptor, and on success the code goes on below with the lock
        // held.
        if (RaiseRunningCopy(base + QStringLiteral(".sock"), windowTitle) || !WaitForLock(fd)) {
            ::close(fd);
            return Lock::HeldElsewhere;
        }
    }
    // The descriptor must stay open from here on, because the lock lives as long as it does.
    // Release closes it.
    lockFds_.push_back(fd);
    return Lock::Taken;
}

// The copy that holds the lock shows no window: it is going (or not yet
// there). Wait a little for it to let go.
bool SingleInstanceGuard::WaitForLock(int fd) {
    QElapsedTimer waited;
    waited.start();
    // Sleeps before each try, as the caller has just failed to get the lock. With 4000 ms and 25
    // ms steps that is at most about 160 tries, and the calling thread is blocked meanwhile.
    while (waited.elapsed() < kLockWaitMs) {
        QThread::msleep(kLockPollMs);
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    }
    return false;
}

void SingleInstanceGuard::ServeRaiseRequests() {
    for (const QString& socketName : socketsToServe_) ServeRaiseRequestsAt(socketName);
    // Emptied so that a second call does not open the same sockets again.
    socketsToServe_.clear();
}

void SingleInstanceGuard::Release() {
    socketsToServe_.clear();
    // Servers go before locks. Closing a server removes its socket file, and once the lock is free
    // a new copy may already have put its own there.
    for (QLocalServer* server : servers_) {
        server->close();
        delete server;
    }
    servers_.clear();
    for (const int fd : lockFds_) ::close(fd);  // closing a lock releases it
    lockFds_.clear();
}

SingleInstanceGuard::~SingleInstanceGuard() { Release(); }

// Sends the title ended by a newline and expects "raised" or "none" back. No server, a lost
// connection or no answer count as not raised, which sends the caller on to wait for the lock.
bool SingleInstanceGuard::RaiseRunningCopy(const QString& socketName, const QString& windowTitle) {
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
    socket.write(windowTitle.toUtf8() + '\n');
    socket.waitForBytesWritten(kConnectTimeoutMs);
    QElapsedTimer waited;
    waited.start();
    // The answer may come in pieces, so one wake-up need not bring a whole line.
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState &&
           waited.elapsed() < kAnswerTimeoutMs) {
        socket.waitForReadyRead(static_cast<int>(kAnswerTimeoutMs - waited.elapsed()));
    }
    // Looks in the buffer again, since the other side closes right after answering and the loop
    // may have ended on that.
    const bool raised = socket.canReadLine() && socket.readLine() == kRaised;
    socket.disconnectFromServer();
    return raised;
}

void SingleInstanceGuard::ServeRaiseRequestsAt(const QString& socketName) {
    // We hold the lock, so a socket file left by a crashed copy is stale.
    QLocalServer::removeServer(socketName);
    auto* server = new QLocalServer(this);
    // Kept before listening is tried, so Release also deletes a server that failed to listen.
    servers_.push_back(server);
    // Has to be set before listen, which creates the socket with this user's access.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketName)) return;  // raising is a courtesy; the guard still holds
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        while (QLocalSocket* client = server->nextPendingConnection()) {
            connect(client, &QLocalSocket::readyRead, client, [this, client] {
                // Part of a title may arrive first; the next readyRead comes back here with the
                // rest.
                if (!client->canReadLine()) return;
                const QString title = QString::fromUtf8(client->readLine()).trimmed();
                // raising_ is tested first, so after StopRaising no window is touched and the
                // answer is "none".
                client->write(raising_ && BringToFront(title) ? kRaised : kNoWindow);
                client->flush();
                client->disconnectFromServer();
            });
            // The server owns its clients until it is deleted; this frees each one as soon as it
            // disconnects, even if it never sent a line.
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        }
    });
}

}  // namespace kv::app
