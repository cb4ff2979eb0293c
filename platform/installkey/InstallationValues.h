// The stand-in for a read-only installation key of the local machine: a small
// file of NAME=value lines that installation writes and the program only
// reads. The key's path names the file: its parts are folders, the last part
// is the file (with ".ini"), below the installation's configuration folder.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace kv::platform::installkey {

class InstallationValues {
  public:
    /// The places where the key's file is looked for, in order: below the
    /// running program's own folder (a build tree), then below the
    /// configuration folder of the installation the program runs from
    /// (prefix/etc for a program in prefix/lib/<name>/).
    static QStringList Locations(const QStringList& keyParts);

    /// The key's values from the first location that holds its file; nothing
    /// when no location does or the file found may not be trusted.
    static std::optional<InstallationValues> Open(const QStringList& keyParts);

    /// Reads one file. Nothing when it is missing, larger than kMaxFileSize,
    /// not a regular file, or when it or its folder belongs to a user other
    /// than root and the current one or may be written by group or others:
    /// only those who installed the program may set its values.
    static std::optional<InstallationValues> ReadFile(const QString& path);

    /// A value's text; nothing when the name is missing or its text empty.
    std::optional<QString> Value(const QString& name) const;

    static constexpr qint64 kMaxFileSize = 64 * 1024;

  private:
    QHash<QString, QString> values_;
};

}  // namespace kv::platform::installkey
