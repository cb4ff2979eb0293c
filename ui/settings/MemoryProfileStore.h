#pragma once

#include <QHash>

#include "ui/settings/ProfileStore.h"

namespace kv::ui::settings {

// A profile held in memory: the store before the program installs its file,
// and the profile of tests.
class MemoryProfileStore : public ProfileStore {
  public:
    int GetProfileInt(const QString& name, int defaultValue) const override;
    void WriteProfileInt(const QString& name, int value) override;
    QString GetProfileString(const QString& name, const QString& defaultValue) const override;
    void WriteProfileString(const QString& name, const QString& value) override;

  private:
    QHash<QString, int> ints_;
    QHash<QString, QString> texts_;
};

}  // namespace kv::ui::settings
