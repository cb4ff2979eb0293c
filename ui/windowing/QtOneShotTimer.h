#pragma once

#include <QTimer>

#include "ui/windowing/OneShotTimer.h"

namespace kv::ui::windowing {

// A OneShotTimer on Qt's event loop: it fires on the thread that started it.
class QtOneShotTimer final : public OneShotTimer {
  public:
    QtOneShotTimer();

    void Start(int ms) override { timer_.start(ms); }
    bool Active() const override { return timer_.isActive(); }

  private:
    QTimer timer_;
};

}  // namespace kv::ui::windowing
