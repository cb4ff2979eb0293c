#pragma once

#include "platform/settings/HostSettings.h"

namespace kv::ui::settings {

class ProfileStore;

// The host's settings (snapshot password, LAST_ER) in the user profile.
class ProfileHostSettings final : public platform::settings::HostSettings {
  public:
    explicit ProfileHostSettings(ProfileStore& store) : store_(store) {}
    std::string SnapshotPassword() const override;
    void WriteLastError(int32_t code) override;

  private:
    ProfileStore& store_;
};

}  // namespace kv::ui::settings
