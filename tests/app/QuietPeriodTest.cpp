// The end of a run of moves: once, after the last poke, and not while a
// pointer button is held (for a while at most).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "QuietPeriod.h"

namespace {

TEST(QuietPeriod, RunsOnceAfterTheLastPoke) {
    int quiet = 0;
    QuietPeriod period(50, [&] { ++quiet; });
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 5; ++i) {
        period.Poke();
        QTest::qWait(20);
    }
    EXPECT_EQ(quiet, 0) << "pokes closer than the period keep it off";
    ASSERT_TRUE(QTest::qWaitFor([&] { return quiet == 1; }, 5000));
    EXPECT_FALSE(period.Pending());
    QTest::qWait(120);
    EXPECT_EQ(quiet, 1);
}

TEST(QuietPeriod, WaitsWhileBusyButNotForever) {
    int quiet = 0;
    bool held = true;
    QuietPeriod period(
        20, [&] { ++quiet; }, [&] { return held; });
    period.Poke();
    QTest::qWait(150);
    EXPECT_EQ(quiet, 0) << "a held button postpones the end";
    held = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return quiet == 1; }, 5000));

    held = true;  // a button state that never clears
    period.Poke();
    ASSERT_TRUE(QTest::qWaitFor([&] { return quiet == 2; }, QuietPeriod::kMaxPostponeMs + 5000));
}

}  // namespace
