/*
 * Serves the host's settings from a profile store, looking the snapshot password up at each call
 * and falling back to the default constant.
 */
#include "ui/settings/ProfileHostSettings.h"

#include "ui/settings/ProfileSettings.h"
#include "ui/settings/ProfileStore.h"

namespace kv::ui::settings {

namespace {
QString Name(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}
}  // namespace

std::string ProfileHostSettings::SnapshotPassword() const {
    return store_
        .GetProfileString(Name(platform::settings::kSnapshotPasswordName),
                          Name(platform::settings::kDefaultSnapshotPassword))
        .toStdString();
}

void ProfileHostSettings::WriteLastError(int32_t code) {
    // Nothing needs loading, since WriteLastError uses none of the record's fields.
    ProfileSettings(store_, false).WriteLastError(code);
}

}  // namespace kv::ui::settings
