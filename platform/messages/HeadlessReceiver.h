// A receiver without a window, for tools and tests: it handles every message
// on a thread of its own and keeps a record of what it received.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/messages/MessageReceiver.h"
#include "platform/messages/MessageWindow.h"

namespace kv::platform::messages {

class HeadlessReceiver final : public MessageReceiver {
  public:
    /// `onMessage` runs on the receiver's thread for each message, after it
    /// was recorded, and gives the send's result (0 when not given).
    using Handler = std::function<LRESULT(const Message&)>;

    explicit HeadlessReceiver(Handler onMessage = {});
    ~HeadlessReceiver() override;
    HeadlessReceiver(const HeadlessReceiver&) = delete;
    HeadlessReceiver& operator=(const HeadlessReceiver&) = delete;

    WindowHandle Handle() const { return window_.Handle(); }

    /// Every message handled so far, in order.
    std::vector<Message> Received() const;

    /// Waits until `count` messages have been handled; false when
    /// `maxWaitMs` passed first.
    bool WaitForCount(std::size_t count, int maxWaitMs) const;

    /// Waits until `count` messages wait for the receiver's thread (sent or
    /// posted, not yet begun); false when `maxWaitMs` passed first.
    bool WaitForQueued(std::size_t count, int maxWaitMs) const;

    /// From now on sends return at once; senders still waiting are released.
    void Close();

    LRESULT HandleMessage(const Message& message) override;
    bool IsReceiverThread() const override;
    void PostToReceiverThread(std::function<void()> task) override;

  private:
    void Run();

    Handler onMessage_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_;
    std::vector<Message> received_;
    bool stopping_ = false;
    MessageWindow window_;
    std::thread thread_;
};

}  // namespace kv::platform::messages
