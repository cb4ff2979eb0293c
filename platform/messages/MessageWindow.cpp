#include "platform/messages/MessageWindow.h"

#include "platform/messages/Endpoint.h"

namespace platform {

MessageWindow::MessageWindow(MessageReceiver& receiver)
    : endpoint_(std::make_shared<detail::Endpoint>(receiver)) {}

MessageWindow::~MessageWindow() { Close(); }

void MessageWindow::Close() { endpoint_->Close(); }

}  // namespace platform
