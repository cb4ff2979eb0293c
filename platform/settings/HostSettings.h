#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kv::platform::settings {

// Profile names of the values below, in the model's section "kv-770LT".
inline constexpr std::string_view kLastErrorName = "LAST_ER";
inline constexpr std::string_view kSnapshotPasswordName = "SnapshotPassword";
inline constexpr std::string_view kDefaultSnapshotPassword = "TulipCat";

// What the emulation host keeps in the user profile. The front end's profile
// store implements it; headless tools and tests use MemoryHostSettings.
class HostSettings {
  public:
    virtual ~HostSettings() = default;

    // The pass phrase the RAM snapshot's cipher key is made from;
    // kDefaultSnapshotPassword unless the profile holds another. Secret: never
    // write it to a log.
    virtual std::string SnapshotPassword() const = 0;

    // Records a failure code as LAST_ER, replacing the one before. The program
    // never reads it back; a failed write goes unreported.
    virtual void WriteLastError(int32_t code) = 0;
};

}  // namespace kv::platform::settings
