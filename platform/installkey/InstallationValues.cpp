/*
 * Finds a small settings file by its key parts and parses it into a hash of names and texts. Open
 * takes the first existing path from Locations and passes it to ReadFile, which checks who may
 * change the file and its folder before it reads. Value then answers from the hash alone.
 */
#include "platform/installkey/InstallationValues.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

namespace kv::platform::installkey {

namespace {

Q_LOGGING_CATEGORY(lcInstall, "kv.install")

// Owned by root or by us, and writable by nobody else.
bool OnlyOwnerMayWrite(const QString& path, bool wantDirectory) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    const bool kindOk = wantDirectory ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
    const bool ownerOk = st.st_uid == 0 || st.st_uid == ::geteuid();
    // Mode 0644 passes; 0664 fails on the group's write bit.
    const bool modeOk = (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    return kindOk && ownerOk && modeOk;
}

QString KeyFile(const QStringList& keyParts) {
    return keyParts.join(QLatin1Char('/')) + QStringLiteral(".ini");
}

}  // namespace

QStringList InstallationValues::Locations(const QStringList& keyParts) {
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString file = KeyFile(keyParts);
    // For a program in /opt/x/lib/y the second place is below /opt/x/etc, with the ".." parts
    // folded away.
    return {programDir.filePath(file),
            QDir::cleanPath(programDir.filePath(QStringLiteral("../../etc/") + file))};
}

std::optional<InstallationValues> InstallationValues::Open(const QStringList& keyParts) {
    for (const QString& path : Locations(keyParts)) {
        // The first file that exists decides: if ReadFile refuses it, the second location is not
        // tried.
        if (QFileInfo::exists(path)) return ReadFile(path);
    }
    return std::nullopt;
}

std::optional<InstallationValues> InstallationValues::ReadFile(const QString& path) {
    // Symbolic links are resolved first, so the checks look at the real file and the folder that
    // really holds it. The result is empty when the file is missing.
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty()) return std::nullopt;
    if (!OnlyOwnerMayWrite(real, false) ||
        !OnlyOwnerMayWrite(QFileInfo(real).absolutePath(), true)) {
        qCWarning(lcInstall) << "ignoring" << real
                             << "- it or its folder may be changed by other users";
        return std::nullopt;
    }
    QFile file(real);
    if (file.size() > kMaxFileSize || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    InstallationValues values;
    const QList<QByteArray> lines = file.read(kMaxFileSize).split('\n');
    for (const QByteArray& raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) ||
            line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('[')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips a line with no equals sign or with nothing before it.
        if (equals <= 0) continue;
        // Only the first equals sign splits, so "A = b=c" stores "b=c" under "A". A repeated name
        // keeps its last text.
        values.values_.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return values;
}

std::optional<QString> InstallationValues::Value(const QString& name) const {
    const auto it = values_.constFind(name);
    if (it == values_.constEnd() || it->isEmpty()) return std::nullopt;
    return *it;
}

}  // namespace kv::platform::installkey
