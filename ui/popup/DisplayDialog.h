#pragma once

#include <QImage>
#include <array>
#include <cstdint>

#include "emu/display/DisplayManager.h"
#include "emu/display/ViewWindow.h"
#include "emu/lcd/LcdLayout.h"
#include "platform/wintypes/WinTypes.h"
#include "ui/toolwindow/FramedToolWindow.h"
#include "ui/windowing/WindowGeometry.h"

namespace kv::ui::popup {

// The pop-up display: a second, resizable copy of the calculator's display
// (indicators and dot matrix on the display's own background colour) in a
// tool window of the main window, below a toolbar with Capture and KeyLog,
// which send their commands on to the main window. It never reads the
// display memory: the main window hands it each picture it draws itself.
//
// The picture is drawn at one screen pixel a dot at scale 1, never smaller,
// always whole at the scale its window holds, also while the frame is
// dragged; the window keeps the display's proportions meanwhile.
// It opens where it was when it last closed (DISPPOS, its frame rectangle),
// pulled onto a monitor when none shows it; the first time beside the main
// window, clear of its menu bar and toolbar and, where there is room, of the
// other tool windows open. Keys typed in it and right
// clicks make the main window active again; the keys go on to the
// calculator. Closing it by its close box hides it and posts
// WM_EMU_POPUP_CLOSED to the main window, which then destroys it.
// User-interface thread only.
class DisplayDialog final : public ui::toolwindow::FramedToolWindow,
                            public emu::display::DisplayManager,
                            public emu::display::ViewWindow {
  public:
    // keyLogEnabled: whether its KeyLog button is enabled (as the main
    // toolbar's is).
    DisplayDialog(const ui::toolwindow::ToolWindowOwner& owner, bool keyLogEnabled);
    ~DisplayDialog() override;

    // Title, icon and toolbar; the window stays hidden.
    void Create();
    // Places the window at DISPPOS (or at its base size beside the main
    // window, DefaultPopupCorner), fitted to the display and kept on a
    // monitor; shows it.
    void PlaceAndShow();
    // The display memory (2048 bytes) the main window has just drawn, with its
    // blank flag (the busy display). Kept, and drawn unless the user is
    // dragging the frame or the window is going.
    void RefreshLcd(const uint8_t* vram, int blank);
    // Stores the frame rectangle as DISPPOS and hides the window; nothing is
    // drawn from here on. The owner deletes the object afterwards.
    void DestroyWindow();

    QImage* ClientImage() override { return back_.isNull() ? nullptr : &back_; }
    void ClientImageChanged() override { update(); }

    // 1 once DestroyWindow ran.
    int Destroyed = 0;
    int KeyLogEnabled = 1;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    // Window sizes for a display area of (width, height).
    ui::windowing::WindowSize WindowFor(int width, int height) const;
    // Smallest (base size) and largest window, and the display's proportions
    // for the window manager to keep while the frame is dragged.
    void ApplySizeLimits();
    // Fits the display to the dragged frame, trims the frame to it and keeps
    // it on a monitor.
    void OnFrameResized() override;
    // Placed again at the size it was given, now that the frame is known.
    void OnFramed(const RECT& intended) override;
    // The display fitted to a window of `rect` (a frame rectangle), the
    // window at `rect`'s corner at the size of that display.
    void PlaceAt(const RECT& rect);
    // The largest display that (width, height) holds, at least the base
    // size, at the one scale that its size gives back (WholeDisplayScale).
    void FitWhole(int width, int height);
    // The scale that the client area holds whole, when the display at the
    // present one would not fit in it (or, while the frame is dragged, any
    // other than the one that fills it).
    void FitScaleToClient();
    void SetWindowRect(RECT rect);
    // The window at `rect`'s corner, at the size of the display's current
    // scale, kept on a monitor.
    void PlaceFittedAt(RECT rect);
    // Draws the last picture into the back buffer at the current scale.
    void Render();

    // The window size the display was last fitted to: the stored one, or
    // the one the user dragged the frame to.
    ui::windowing::WindowSize asked_;
    QImage back_;
    std::array<uint8_t, emu::lcd::kLcdVramSize> picture_{};
    int pictureBlank_ = 0;
    bool hasPicture_ = false;
};

}  // namespace kv::ui::popup
