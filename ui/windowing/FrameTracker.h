#pragma once

#include <QMargins>
#include <QPointer>
#include <QSize>
#include <functional>

#include "platform/wintypes/WinTypes.h"
#include "ui/windowing/QuietPeriod.h"

class QWidget;

namespace kv::ui::windowing {

// Keeps a tool window's frame where the program put it, and tells when the
// user has resized it. Rectangles are the frame's (title and borders
// included), in virtual-desktop pixels; Qt sets the client area, so the
// frame's margins are added and taken off here. Until the window manager
// has framed the window its margins are unknown: those of `like` (a framed
// window of the program) stand in, and once the real ones differ the window
// is placed again with them.
//
// X11 does not report the end of a drag of the frame: a resize the program
// did not ask for starts one (Sizing), and when the frame has kept still for
// a moment, with no pointer button held, the drag has ended and `onResized`
// runs.
class FrameTracker {
  public:
    // `onFramed` places the window again once its real frame is known, given
    // the frame rectangle the program last set; by default that rectangle
    // is set again as it is.
    FrameTracker(QWidget& window, const QWidget* like, std::function<void()> onResized,
                 std::function<void(const RECT&)> onFramed = {});
    FrameTracker(const FrameTracker&) = delete;
    FrameTracker& operator=(const FrameTracker&) = delete;

    // The frame's margins now (see above).
    QMargins Margins() const;
    RECT FrameRect() const;
    // Sets the window so that its frame covers `frame` (at least 1 x 1 client).
    void SetFrameRect(const RECT& frame);

    // To be called from the window's showEvent, resizeEvent, moveEvent and
    // changeEvent (a change of the window state).
    void Shown();
    void Resized();
    void Moved();
    void StateChanged();

    // True from a resize the program did not ask for until the drag ended.
    bool Sizing() const { return sizing_; }
    // True while a drag may be going on or the placement is settling.
    bool Pending() const { return quiet_.Pending(); }

  private:
    void OnQuiet();

    QWidget& window_;
    QPointer<const QWidget> like_;
    std::function<void()> onResized_;
    std::function<void(const RECT&)> onFramed_;
    RECT intended_{};
    QSize intendedClient_;
    QMargins marginsAtPlacement_;
    bool sizing_ = false;
    // Quiet periods waited so far for the window manager to frame the window.
    int waitsForFrame_ = 0;
    QuietPeriod quiet_;
};

}  // namespace kv::ui::windowing
