#pragma once

#include <QSettings>

#include "ProfileStore.h"

// ProfileStore over an INI file; every write reaches the file at once.
class FileProfileStore final : public ProfileStore {
  public:
    FileProfileStore(const QString& filePath, const QString& section);

    // <config>/TOVAK/VXSIM/CALCREST/<applicationName>.conf
    static QString DefaultPath(const QString& applicationName);

    int GetProfileInt(const QString& name, int defaultValue) const override;
    void WriteProfileInt(const QString& name, int value) override;
    QString GetProfileString(const QString& name, const QString& defaultValue) const override;
    void WriteProfileString(const QString& name, const QString& value) override;

  private:
    QString Key(const QString& name) const { return section_ + QLatin1Char('/') + name; }

    mutable QSettings settings_;
    QString section_;
};
