#include "platform/MessageWindow.h"

#include "Endpoint.h"

namespace platform {

MessageWindow::MessageWindow(MessageReceiver& receiver)
    : endpoint_(std::make_shared<detail::Endpoint>(receiver)) {}

MessageWindow::~MessageWindow() { Close(); }

void MessageWindow::Close() { endpoint_->Close(); }

}  // namespace platform
