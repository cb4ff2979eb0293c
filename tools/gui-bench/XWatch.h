// What the GUI benchmark sees of a program on the X server: when its window
// is mapped, every repaint of that window (DAMAGE events, timed as they
// arrive), keys sent as a user types them (XTEST) and the window's close box.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kv::tools::gui_bench {

using Clock = std::chrono::steady_clock;

// The window's pixels (0xRRGGBB, row by row) as the X server held them at a
// moment.
struct Frame {
    Clock::time_point at;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    int damagedWidth = 0;  // the repaint's area that brought the frame
    int damagedHeight = 0;
};

class XWatch {
  public:
    // Opens $DISPLAY; error() tells why when that or an extension fails.
    XWatch();
    ~XWatch();
    XWatch(const XWatch&) = delete;
    XWatch& operator=(const XWatch&) = delete;

    const std::string& error() const { return error_; }

    // Waits for the first window of process `pid` that the window manager
    // maps (a client window, not an override-redirect one). From then on its
    // repaints are recorded. Returns the time it was mapped; nothing when the
    // deadline passes or `running` (asked now and then) says it has ended.
    std::optional<Clock::time_point> WaitForWindow(pid_t pid, Clock::time_point deadline,
                                                   const std::function<bool()>& running);
    // When the window WaitForWindow found was created on the X server.
    Clock::time_point Created() const { return created_; }
    // The mapped window's size, frame excluded.
    void WindowSize(int& width, int& height) const;
    // Where the mapped window's top-left corner is on the screen now.
    void WindowPosition(int& x, int& y) const;

    // Repaints of the window received until `deadline`, or until `quiet`
    // passes without one after the last (quiet zero: only the deadline).
    std::vector<Clock::time_point> Repaints(Clock::time_point deadline, Clock::duration quiet);
    // Drops the repaints received so far.
    void ForgetRepaints();

    // While on, the window's pixels are read at its mapping (so set it
    // before WaitForWindow) and at every repaint taken in, each frame timed
    // as its event arrived.
    void CaptureFrames(bool on);
    std::vector<Frame> TakeFrames();
    // The window's pixels now.
    Frame Grab();

    // Presses and releases the key of a keysym name ("r", "equal", "F3",
    // "asciicircum"), with Shift where the keysym needs it. Returns the
    // moment the press went out, or nothing for an unknown name.
    std::optional<Clock::time_point> Type(const std::string& keysym);

    // Asks the window to close as its close box does; the time it went out.
    Clock::time_point Close();
    // Waits for the window to be unmapped or destroyed; the time it was.
    std::optional<Clock::time_point> WaitForWindowGone(Clock::time_point deadline);

  private:
    struct Impl;
    Impl* impl_;
    std::string error_;
    Clock::time_point created_;
};

}  // namespace kv::tools::gui_bench
