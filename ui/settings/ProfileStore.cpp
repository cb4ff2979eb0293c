#include "ProfileStore.h"

#include <QHash>

namespace {

// Until the application installs its file store, values live in memory, so
// nothing written before start-up is lost or reaches a stray file.
class MemoryProfileStore final : public ProfileStore {
public:
    int GetProfileInt(const QString& name, int defaultValue) const override {
        auto it = ints_.find(name);
        return it == ints_.end() ? defaultValue : *it;
    }
    void WriteProfileInt(const QString& name, int value) override { ints_[name] = value; }
    QString GetProfileString(const QString& name, const QString& defaultValue) const override {
        auto it = texts_.find(name);
        return it == texts_.end() ? defaultValue : *it;
    }
    void WriteProfileString(const QString& name, const QString& value) override {
        texts_[name] = value;
    }

private:
    QHash<QString, int> ints_;
    QHash<QString, QString> texts_;
};

ProfileStore* g_current = nullptr;

}  // namespace

ProfileStore& ProfileStore::Current() {
    static MemoryProfileStore fallback;
    return g_current ? *g_current : fallback;
}

void ProfileStore::SetCurrent(ProfileStore* store) { g_current = store; }
