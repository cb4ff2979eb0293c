#pragma once

#include <cstdint>
#include <span>

namespace kv::emu::snapshot {

// The cipher of one snapshot operation: one keystream from its start.
class SnapshotCipher {
  public:
    virtual ~SnapshotCipher() = default;
    // Encrypts or decrypts data in place; false when the cipher fails.
    virtual bool Transform(std::span<uint8_t> data) = 0;
};

}  // namespace kv::emu::snapshot
