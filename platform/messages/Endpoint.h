// What a handle names: the receiver while it is registered, and the sends
// waiting for its thread.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/messages/MessageReceiver.h"
#include "platform/messages/Messages.h"

namespace kv::platform::messages::detail {

// One send waiting for the receiver's thread.
struct PendingSend {
    enum class State { Queued, Handling, Done, Dropped };

    explicit PendingSend(const Message& m) : message(m) {}

    Message message;
    State state = State::Queued;
    LRESULT result = 0;
};

class Endpoint : public std::enable_shared_from_this<Endpoint> {
  public:
    explicit Endpoint(MessageReceiver& receiver) : receiver_(&receiver) {}

    LRESULT Send(const Message& message) {
        std::unique_lock lock(mutex_);
        if (receiver_ == nullptr) return 0;
        if (receiver_->IsReceiverThread()) {
            // The receiver's own thread cannot close the receiver meanwhile.
            MessageReceiver* receiver = receiver_;
            lock.unlock();
            return receiver->HandleMessage(message);
        }
        auto pending = std::make_shared<PendingSend>(message);
        pending_.push_back(pending);
        // Posting under the lock keeps the receiver alive until it is queued:
        // Close() needs this lock too.
        receiver_->PostToReceiverThread(
            [self = shared_from_this(), pending] { self->RunOnReceiverThread(*pending); });
        changed_.wait(lock, [&] {
            return pending->state == PendingSend::State::Done ||
                   pending->state == PendingSend::State::Dropped;
        });
        return pending->state == PendingSend::State::Done ? pending->result : 0;
    }

    bool Post(const Message& message) {
        std::lock_guard lock(mutex_);
        if (receiver_ == nullptr) return false;
        receiver_->PostToReceiverThread(
            [self = shared_from_this(), message] { self->RunPostedOnReceiverThread(message); });
        return true;
    }

    void Close() {
        std::lock_guard lock(mutex_);
        receiver_ = nullptr;
        for (auto& pending : pending_) {
            if (pending->state == PendingSend::State::Queued) {
                pending->state = PendingSend::State::Dropped;
            }
        }
        std::erase_if(pending_,
                      [](const auto& p) { return p->state != PendingSend::State::Handling; });
        changed_.notify_all();
    }

  private:
    void RunPostedOnReceiverThread(const Message& message) {
        std::unique_lock lock(mutex_);
        if (receiver_ == nullptr) return;  // closed while the message waited
        // As with a send, a message whose handling has begun completes; the
        // receiver outlives the tasks queued on its thread.
        MessageReceiver* receiver = receiver_;
        lock.unlock();
        receiver->HandleMessage(message);
    }

    void RunOnReceiverThread(PendingSend& pending) {
        std::unique_lock lock(mutex_);
        if (pending.state != PendingSend::State::Queued || receiver_ == nullptr) return;
        pending.state = PendingSend::State::Handling;
        MessageReceiver* receiver = receiver_;
        lock.unlock();
        LRESULT result = receiver->HandleMessage(pending.message);
        lock.lock();
        pending.result = result;
        pending.state = PendingSend::State::Done;
        std::erase_if(pending_, [&](const auto& p) { return p.get() == &pending; });
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    MessageReceiver* receiver_;
    std::vector<std::shared_ptr<PendingSend>> pending_;
};

}  // namespace kv::platform::messages::detail
