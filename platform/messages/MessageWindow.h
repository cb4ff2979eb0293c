#pragma once

#include <memory>

#include "platform/messages/MessageReceiver.h"
#include "platform/messages/WindowHandle.h"

namespace kv::platform::messages {

/// The registration of a receiver under a handle, owned by the receiver.
/// Closing it (at the latest when it is destroyed) makes every send to the
/// handle, pending or later, return 0 at once without reaching the receiver,
/// and drops the posted messages that have not been handled yet.
class MessageWindow {
  public:
    explicit MessageWindow(MessageReceiver& receiver);
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    WindowHandle Handle() const { return WindowHandle(endpoint_); }

    /// Marks the receiver as closing. Call it on the receiver's thread before
    /// the receiver stops handling messages. Safe to call more than once.
    void Close();

  private:
    std::shared_ptr<platform::messages::detail::Endpoint> endpoint_;
};

}  // namespace kv::platform::messages
