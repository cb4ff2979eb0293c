// Lets a pause of the simulator thread end the moment something it waits for
// happens: a key is queued, the calculator is reset or the simulator stops.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace kv::emu::host {

class Waker {
  public:
    /// Wakes every pause waiting here. Call it after each change of what the
    /// pauses' conditions read; a change made just before is never missed.
    void Notify() {
        { std::lock_guard lock(mutex_); }
        changed_.notify_all();
    }

    /// Waits until `done` holds or `milliseconds` have passed; returns `done`.
    bool WaitFor(std::uint32_t milliseconds, const std::function<bool()>& done) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), done);
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
};

}  // namespace kv::emu::host
