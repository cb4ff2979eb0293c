/*
 * Ties a receiver to a shared endpoint; handles hold it too, so it can outlive this object.
 */
#include "platform/messages/MessageWindow.h"

#include "platform/messages/Endpoint.h"

namespace kv::platform::messages {

MessageWindow::MessageWindow(MessageReceiver& receiver)
    : endpoint_(std::make_shared<platform::messages::detail::Endpoint>(receiver)) {}

MessageWindow::~MessageWindow() { Close(); }

void MessageWindow::Close() { endpoint_->Close(); }

}  // namespace kv::platform::messages
