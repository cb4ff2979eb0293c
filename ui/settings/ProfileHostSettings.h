#pragma once

#include "HostSettings.h"

// The host's settings (snapshot password, LAST_ER) in the user profile.
class ProfileHostSettings final : public kv::settings::HostSettings {
  public:
    std::string SnapshotPassword() const override;
    void WriteLastError(int32_t code) override;
};
