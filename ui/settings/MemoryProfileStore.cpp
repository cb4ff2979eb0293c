/*
 * Holds the profile in two separate tables, so a name written as an integer is not found when read
 * as a text; a missing name gives the caller's default.
 */
#include "ui/settings/MemoryProfileStore.h"

namespace kv::ui::settings {

int MemoryProfileStore::GetProfileInt(const QString& name, int defaultValue) const {
    return ints_.value(name, defaultValue);
}

void MemoryProfileStore::WriteProfileInt(const QString& name, int value) { ints_[name] = value; }

QString MemoryProfileStore::GetProfileString(const QString& name,
                                             const QString& defaultValue) const {
    return texts_.value(name, defaultValue);
}

void MemoryProfileStore::WriteProfileString(const QString& name, const QString& value) {
    texts_[name] = value;
}

}  // namespace kv::ui::settings
