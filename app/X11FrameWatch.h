#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>

class QWidget;

namespace kv::app::x11 {

// Tells when the window manager sets the frame it puts around a window (the
// answer to RequestFrameExtents, or the framing at the map), as the X server
// reports the property's change: for a wait on the frame without polling.
// Does nothing off X11.
class FrameWatch final : public QAbstractNativeEventFilter {
  public:
    FrameWatch(QWidget& window, std::function<void()> changed);
    ~FrameWatch() override;
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    uint32_t window_ = 0;
    uint32_t property_ = 0;
    std::function<void()> changed_;
};

}  // namespace kv::app::x11
