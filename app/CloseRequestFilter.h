#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace kv::app {

// Takes the window manager's close request (WM_DELETE_WINDOW: the close box,
// the task bar, a session's end) for the main window and for its tool windows
// while an application-modal dialog is shown. Qt drops such a request for a
// window that a modal dialog blocks, yet the main window must still close
// then (`onClose`, which ends the dialog first), and so must a tool window,
// as its own close box closes it. At other times Qt delivers the request
// itself.
class CloseRequestFilter final : public QAbstractNativeEventFilter {
  public:
    CloseRequestFilter(QWidget& window, std::function<void()> onClose);
    ~CloseRequestFilter() override;
    CloseRequestFilter(const CloseRequestFilter&) = delete;
    CloseRequestFilter& operator=(const CloseRequestFilter&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    QPointer<QWidget> window_;
    std::function<void()> onClose_;
    uint32_t protocolsAtom_ = 0;
    uint32_t deleteWindowAtom_ = 0;
};

}  // namespace kv::app
