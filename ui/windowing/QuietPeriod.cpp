#include "QuietPeriod.h"

QuietPeriod::QuietPeriod(int quietMs, std::function<void()> onQuiet, std::function<bool()> busy)
    : onQuiet_(std::move(onQuiet)), busy_(std::move(busy)) {
    timer_.setSingleShot(true);
    timer_.setInterval(quietMs);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        if (busy_ && postponedMs_ < kMaxPostponeMs && busy_()) {
            postponedMs_ += timer_.interval();
            timer_.start();
            return;
        }
        postponedMs_ = 0;
        onQuiet_();
    });
}

void QuietPeriod::Poke() {
    postponedMs_ = 0;
    timer_.start();
}
