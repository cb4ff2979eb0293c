/*
 * Debounces events: Poke restarts the timer, and OnTimeout either reports quiet or, while busy,
 * waits another period.
 */
#include "ui/windowing/QuietPeriod.h"

#include "ui/windowing/QtOneShotTimer.h"

namespace kv::ui::windowing {

QuietPeriod::QuietPeriod(int quietMs, std::function<void()> onQuiet, std::function<bool()> busy,
                         std::unique_ptr<OneShotTimer> timer)
    : quietMs_(quietMs),
      timer_(timer ? std::move(timer) : std::make_unique<QtOneShotTimer>()),
      onQuiet_(std::move(onQuiet)),
      busy_(std::move(busy)) {
    timer_->SetTimeout([this] { OnTimeout(); });
}

void QuietPeriod::OnTimeout() {
    // With quietMs_ at 200, 25 postponements reach 5000; the next timeout then reports quiet
    // without asking busy_.
    if (busy_ && postponedMs_ < kMaxPostponeMs && busy_()) {
        postponedMs_ += quietMs_;
        timer_->Start(quietMs_);
        return;
    }
    postponedMs_ = 0;
    onQuiet_();
}

void QuietPeriod::Poke() {
    postponedMs_ = 0;
    timer_->Start(quietMs_);
}

}  // namespace kv::ui::windowing
