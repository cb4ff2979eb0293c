#pragma once

#include <functional>
#include <memory>

#include "ui/windowing/OneShotTimer.h"

namespace kv::ui::windowing {

// Tells when a run of events has ended: each Poke() restarts the quiet
// period, and when it passes without a poke, `onQuiet` runs once. While
// `busy` answers true (a pointer button still held) the period starts over,
// for at most kMaxPostponeMs, so a button state that never clears cannot
// hold it off for good.
// The main window uses it to find the end of a drag or move of its frame,
// which X11 does not report, and to wait until the monitors settle.
class QuietPeriod {
  public:
    // Without a `timer`, the period runs on Qt's event loop.
    QuietPeriod(int quietMs, std::function<void()> onQuiet, std::function<bool()> busy = {},
                std::unique_ptr<OneShotTimer> timer = nullptr);
    QuietPeriod(const QuietPeriod&) = delete;
    QuietPeriod& operator=(const QuietPeriod&) = delete;

    static constexpr int kMaxPostponeMs = 5000;

    void Poke();
    bool Pending() const { return timer_->Active(); }

  private:
    void OnTimeout();

    int quietMs_;
    std::unique_ptr<OneShotTimer> timer_;
    std::function<void()> onQuiet_;
    std::function<bool()> busy_;
    int postponedMs_ = 0;
};

}  // namespace kv::ui::windowing
