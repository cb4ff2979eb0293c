/*
 * Keeps both settings as optionals, so that "not set" stays distinct from every value.
 */
#pragma once

#include <optional>

#include "platform/settings/HostSettings.h"

namespace kv::platform::settings {

// HostSettings held in memory for one run.
class MemoryHostSettings final : public HostSettings {
  public:
    std::string SnapshotPassword() const override;
    void WriteLastError(int32_t code) override;

    void SetSnapshotPassword(std::string password) { password_ = std::move(password); }
    // Empty until the first WriteLastError, so a test can tell a recorded 0 from no record.
    std::optional<int32_t> LastError() const { return lastError_; }

  private:
    std::optional<std::string> password_;
    std::optional<int32_t> lastError_;
};

}  // namespace kv::platform::settings
