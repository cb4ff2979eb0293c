/*
 * Keeps key id pairs in arrival order in two parallel arrays, the oldest at index 0. Changes are
 * made under the lock, while the atomic count also allows a quick look without it.
 */
#include "emu/host/KeyCodeRX.h"

namespace kv::emu::host {

bool KeyCodeRX::PushKey(std::int32_t id0, std::int32_t id1) {
    if (queueCount_.load() >= QueueCapacity) return false;
    {
        std::lock_guard lock(queueLock_);
        std::int32_t count = queueCount_.load();
        // Checked again under the lock, since another thread may have taken the last place after
        // the first look.
        if (count >= QueueCapacity) return false;
        id0Queue_[count] = id0;
        id1Queue_[count] = id1;
        queueCount_.store(count + 1);
    }
    // Comes after the count is stored, so a key wait woken here finds the key.
    waker_.Notify();
    return true;
}

bool KeyCodeRX::PopKey(std::int32_t& id0, std::int32_t& id1) {
    // The look at an empty queue needs no lock.
    if (queueCount_.load() == 0) {
        id0 = 0;
        id1 = 0;
        return false;
    }
    std::lock_guard lock(queueLock_);
    std::int32_t count = queueCount_.load();
    if (count <= 0) {
        id0 = 0;
        id1 = 0;
        return false;
    }
    id0 = id0Queue_[0];
    id1 = id1Queue_[0];
    for (std::int32_t i = 0; i + 1 < count; ++i) {
        id0Queue_[i] = id0Queue_[i + 1];
        id1Queue_[i] = id1Queue_[i + 1];
    }
    queueCount_.store(count - 1);
    return true;
}

void KeyCodeRX::EmptyQueue() {
    std::lock_guard lock(queueLock_);
    queueCount_.store(0);
}

}  // namespace kv::emu::host
