/*
 * Prepares the lock folder in steps: make it, open it, then check owner and mode through the open
 * descriptor. Each failing step fills the problem with a user text and an error number and returns
 * nothing.
 */
#include "app/PrivateFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace kv::app {

namespace {

QString SystemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// mkdir -p with mode 0700 for every folder it makes.
int MakeFolders(const QByteArray& path) {
    // Starts at index 1 to pass over the root slash. For /a/b/c the loop makes /a and /a/b, and
    // the call after it makes /a/b/c.
    for (qsizetype slash = path.indexOf('/', 1); slash != -1;
         slash = path.indexOf('/', slash + 1)) {
        const QByteArray parent = path.left(slash);
        if (::mkdir(parent.constData(), 0700) != 0 && errno != EEXIST) return errno;
    }
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return errno;
    return 0;
}

}  // namespace

std::optional<QString> PrivateFolder(const QString& path, FolderProblem& problem) {
    const QByteArray native = QFile::encodeName(path);
    const QString cannot =
        QStringLiteral("The emulator cannot keep its single-instance lock in %1: ").arg(path);
    if (path.isEmpty() || path[0] != u'/') {
        problem = {cannot + QStringLiteral("the folder is not known."), ENOENT};
        return std::nullopt;
    }
    if (const int made = MakeFolders(native); made != 0) {
        problem = {cannot + SystemText(made) + QStringLiteral("."), made};
        return std::nullopt;
    }
    // O_NOFOLLOW refuses a link as the last part of the path. Checking the descriptor rather than
    // the path keeps the checks and fchmod on one and the same folder.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, since building the message may change errno.
        const int err = errno;
        problem = {
            cannot + (err == ELOOP || err == ENOTDIR
                          ? QStringLiteral("it is not a folder (a link or a file stands there).")
                          : SystemText(err) + QStringLiteral(".")),
            err};
        return std::nullopt;
    }
    struct stat info {};
    const bool ours = ::fstat(fd, &info) == 0 && info.st_uid == geteuid();
    // Mode 0750 masked with 077 leaves 050, so the folder is set to 0700; mode 0700 leaves 0 and
    // needs no change.
    const bool closed = ours && ((info.st_mode & 077) == 0 || ::fchmod(fd, 0700) == 0);
    ::close(fd);
    if (!ours) {
        problem = {cannot + QStringLiteral("the folder belongs to another user. Remove it."),
                   EACCES};
        return std::nullopt;
    }
    if (!closed) {
        problem = {
            cannot + QStringLiteral("other users can reach it and it cannot be closed to them."),
            EACCES};
        return std::nullopt;
    }
    return path;
}

}  // namespace kv::app
