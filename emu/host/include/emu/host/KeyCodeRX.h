// The key queue between the user-interface thread, which pushes the keys the
// user presses, and the simulator thread, whose services take them.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "emu/host/Waker.h"

namespace kv::emu::host {

class KeyCodeRX {
  public:
    static constexpr std::int32_t QueueCapacity = 32;

    KeyCodeRX() = default;
    KeyCodeRX(const KeyCodeRX&) = delete;
    KeyCodeRX& operator=(const KeyCodeRX&) = delete;

    /// Appends a key as given and wakes a key wait in progress; false (and
    /// nothing changes) when 32 keys wait.
    bool PushKey(std::int32_t id0, std::int32_t id1);

    /// Takes the oldest key; false with both outputs 0 when none waits.
    bool PopKey(std::int32_t& id0, std::int32_t& id1);

    /// Drops every queued key.
    void EmptyQueue();

    /// Number of queued keys, 0 to 32; may be stale by the time it is used.
    std::int32_t QueueCount() const { return queueCount_.load(); }

    /// True from a busy poll to the next simulator callback: every drawing of
    /// the display then shows the indicators but blank dot rows.
    std::atomic<bool> BusyFlag{false};

  protected:
    /// Notified whenever a key is queued; the host's waits listen to it.
    Waker waker_;

  private:
    std::array<std::int32_t, QueueCapacity> id0Queue_{};
    std::array<std::int32_t, QueueCapacity> id1Queue_{};
    // Changed only under queueLock_; read without it for an early return.
    std::atomic<std::int32_t> queueCount_{0};
    std::mutex queueLock_;
};

}  // namespace kv::emu::host
