#include "KeyFeeder.h"

#include <chrono>

namespace calcrun {

KeyFeeder::KeyFeeder(std::vector<NamedKey> keys, bool fast) : keys_(std::move(keys)), fast_(fast) {}

void KeyFeeder::Pause(emu::PauseKind kind, std::uint32_t milliseconds) {
    RealPause(milliseconds);
    if (kind != emu::PauseKind::KeyPoll) return;
    // A key poll: the firmware waits for a key and the queue is empty. A key
    // meant for a busy display that never came is pressed here instead.
    std::lock_guard lock(mutex_);
    if (finished_) return;
    if (next_ < keys_.size()) {
        const NamedKey& key = keys_[next_++];
        host_->PushKey(key.id0, key.id1);
        return;
    }
    display_ = host_->VramCopy();
    finished_ = true;
    finishedChanged_.notify_all();
}

void KeyFeeder::OnBusyDisplay() {
    std::lock_guard lock(mutex_);
    ++busyDisplays_;
    if (finished_ || next_ >= keys_.size() || !keys_[next_].atBusy) return;
    const NamedKey& key = keys_[next_++];
    host_->PushKey(key.id0, key.id1);
}

std::size_t KeyFeeder::BusyDisplays() const {
    std::lock_guard lock(mutex_);
    return busyDisplays_;
}

void KeyFeeder::RealPause(std::uint32_t milliseconds) {
    if (fast_) return;
    realClock_.Pause(emu::PauseKind::TimerWait, milliseconds);
}

bool KeyFeeder::WaitFinished(int maxWaitMs) {
    std::unique_lock lock(mutex_);
    return finishedChanged_.wait_for(lock, std::chrono::milliseconds(maxWaitMs),
                                     [&] { return finished_; });
}

emu::U8Control::Vram KeyFeeder::Display() const {
    std::lock_guard lock(mutex_);
    return finished_ ? display_ : host_->VramCopy();
}

std::size_t KeyFeeder::KeysDelivered() const {
    std::lock_guard lock(mutex_);
    return next_;
}

}  // namespace calcrun
