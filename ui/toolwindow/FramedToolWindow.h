#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/wintypes/WinTypes.h"
#include "ui/toolbar/ToolBarButton.h"
#include "ui/toolwindow/CCalcrestDialog.h"
#include "ui/windowing/FrameTracker.h"
#include "ui/windowing/MonitorInfo.h"
#include "ui/windowing/WindowGeometry.h"

class QPainter;

namespace kv::ui::toolwindow {

// A tool window with a toolbar across its top and a frame the user may drag:
// the pop-up display and the QR-code window. It takes the keyboard focus
// (what it does with a key is its own), the toolbar follows its width, and
// the frame tracker hears of every show, move, resize and change of state.
// Its close box hides it and posts `closedNotice` to the main window, which
// destroys it once the close handler has returned.
// User-interface thread only.
class FramedToolWindow : public CCalcrestDialog {
  public:
    ~FramedToolWindow() override;

    // What the frame and the toolbar add to the window's content: dx the
    // frame's width, dy the frame's height with the toolbar.
    ui::windowing::FrameExtents Extents() const;
    void GetFrameExtents(int& dx, int& dy) const;
    RECT WindowRect() const override { return frame_.FrameRect(); }
    bool ClosedByUser() const { return closedByUser_; }
    ui::toolbar::Calcrest_ToolBar* ToolBar() const override { return toolBar_.get(); }

    // Height of the toolbar once the window is set up; 1 while the user drags
    // the frame.
    int ToolBarHeight = 0;
    int Sizing = 0;

  protected:
    FramedToolWindow(const ToolWindowOwner& owner,
                     std::span<const ui::toolbar::ToolBarButton> buttons, int toolBarBitmap,
                     platform::messages::UINT closedNotice);

    // Title, icon, a frame that resizes but is neither minimised nor
    // maximised, and the toolbar; the window stays hidden.
    void SetUpWindow(const char* title);
    // The user has finished dragging the frame (Sizing is 0 again).
    virtual void OnFrameResized() = 0;
    // The window manager has framed the window, or framed it anew: the frame
    // rectangle last set is set again with the real margins.
    virtual void OnFramed(const RECT& intended) { frame_.SetFrameRect(intended); }

    ui::windowing::FrameTracker& Frame() { return frame_; }
    // The toolbar's band of the client area, in the window's own colour.
    void PaintToolBarBand(QPainter& painter, const QRect& dirty) const;
    static std::vector<ui::windowing::MonitorInfo> Monitors();

    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A right click makes the main window active again.
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    std::unique_ptr<ui::toolbar::Calcrest_ToolBar> toolBar_;
    ui::windowing::FrameTracker frame_;
    platform::messages::UINT closedNotice_;
    bool closedByUser_ = false;
};

}  // namespace kv::ui::toolwindow
