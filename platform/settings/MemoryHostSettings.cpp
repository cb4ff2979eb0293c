/*
 * Answers with the default pass phrase until one is set, and keeps just the latest error code.
 */
#include "platform/settings/MemoryHostSettings.h"

namespace kv::platform::settings {

std::string MemoryHostSettings::SnapshotPassword() const {
    return password_.value_or(std::string(kDefaultSnapshotPassword));
}

void MemoryHostSettings::WriteLastError(int32_t code) { lastError_ = code; }

}  // namespace kv::platform::settings
