/*
 * Keeps the profile in a QSettings object and has it written to its INI file in Sync. Both write
 * methods go through Change, which skips values already stored and records the others in
 * unwritten_ and changed_. A successful Sync clears both; after a failure they stay, so the next
 * one can set the same values again.
 */
#include "ui/settings/FileProfileStore.h"

#include <QSaveFile>
#include <QStandardPaths>
#include <cstdio>

namespace kv::ui::settings {

namespace {

// QSettings says only that the file could not be written; a file of our own
// opened in its place says why, where opening is what fails.
QString WhyNotWritten(const QString& path) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so this probe
    // leaves the settings file as it was.
    QSaveFile probe(path);
    if (!probe.open(QIODevice::WriteOnly)) return probe.errorString();
    probe.cancelWriting();
    return QStringLiteral("it could not be written in full (is the disk full?)");
}

}  // namespace

FileProfileStore::FileProfileStore(const QString& filePath, const QString& section)
    : settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat)), section_(section) {}

QString FileProfileStore::DefaultPath(const QString& applicationName) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/TOVAK/VXSIM/CALCREST/") + applicationName + QStringLiteral(".conf");
}

int FileProfileStore::GetProfileInt(const QString& name, int defaultValue) const {
    bool ok = false;
    // ok is false both for an absent name and for text that is no number, so either gives the
    // default.
    const int value = settings_->value(Key(name)).toInt(&ok);
    return ok ? value : defaultValue;
}

void FileProfileStore::WriteProfileInt(const QString& name, int value) {
    Change(name, value, QString::number(value));
}

QString FileProfileStore::GetProfileString(const QString& name, const QString& defaultValue) const {
    const QVariant value = settings_->value(Key(name));
    return value.isValid() ? value.toString() : defaultValue;
}

void FileProfileStore::WriteProfileString(const QString& name, const QString& value) {
    Change(name, value, value);
}

void FileProfileStore::Change(const QString& name, const QVariant& value, const QString& asStored) {
    const QString key = Key(name);
    const QVariant stored = settings_->value(key);
    // An INI file gives its values back as text, so the comparison is made on text: a stored "5"
    // equals the number 5. The isValid test lets an empty text be written under a name that does
    // not exist yet.
    if (stored.isValid() && stored.toString() == asStored) return;
    settings_->setValue(key, value);
    unwritten_.insert(key, value);
    changed_ = true;
}

void FileProfileStore::Sync() {
    if (!changed_) return;
    const QString path = settings_->fileName();
    // A kept failure text means the last write failed. The pending changes are set again from
    // unwritten_, so none is lost with the old object.
    if (!saveFailure_.isEmpty()) {
        settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
        for (auto it = unwritten_.cbegin(); it != unwritten_.cend(); ++it)
            settings_->setValue(it.key(), it.value());
    }
    settings_->sync();
    if (settings_->status() == QSettings::NoError) {
        changed_ = false;
        unwritten_.clear();
        saveFailure_.clear();
        return;
    }
    // The values stay changed: the next save tries again, with a QSettings
    // made afresh (it keeps the first error it met for good).
    const QString failure = path + QStringLiteral(": ") + WhyNotWritten(path);
    // The same failure is printed once in a row; a success empties saveFailure_, so a later one is
    // printed again.
    if (failure == saveFailure_) return;
    saveFailure_ = failure;
    std::fprintf(
        stderr, "kv-770LT: the settings could not be saved to %s; the settings saved before stay\n",
        qPrintable(saveFailure_));
}

}  // namespace kv::ui::settings
