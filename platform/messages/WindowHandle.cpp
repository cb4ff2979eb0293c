/*
 * Forwards sends and posts to the endpoint a handle holds. A null handle has none, so a send gives
 * 0 and a post gives false.
 */
#include "platform/messages/WindowHandle.h"

#include "platform/messages/Endpoint.h"

namespace kv::platform::messages {

LRESULT SendMessageW(const WindowHandle& window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window.endpoint_) return 0;
    return window.endpoint_->Send(Message{message, wParam, lParam});
}

bool PostMessageW(const WindowHandle& window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window.endpoint_) return false;
    return window.endpoint_->Post(Message{message, wParam, lParam});
}

}  // namespace kv::platform::messages
