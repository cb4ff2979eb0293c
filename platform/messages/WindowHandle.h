// A window handle, a blocking send and a posted message, standing in for HWND,
// SendMessageW and PostMessageW.
#pragma once

#include <memory>

#include "platform/messages/MessageReceiver.h"
#include "platform/messages/Messages.h"

namespace kv::platform::messages {

namespace detail {
class Endpoint;
}  // namespace detail

/// Names a receiver, like a window handle. Copyable; the default is null.
/// A handle stays safe to send to after its receiver has gone.
class WindowHandle {
  public:
    WindowHandle() = default;

    explicit operator bool() const { return endpoint_ != nullptr; }
    friend bool operator==(const WindowHandle&, const WindowHandle&) = default;

  private:
    friend class MessageWindow;
    friend LRESULT SendMessageW(const WindowHandle&, UINT, WPARAM, LPARAM);
    friend bool PostMessageW(const WindowHandle&, UINT, WPARAM, LPARAM);
    explicit WindowHandle(std::shared_ptr<platform::messages::detail::Endpoint> endpoint)
        : endpoint_(std::move(endpoint)) {}

    std::shared_ptr<platform::messages::detail::Endpoint> endpoint_;
};

/// Sends a message and waits until the receiver has handled it on its own
/// thread (at once when called on that thread). Returns the handler's result,
/// or 0 without handling when the handle is null or the receiver is closing or
/// gone, also when it starts closing while the sender waits.
LRESULT SendMessageW(const WindowHandle& window, UINT message, WPARAM wParam, LPARAM lParam);

/// Queues a message for the receiver's thread and returns at once, also when
/// called on that thread (the message is then handled after the current one).
/// Messages posted from one thread are handled in the order they were posted,
/// in turn with the sends. Returns false, and nothing is queued, when the
/// handle is null or the receiver is closing or gone; a posted message still
/// waiting when the receiver closes is dropped unhandled.
bool PostMessageW(const WindowHandle& window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kv::platform::messages
