// The end of a run of moves: once, after the last poke, and not while a
// pointer button is held (for a while at most).
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "ui/windowing/QuietPeriod.h"

namespace kv::app {

namespace {

// A timer whose time passes only when the test lets it.
class ManualTimer final : public ui::windowing::OneShotTimer {
  public:
    void Start(int ms) override {
        remainingMs_ = ms;
        active_ = true;
    }
    bool Active() const override { return active_; }

    // Lets `ms` pass; the timer fires when its interval is over, and again
    // within the same time when the timeout starts it anew.
    void Advance(int ms) {
        while (active_ && ms >= remainingMs_) {
            ms -= remainingMs_;
            active_ = false;
            Fire();
        }
        if (active_) remainingMs_ -= ms;
    }

  private:
    int remainingMs_ = 0;
    bool active_ = false;
};

struct ManualQuietPeriod {
    explicit ManualQuietPeriod(int quietMs, std::function<bool()> busy = {})
        : period(
              quietMs, [this] { ++quiet; }, std::move(busy), Take()) {}

    std::unique_ptr<ui::windowing::OneShotTimer> Take() {
        auto owned = std::make_unique<ManualTimer>();
        timer = owned.get();
        return owned;
    }

    int quiet = 0;
    ManualTimer* timer = nullptr;
    ui::windowing::QuietPeriod period;
};

TEST(QuietPeriod, RunsOnceAfterTheLastPoke) {
    ManualQuietPeriod p(50);
    for (int i = 0; i < 5; ++i) {
        p.period.Poke();
        p.timer->Advance(20);
    }
    EXPECT_EQ(p.quiet, 0) << "pokes closer than the period keep it off";
    EXPECT_TRUE(p.period.Pending());
    p.timer->Advance(29);
    EXPECT_EQ(p.quiet, 0) << "50 ms after the last poke, not before";
    p.timer->Advance(1);
    EXPECT_EQ(p.quiet, 1);
    EXPECT_FALSE(p.period.Pending());
    p.timer->Advance(120);
    EXPECT_EQ(p.quiet, 1);
}

TEST(QuietPeriod, WaitsWhileBusyButNotForever) {
    bool held = true;
    ManualQuietPeriod p(20, [&] { return held; });
    p.period.Poke();
    p.timer->Advance(150);
    EXPECT_EQ(p.quiet, 0) << "a held button postpones the end";
    held = false;
    p.timer->Advance(20);
    EXPECT_EQ(p.quiet, 1) << "the end comes at the first look after the release";

    held = true;  // a button state that never clears
    p.period.Poke();
    p.timer->Advance(ui::windowing::QuietPeriod::kMaxPostponeMs);
    EXPECT_EQ(p.quiet, 1) << "postponed up to the limit";
    p.timer->Advance(20);
    EXPECT_EQ(p.quiet, 2) << "and not longer";
}

// The program's period runs on Qt's event loop.
TEST(QuietPeriod, WithoutATimerItRunsOnTheEventLoop) {
    int quiet = 0;
    ui::windowing::QuietPeriod period(10, [&] { ++quiet; });
    period.Poke();
    EXPECT_TRUE(period.Pending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return quiet == 1; }, 5000));
    EXPECT_FALSE(period.Pending());
}

}  // namespace

}  // namespace kv::app
