#include "tools/calc-run/KeyFeeder.h"

#include <chrono>

namespace kv::tools::calc_run {

KeyFeeder::KeyFeeder(std::vector<NamedKey> keys, bool fast) : keys_(std::move(keys)), fast_(fast) {}

bool KeyFeeder::Pause(emu::host::PauseKind kind, std::uint32_t milliseconds,
                      emu::host::Waker& waker, const std::function<bool()>& done) {
    if (kind == emu::host::PauseKind::KeyWait && FeedNextKey()) return done();
    // A timer wait, or a key wait after the last key: real time unless fast.
    // Once the run has finished the wait is real either way, so the idle
    // firmware does not spin until the stop at the end cuts the wait short.
    if (fast_ && !Finished()) return done();
    return waker.WaitFor(milliseconds, done);
}

bool KeyFeeder::FeedNextKey() {
    std::lock_guard lock(mutex_);
    if (finished_) return false;
    // The firmware waits for a key: a busy display can only come after one.
    while (next_ < keys_.size() && keys_[next_].atBusy)
        unusedBusyKeys_.push_back(keys_[next_++].name);
    if (next_ < keys_.size()) {
        const NamedKey& key = keys_[next_++];
        host_->PushKey(key.id0, key.id1);
        return true;
    }
    display_ = host_->VramCopy();
    qr_ = QrNow();
    finished_ = true;
    finishedChanged_.notify_all();
    return false;
}

void KeyFeeder::OnBusyDisplay() {
    std::lock_guard lock(mutex_);
    ++busyDisplays_;
    if (finished_ || next_ >= keys_.size() || !keys_[next_].atBusy) return;
    const NamedKey& key = keys_[next_++];
    host_->PushKey(key.id0, key.id1);
}

bool KeyFeeder::Finished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

std::size_t KeyFeeder::BusyDisplays() const {
    std::lock_guard lock(mutex_);
    return busyDisplays_;
}

bool KeyFeeder::WaitFinished(int maxWaitMs) {
    std::unique_lock lock(mutex_);
    return finishedChanged_.wait_for(lock, std::chrono::milliseconds(maxWaitMs),
                                     [&] { return finished_; });
}

emu::host::U8Control::Vram KeyFeeder::Display() const {
    std::lock_guard lock(mutex_);
    return finished_ ? display_ : host_->VramCopy();
}

std::optional<QrShown> KeyFeeder::Qr() const {
    std::lock_guard lock(mutex_);
    return finished_ ? qr_ : QrNow();
}

std::optional<QrShown> KeyFeeder::QrNow() const {
    auto text = host_->QrText();
    if (!text) return std::nullopt;
    return QrShown{*text, host_->QrKind()};
}

std::size_t KeyFeeder::KeysDelivered() const {
    std::lock_guard lock(mutex_);
    return next_;
}

std::vector<std::string> KeyFeeder::UnusedBusyKeys() const {
    std::lock_guard lock(mutex_);
    return unusedBusyKeys_;
}

}  // namespace kv::tools::calc_run
