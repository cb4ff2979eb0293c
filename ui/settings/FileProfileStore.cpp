#include "FileProfileStore.h"

#include <QStandardPaths>

FileProfileStore::FileProfileStore(const QString& filePath, const QString& section)
    : settings_(filePath, QSettings::IniFormat), section_(section) {}

QString FileProfileStore::DefaultPath(const QString& applicationName) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/TOVAK/VXSIM/CALCREST/") + applicationName + QStringLiteral(".conf");
}

int FileProfileStore::GetProfileInt(const QString& name, int defaultValue) const {
    bool ok = false;
    const int value = settings_.value(Key(name)).toInt(&ok);
    return ok ? value : defaultValue;
}

void FileProfileStore::WriteProfileInt(const QString& name, int value) {
    Change(name, value, QString::number(value));
}

QString FileProfileStore::GetProfileString(const QString& name, const QString& defaultValue) const {
    const QVariant value = settings_.value(Key(name));
    return value.isValid() ? value.toString() : defaultValue;
}

void FileProfileStore::WriteProfileString(const QString& name, const QString& value) {
    Change(name, value, value);
}

void FileProfileStore::Change(const QString& name, const QVariant& value, const QString& asStored) {
    const QString key = Key(name);
    const QVariant stored = settings_.value(key);
    if (stored.isValid() && stored.toString() == asStored) return;
    settings_.setValue(key, value);
    changed_ = true;
}

void FileProfileStore::Sync() {
    if (!changed_) return;
    settings_.sync();
    changed_ = false;
}
