// The receiving side of blocking message sends: the Qt main window, or a
// headless stand-in for tools and tests.
#pragma once

#include <functional>

#include "platform/messages/Messages.h"

namespace kv::platform::messages {

/// A receiver handles every message on its own thread. A Qt window implements
/// it by posting to its event loop (a queued call with itself as context).
class MessageReceiver {
  public:
    virtual ~MessageReceiver() = default;

    /// Handles one message; called on the receiver's own thread only.
    virtual LRESULT HandleMessage(const Message& message) = 0;

    /// True when called on the receiver's own thread.
    virtual bool IsReceiverThread() const = 0;

    /// Queues `task` to run on the receiver's own thread; never runs it inline
    /// and never waits for that thread.
    virtual void PostToReceiverThread(std::function<void()> task) = 0;
};

}  // namespace kv::platform::messages
