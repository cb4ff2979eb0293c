/*
 * Picks the runtime folder, makes it if needed, and returns its path once the opened folder proves
 * to be this user's and closed to others. A failing step puts a full sentence for the user in
 * error and returns nothing.
 */
#include "PrivateRuntimeFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

QString SystemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString ChosenFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An unset, empty or relative value falls through to the temporary folder. With /tmp and user
    // id 1000 that gives /tmp/kv770lt-emulator-1000.
    if (runtime != nullptr && runtime[0] == '/') return QFile::decodeName(runtime);
    // The shared temporary folder is open to every user: only a folder of our
    // own inside it will do.
    return QDir::tempPath() + QStringLiteral("/kv770lt-emulator-") + QString::number(geteuid());
}

}  // namespace

std::optional<QString> PrivateRuntimeFolder(QString& error) {
    const QString path = ChosenFolder();
    const QByteArray native = QFile::encodeName(path);
    const QString cannot =
        QStringLiteral("The emulator cannot keep its single-instance lock in %1: ").arg(path);
    // Makes the last folder of the path and no parents, so a missing parent ends here with an
    // error. EEXIST passes whatever stands there; the open below sorts out links and files.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        error = cannot + SystemText(errno) + QStringLiteral(".");
        return std::nullopt;
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error =
            cannot + (errno == ELOOP || errno == ENOTDIR
                          ? QStringLiteral("it is not a folder (a link or a file stands there).")
                          : SystemText(errno) + QStringLiteral("."));
        return std::nullopt;
    }
    struct stat info {};
    const bool ours = ::fstat(fd, &info) == 0 && info.st_uid == geteuid();
    // The mode is changed through the descriptor and just for a folder of ours: 0755 masked with
    // 077 leaves 055, which leads to fchmod.
    const bool closed = ours && ((info.st_mode & 077) == 0 || ::fchmod(fd, 0700) == 0);
    ::close(fd);
    if (!ours) {
        error = cannot + QStringLiteral(
                             "the folder belongs to another user. Remove it, or set "
                             "XDG_RUNTIME_DIR to a folder of your own.");
        return std::nullopt;
    }
    if (!closed) {
        error =
            cannot + QStringLiteral("other users can reach it and it cannot be closed to them.");
        return std::nullopt;
    }
    return path;
}
