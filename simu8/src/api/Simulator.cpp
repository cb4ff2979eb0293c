/*
 * Runs the machine in slices on one background thread and lets host calls configure, read and
 * write it in between, all under mutex_. A host call takes a HostLock, which counts itself in
 * hostWaiting_ so that the thread gives way after its slice, and which on release wakes the thread
 * to look at the state again. Resets, halts and service requests reach the callback through
 * deliver, with the lock released. The first start creates the thread, stop leaves it idle, and
 * the destructor ends it.
 */
#include "simu8/src/api/Simulator.h"

#include <algorithm>
#include <cstring>

namespace kv::simu8 {

namespace {
// Instructions per slice between looks at the host: about 0.1 ms.
constexpr uint64_t kSlice = 20000;
}  // namespace

Simulator& Simulator::instance() {
    static Simulator sim;
    return sim;
}

Simulator::Simulator() { machine_.reset(); }

Simulator::~Simulator() {
    {
        // Set under the lock, so the thread cannot test quit_ and then miss the wake-up on its way
        // into a wait.
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (!thread_.joinable()) return;
    // Torn down from inside the callback (exit() called there): the thread
    // cannot join itself, and it returns into a loop that sees quit_.
    if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach();
    else
        thread_.join();
}

Simulator::HostLock::HostLock(Simulator& sim) : sim_(sim) {
    // Counted before blocking on the mutex, since this count is how letHostIn learns that someone
    // wants the lock.
    sim_.hostWaiting_.fetch_add(1);
    lock_ = std::unique_lock(sim_.mutex_);
}

Simulator::HostLock::~HostLock() {
    lock_.unlock();
    sim_.hostWaiting_.fetch_sub(1);
    // Whatever the host changed (a request bit, a reset) may end a wait.
    sim_.wake_.notify_all();
}

int32_t Simulator::setMemoryModel(int32_t model) {
    if (model != 0 && model != 1) return -1;
    HostLock lock(*this);
    machine_.core.options.largeModel = model == 1;
    // Instruction fetch takes its code segment from csr, so going to model 0 brings execution back
    // to segment 0.
    if (model == 0) machine_.core.s.csr = 0;
    return 0;
}

int32_t Simulator::configureRange(uint32_t ChipConfig::*first, uint32_t ChipConfig::*last,
                                  uint32_t firstValue, uint32_t lastValue) {
    HostLock lock(*this);
    // Both ends are replaced in a copy, so configure checks the new pair together; a refused one,
    // such as 0x8000 to 0x7FFF, leaves the old map standing.
    ChipConfig c = machine_.chip.config();
    c.*first = firstValue;
    c.*last = lastValue;
    return machine_.chip.configure(c) ? 0 : -1;
}

int32_t Simulator::setCodeMemorySize(uint32_t first, uint32_t last) {
    return configureRange(&ChipConfig::codeFirst, &ChipConfig::codeLast, first, last);
}

int32_t Simulator::setDataMemorySize(uint32_t first, uint32_t last) {
    return configureRange(&ChipConfig::dataFirst, &ChipConfig::dataLast, first, last);
}

int32_t Simulator::setRomWindowSize(uint32_t first, uint32_t last) {
    return configureRange(&ChipConfig::romFirst, &ChipConfig::romLast, first, last);
}

int32_t Simulator::setDefaultCode(uint32_t fill) {
    if (fill > 0xFFFF) return -1;
    HostLock lock(*this);
    machine_.chip.setDefaultCode(static_cast<uint16_t>(fill));
    return 0;
}

int32_t Simulator::setInterruptTable(int32_t count, const void* records) {
    // Parsed before anything is touched: one bad record leaves the table in use as it was.
    auto sources = parseInterruptRecords(count, records);
    if (!sources) return -1;
    HostLock lock(*this);
    machine_.chip.setInterruptSources(std::move(*sources));
    return 0;
}

int32_t Simulator::setCallback(SimCallback callback, void* user) {
    HostLock lock(*this);
    callback_ = callback;
    user_ = user;
    return 0;
}

int32_t Simulator::setWait(int32_t wait) {
    HostLock lock(*this);
    wait_ = std::max(wait, 0);
    // Instructions counted so far must not be charged at the new rate: a million of them at wait 1
    // would put the due time 1000 seconds after the start.
    paceCount_ = 0;
    paceStart_ = std::chrono::steady_clock::now();
    return 0;
}

int32_t Simulator::start() {
    HostLock lock(*this);
    running_ = true;
    // Time spent stopped must not count as credit, or the thread would run unpaced until it had
    // used it up.
    paceCount_ = 0;
    paceStart_ = std::chrono::steady_clock::now();
    if (!thread_.joinable()) thread_ = std::thread(&Simulator::threadMain, this);
    return 0;
}

// Never waits for a callback in progress. The thread checks running_ before
// every callback; one that passed the check before this call is waited for
// until it is being called (no host code runs in that stretch), so no
// callback starts after this has returned.
int32_t Simulator::stop() {
    {
        HostLock lock(*this);
        running_ = false;
    }
    while (callbackStarting_.load()) std::this_thread::yield();
    return 0;
}

int32_t Simulator::reset() {
    HostLock lock(*this);
    machine_.reset();
    // The halt belongs to the state just reset, so it is no longer reported.
    haltNotice_ = false;
    resetNotice_ = running_;  // announced only to a running host
    return 0;
}

int32_t Simulator::readData(uint32_t address, uint32_t length, void* buffer) {
    if (buffer == nullptr && length > 0) return -1;
    auto* out = static_cast<uint8_t*>(buffer);
    HostLock lock(*this);
    bool inside = true;
    for (uint32_t i = 0; i < length; ++i) {
        // The sum needs 64 bits: 0xFFFFFFFF + 1 must land outside the data space, not wrap to
        // address 0.
        const uint64_t a = static_cast<uint64_t>(address) + i;
        inside = inside && a < kDataSpace;
        out[i] = a < kDataSpace ? machine_.chip.peek(static_cast<uint32_t>(a)) : 0;
    }
    return inside ? 0 : -1;
}

int32_t Simulator::writeData(uint32_t address, uint32_t length, const void* buffer) {
    if (buffer == nullptr && length > 0) return -1;
    const auto* in = static_cast<const uint8_t*>(buffer);
    HostLock lock(*this);
    bool all = true;
    for (uint32_t i = 0; i < length; ++i) {
        const uint64_t a = static_cast<uint64_t>(address) + i;
        // The poke stands before `all`, so one refused byte does not keep the later ones from
        // being written.
        all = (a < kDataSpace && machine_.chip.poke(static_cast<uint32_t>(a), in[i])) && all;
    }
    return all ? 0 : -1;
}

int32_t Simulator::writeDataBit(uint32_t address, uint32_t bit, uint32_t value) {
    if (bit > 7 || address >= kDataSpace) return -1;
    HostLock lock(*this);
    // Read and written back under one lock, so the machine cannot change the other bits in
    // between. Setting bit 3 of 0x41 uses mask 0x08 and gives 0x49.
    const uint8_t old = machine_.chip.peek(address);
    const uint8_t mask = static_cast<uint8_t>(1u << bit);
    const uint8_t now =
        value ? static_cast<uint8_t>(old | mask) : static_cast<uint8_t>(old & ~mask);
    return machine_.chip.poke(address, now) ? 0 : -1;
}

int32_t Simulator::writeCode(uint32_t address, uint32_t length, const void* buffer) {
    if (buffer == nullptr && length > 0) return -1;
    HostLock lock(*this);
    // An empty write succeeds at any address; the chip could refuse one outside the code range.
    if (length == 0) return 0;
    return machine_.chip.writeCode(address, static_cast<const uint8_t*>(buffer), length) ? 0 : -1;
}

// Runs the callback with no lock held; only while running, so a stop silences it.
void Simulator::deliver(std::unique_lock<std::mutex>& lock, int32_t reason) {
    if (!running_ || quit_ || callback_ == nullptr) return;
    // Copied while still locked, since setCallback may replace the pair once the lock is gone.
    const SimCallback callback = callback_;
    void* const user = user_;
    callbackStarting_.store(true);
    lock.unlock();
    callbackStarting_.store(false);
    callback(reason, user);
    lock.lock();
}

void Simulator::letHostIn(std::unique_lock<std::mutex>& lock) {
    if (hostWaiting_.load() == 0) return;
    lock.unlock();
    while (hostWaiting_.load() != 0) std::this_thread::yield();
    lock.lock();
}

// SetWait n > 0: at most n thousand instructions per second.
void Simulator::pace(std::unique_lock<std::mutex>& lock, uint64_t executed) {
    if (wait_ <= 0) return;
    // The due time comes from the total since paceStart_, so late wake-ups do not add up. At wait
    // 500, 1500 instructions are due at 3000 microseconds.
    paceCount_ += executed;
    const auto due =
        paceStart_ + std::chrono::microseconds(paceCount_ * 1000 / static_cast<uint64_t>(wait_));
    wake_.wait_until(lock, due, [this] { return quit_ || !running_ || wait_ <= 0; });
}

void Simulator::threadMain() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (!running_) {
            // The wait has no condition of its own: the loop tests everything again, so an early
            // wake-up does no harm.
            wake_.wait(lock);
            continue;
        }
        if (resetNotice_) {
            // Cleared before deliver lets go of the lock; cleared afterwards, it would wipe out a
            // reset made by the callback itself.
            resetNotice_ = false;
            deliver(lock, kSimReasonReset);
            continue;
        }
        if (haltNotice_) {
            haltNotice_ = false;
            deliver(lock, kSimReasonHalted);
            continue;
        }
        if (machine_.chip.takeServiceRequest()) {
            deliver(lock, kSimReasonService);
            continue;
        }
        if (machine_.core.halted()) {
            wake_.wait(lock);
            continue;
        }
        // At wait n, a slice of n instructions lasts 1 ms: wait 500 gives 500, and kSlice is the
        // cap from 20000 up.
        const uint64_t slice =
            wait_ > 0 ? std::clamp<uint64_t>(static_cast<uint64_t>(wait_), 1, kSlice) : kSlice;
        uint64_t executed = 0;
        switch (machine_.run(slice, executed)) {
            case RunResult::Halted:
                haltNotice_ = true;
                break;
            case RunResult::Standby:
                wake_.wait(lock);
                break;
            case RunResult::Service:
            case RunResult::Budget:
                break;
        }
        // Needed even without pacing: otherwise the thread could retake the mutex slice after
        // slice while a host call sits waiting.
        letHostIn(lock);
        pace(lock, executed);
    }
}

}  // namespace kv::simu8
