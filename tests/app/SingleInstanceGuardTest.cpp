#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>

#include "SingleInstanceGuard.h"

namespace {

class GuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
    }
    QTemporaryDir runtime_;
};

TEST_F(GuardTest, NamesBecomeSafeFileNames) {
    EXPECT_EQ(GuardFileName(QStringLiteral("TOVAK kv-RX Emulator")),
              QStringLiteral("TOVAK_kv-RX_Emulator"));
    EXPECT_EQ(GuardFileName(QStringLiteral("../x/y")), QStringLiteral(".._x_y"));
}

TEST_F(GuardTest, SecondCopyIsRefusedAndRaisesTheFirst) {
    const QString title = QStringLiteral("kv-770LT Emulator");
    QWidget window;
    window.setWindowTitle(title);
    window.showMinimized();

    SingleInstanceGuard first;
    ASSERT_EQ(first.Acquire(QStringLiteral("TOVAK kv-RX Emulator"), title), 1);
    {
        SingleInstanceGuard second;
        EXPECT_EQ(second.Acquire(QStringLiteral("TOVAK kv-RX Emulator"), title), 0);
    }
    QElapsedTimer timer;
    timer.start();
    while (window.isMinimized() && timer.elapsed() < 5000) QApplication::processEvents();
    EXPECT_FALSE(window.isMinimized());

    // Another name is another guard.
    SingleInstanceGuard other;
    EXPECT_EQ(other.Acquire(QStringLiteral("another guard"), title), 1);
}

TEST_F(GuardTest, TheNameIsFreeAgainOnceTheOwnerIsGone) {
    {
        SingleInstanceGuard owner;
        ASSERT_EQ(owner.Acquire(QStringLiteral("short lived"), QStringLiteral("t")), 1);
    }
    SingleInstanceGuard next;
    EXPECT_EQ(next.Acquire(QStringLiteral("short lived"), QStringLiteral("t")), 1);
}

}  // namespace
