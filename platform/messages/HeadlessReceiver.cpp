/*
 * Runs a receiver on one worker thread fed by a task queue. PostToReceiverThread appends a task,
 * Run takes tasks out in order, and HandleMessage records a message before calling the handler.
 * One mutex guards the queue, the record and the stop flag.
 */
#include "platform/messages/HeadlessReceiver.h"

#include <chrono>

namespace kv::platform::messages {

// thread_ is declared last, so Run starts only when the queue, mutex and flag exist.
HeadlessReceiver::HeadlessReceiver(Handler onMessage)
    : onMessage_(std::move(onMessage)), window_(*this), thread_([this] { Run(); }) {}

HeadlessReceiver::~HeadlessReceiver() {
    // Closing first releases blocked senders; the join then waits for a task still running.
    Close();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

std::vector<Message> HeadlessReceiver::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

bool HeadlessReceiver::WaitForCount(std::size_t count, int maxWaitMs) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(maxWaitMs),
                             [&] { return received_.size() >= count; });
}

bool HeadlessReceiver::WaitForQueued(std::size_t count, int maxWaitMs) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(maxWaitMs),
                             [&] { return tasks_.size() >= count; });
}

void HeadlessReceiver::Close() { window_.Close(); }

LRESULT HeadlessReceiver::HandleMessage(const Message& message) {
    {
        std::lock_guard lock(mutex_);
        received_.push_back(message);
    }
    changed_.notify_all();
    // Called without the lock, so the handler can call Received() without a deadlock.
    return onMessage_ ? onMessage_(message) : 0;
}

bool HeadlessReceiver::IsReceiverThread() const {
    return std::this_thread::get_id() == thread_.get_id();
}

void HeadlessReceiver::PostToReceiverThread(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    // Run and the waiting methods share changed_: notify_one could wake a waiter and leave Run
    // asleep.
    changed_.notify_all();
}

void HeadlessReceiver::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
        if (stopping_) return;  // tasks left over belong to sends already released
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        // Runs unlocked, as HandleMessage locks mutex_ itself.
        task();
        lock.lock();
    }
}

}  // namespace kv::platform::messages
