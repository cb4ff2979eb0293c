#pragma once

#include <functional>
#include <utility>

namespace kv::ui::windowing {

// The clock a QuietPeriod waits with: one pending timeout at a time, started
// again from the full interval by each Start. The program's runs on Qt's
// event loop (QtOneShotTimer); a test's lets time pass when it says so.
class OneShotTimer {
  public:
    virtual ~OneShotTimer() = default;
    virtual void Start(int ms) = 0;
    virtual bool Active() const = 0;

    void SetTimeout(std::function<void()> onTimeout) { onTimeout_ = std::move(onTimeout); }

  protected:
    void Fire() {
        if (onTimeout_) onTimeout_();
    }

  private:
    std::function<void()> onTimeout_;
};

}  // namespace kv::ui::windowing
