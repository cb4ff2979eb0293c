#pragma once

#include <QMap>
#include <QSettings>
#include <QVariant>
#include <memory>

#include "ui/settings/ProfileStore.h"

namespace kv::ui::settings {

// ProfileStore over an INI file. Writes change the values in memory; the
// file is written once per save (Commit), and only when a value changed: a
// large file is not rewritten for every value.
class FileProfileStore final : public ProfileStore {
  public:
    FileProfileStore(const QString& filePath, const QString& section);

    // <config>/TOVAK/VXSIM/CALCREST/<applicationName>.conf
    static QString DefaultPath(const QString& applicationName);

    // "<file>: <reason>" when the last write of the file failed (the file
    // keeps what it held before: it is replaced whole or not at all); empty
    // once a write succeeded. Each new failure also gets a line on standard
    // error.
    const QString& SaveFailure() const { return saveFailure_; }

    int GetProfileInt(const QString& name, int defaultValue) const override;
    void WriteProfileInt(const QString& name, int value) override;
    QString GetProfileString(const QString& name, const QString& defaultValue) const override;
    void WriteProfileString(const QString& name, const QString& value) override;

  protected:
    void Sync() override;

  private:
    // Sets `name` unless it already holds `value` (`asStored` as the file has it).
    void Change(const QString& name, const QVariant& value, const QString& asStored);
    QString Key(const QString& name) const { return section_ + QLatin1Char('/') + name; }

    // The values changed since the last write that succeeded.
    std::unique_ptr<QSettings> settings_;
    QMap<QString, QVariant> unwritten_;
    QString section_;
    bool changed_ = false;
    QString saveFailure_;
};

}  // namespace kv::ui::settings
