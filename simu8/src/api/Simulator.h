// The library's one simulator: the machine, its thread and the host's
// callback. Every public function is safe from any thread, the callback
// included.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "simu8/Machine.h"
#include "simu8/include/SimU8.h"

namespace kv::simu8 {

class Simulator {
  public:
    // Created on first use, destroyed (thread joined) when the library unloads.
    static Simulator& instance();

    Simulator();
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    int32_t setMemoryModel(int32_t model);
    int32_t setCodeMemorySize(uint32_t first, uint32_t last);
    int32_t setDataMemorySize(uint32_t first, uint32_t last);
    int32_t setRomWindowSize(uint32_t first, uint32_t last);
    int32_t setDefaultCode(uint32_t fill);
    int32_t setInterruptTable(int32_t count, const void* records);
    int32_t setCallback(SimCallback callback, void* user);
    int32_t setWait(int32_t wait);
    int32_t start();
    int32_t stop();
    int32_t reset();
    int32_t readData(uint32_t address, uint32_t length, void* buffer);
    int32_t writeData(uint32_t address, uint32_t length, const void* buffer);
    int32_t writeDataBit(uint32_t address, uint32_t bit, uint32_t value);
    int32_t writeCode(uint32_t address, uint32_t length, const void* buffer);

  private:
    // Host calls announce themselves so the thread lets go of the lock
    // between slices instead of starving them.
    class HostLock {
      public:
        explicit HostLock(Simulator& sim);
        ~HostLock();
        HostLock(const HostLock&) = delete;
        HostLock& operator=(const HostLock&) = delete;

      private:
        Simulator& sim_;
        std::unique_lock<std::mutex> lock_;
    };

    // Changes one address range of the chip's configuration, as one step.
    int32_t configureRange(uint32_t ChipConfig::*first, uint32_t ChipConfig::*last,
                           uint32_t firstValue, uint32_t lastValue);
    void threadMain();
    void deliver(std::unique_lock<std::mutex>& lock, int32_t reason);
    void letHostIn(std::unique_lock<std::mutex>& lock);
    void pace(std::unique_lock<std::mutex>& lock, uint64_t executed);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<int> hostWaiting_{0};
    // A callback is on its way between the check of running_ and its call.
    std::atomic<bool> callbackStarting_{false};
    Machine machine_;
    SimCallback callback_ = nullptr;
    void* user_ = nullptr;
    int32_t wait_ = 0;
    bool running_ = false;
    bool quit_ = false;
    bool resetNotice_ = false;
    bool haltNotice_ = false;
    std::chrono::steady_clock::time_point paceStart_{};
    uint64_t paceCount_ = 0;
    std::thread thread_;
};

}  // namespace kv::simu8
