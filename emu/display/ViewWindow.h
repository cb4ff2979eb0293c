#pragma once

class QImage;

namespace kv::emu::display {

// The window that owns a display view. Its back buffer stands for the
// window's client area: drawing that has no target of its own goes there,
// and the window is then asked to show it again.
class ViewWindow {
  public:
    // The back buffer, or null while the window has none.
    virtual QImage* ClientImage() = 0;
    // The back buffer has changed; repaint the window from it.
    virtual void ClientImageChanged() = 0;

  protected:
    ~ViewWindow() = default;
};

}  // namespace kv::emu::display
