#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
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
        EXPECT_TRUE(second.HeldElsewhere());
    }
    QElapsedTimer timer;
    timer.start();
    while (window.isMinimized() && timer.elapsed() < 5000) QApplication::processEvents();
    EXPECT_FALSE(window.isMinimized());

    // Another name is another guard.
    SingleInstanceGuard other;
    EXPECT_EQ(other.Acquire(QStringLiteral("another guard"), title), 1);
}

TEST_F(GuardTest, ALockThatCannotBeMadeIsAnErrorNotAnotherCopy) {
    // A folder where the lock file belongs: the lock cannot be opened.
    ASSERT_TRUE(QDir(runtime_.path()).mkdir(QStringLiteral("broken.lock")));
    bool boxShown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            boxShown = true;
            box->close();
        }
    });
    closer.start(20);
    SingleInstanceGuard guard;
    EXPECT_EQ(guard.Acquire(QStringLiteral("broken"), QStringLiteral("t")), 0);
    EXPECT_TRUE(boxShown);
    EXPECT_FALSE(guard.HeldElsewhere());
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
