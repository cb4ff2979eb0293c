#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <cstring>
#include <functional>
#include <future>

#include "ErrorBox.h"
#include "SingleInstanceGuard.h"

namespace {

const QString kName = QStringLiteral("TOVAK kv-RX Emulator");
const QString kTitle = QStringLiteral("kv-770LT Emulator");
constexpr uid_t kNobody = 65534;

struct Outcome {
    int acquired;
    bool heldElsewhere;
};

// A second copy, on a thread of its own, while this thread keeps serving the
// first copy's raise requests. The guard lives and dies on that thread.
Outcome AcquireElsewhere(const QString& name, const std::function<void()>& meanwhile = {}) {
    auto second = std::async(std::launch::async, [&] {
        SingleInstanceGuard guard;
        const int acquired = guard.Acquire(name, kTitle);
        return Outcome{acquired, guard.HeldElsewhere()};
    });
    QElapsedTimer timer;
    timer.start();
    while (second.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        QApplication::processEvents();
        if (meanwhile) meanwhile();
        if (timer.elapsed() > 30000) ADD_FAILURE() << "the second copy never decided";
    }
    return second.get();
}

// Closes the error box as soon as it shows, and keeps its text.
class ErrorBoxCloser {
  public:
    ErrorBoxCloser() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                box->close();
            }
        });
        timer_.start(20);
    }
    QString text;

  private:
    QTimer timer_;
};

class GuardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        oldRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        oldTemp_ = qgetenv("TMPDIR");
        qputenv("XDG_RUNTIME_DIR", Runtime().toLocal8Bit());
    }
    void TearDown() override {
        qputenv("XDG_RUNTIME_DIR", oldRuntime_);
        qputenv("TMPDIR", oldTemp_);
    }
    QString Runtime() const { return runtime_.path() + QStringLiteral("/run"); }

    QTemporaryDir runtime_;
    QByteArray oldRuntime_, oldTemp_;
};

TEST_F(GuardTest, NamesBecomeSafeFileNames) {
    EXPECT_EQ(GuardFileName(kName), QStringLiteral("TOVAK_kv-RX_Emulator"));
    EXPECT_EQ(GuardFileName(QStringLiteral("../x/y")), QStringLiteral(".._x_y"));
}

TEST_F(GuardTest, SecondCopyIsRefusedAndRaisesTheFirst) {
    QWidget window;
    window.setWindowTitle(kTitle);
    window.showMinimized();

    SingleInstanceGuard first;
    ASSERT_EQ(first.Acquire(kName, kTitle), 1);
    const Outcome second = AcquireElsewhere(kName);
    EXPECT_EQ(second.acquired, 0);
    EXPECT_TRUE(second.heldElsewhere);
    EXPECT_FALSE(window.isMinimized());

    // Another name is another guard.
    SingleInstanceGuard other;
    EXPECT_EQ(other.Acquire(QStringLiteral("another guard"), kTitle), 1);
}

// A start right after the window was closed, while the closing copy still
// holds the lock: no window comes forward, so the new copy waits for the
// lock and starts instead of ending without a window.
TEST_F(GuardTest, ARaiseThatFindsNoWindowWaitsForTheLockThenStarts) {
    auto first = std::make_unique<SingleInstanceGuard>();
    ASSERT_EQ(first->Acquire(kName, kTitle), 1);  // no window titled so
    QElapsedTimer sinceStart;
    sinceStart.start();
    const Outcome second = AcquireElsewhere(kName, [&] {
        if (first && sinceStart.elapsed() > 300) first.reset();  // the closing copy ends
    });
    EXPECT_EQ(second.acquired, 1);
    EXPECT_FALSE(second.heldElsewhere);
}

TEST_F(GuardTest, TheNameIsFreeAgainOnceTheOwnerLetsGo) {
    SingleInstanceGuard owner;
    ASSERT_EQ(owner.Acquire(QStringLiteral("short lived"), QStringLiteral("t")), 1);
    owner.Release();
    SingleInstanceGuard next;
    EXPECT_EQ(next.Acquire(QStringLiteral("short lived"), QStringLiteral("t")), 1);
}

// Without XDG_RUNTIME_DIR the lock lives in a folder of our own in the
// temporary folder, which nobody else can reach.
TEST_F(GuardTest, WithoutARuntimeFolderTheLockLivesInAPrivateFolder) {
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", runtime_.path().toLocal8Bit());
    SingleInstanceGuard guard;
    ASSERT_EQ(guard.Acquire(kName, kTitle), 1);
    const QString folder =
        runtime_.path() + QStringLiteral("/kv770lt-emulator-") + QString::number(geteuid());
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_uid, geteuid());
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/TOVAK_kv-RX_Emulator.lock")));
}

// What another local user (or a mishap) may have left where the lock goes.
// A folder of ours that others could reach is closed to them; everything of
// another user, and a link, is refused with an error box that says why, and
// the program ends as failed, not as "another copy runs".
TEST_F(GuardTest, APlantedFolderOrLockFileIsRefusedWithAReason) {
    struct Case {
        const char* what;
        std::function<bool(const QString& folder)> plant;  // false: cannot plant here
        bool withoutRuntimeDir;
        const char* reason;  // empty: acquired
    };
    const auto chownNobody = [](const QString& path) {
        return ::chown(QFile::encodeName(path).constData(), kNobody, kNobody) == 0;
    };
    const QString lockName = QStringLiteral("/TOVAK_kv-RX_Emulator.lock");
    const Case cases[] = {
        {"our folder open to all is closed to them",
         [](const QString& f) {
             return QDir().mkpath(f) && ::chmod(QFile::encodeName(f).constData(), 0777) == 0;
         },
         true, ""},
        {"folder of another user",
         [&](const QString& f) { return QDir().mkpath(f) && chownNobody(f); }, true,
         "belongs to another user"},
        {"a link in place of the folder",
         [&](const QString& f) {
             return QDir().mkpath(f + QStringLiteral(".elsewhere")) &&
                    QFile::link(f + QStringLiteral(".elsewhere"), f);
         },
         true, "not a folder"},
        {"XDG_RUNTIME_DIR of another user",
         [&](const QString& f) { return QDir().mkpath(f) && chownNobody(f); }, false,
         "belongs to another user"},
        {"lock file of another user",
         [&](const QString& f) {
             QFile lock(f + lockName);
             return QDir().mkpath(f) && lock.open(QIODevice::WriteOnly) &&
                    chownNobody(lock.fileName());
         },
         false, "belongs to another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir place;
        ASSERT_TRUE(place.isValid());
        QString folder = place.path() + QStringLiteral("/run");
        if (c.withoutRuntimeDir) {
            qunsetenv("XDG_RUNTIME_DIR");
            qputenv("TMPDIR", place.path().toLocal8Bit());
            folder =
                place.path() + QStringLiteral("/kv770lt-emulator-") + QString::number(geteuid());
        } else {
            qputenv("XDG_RUNTIME_DIR", folder.toLocal8Bit());
        }
        if (!c.plant(folder)) {
            // Giving a file to another user needs root (as in CI).
            if (geteuid() == 0) ADD_FAILURE() << "cannot plant it";
            continue;
        }
        ErrorBoxCloser closer;
        SingleInstanceGuard guard;
        const int acquired = guard.Acquire(kName, kTitle);
        if (*c.reason == '\0') {
            EXPECT_EQ(acquired, 1);
            struct stat info {};
            ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0700u);
            EXPECT_TRUE(closer.text.isEmpty());
        } else {
            EXPECT_EQ(acquired, 0);
            EXPECT_FALSE(guard.HeldElsewhere());
            EXPECT_TRUE(closer.text.contains(QString::fromLatin1(c.reason)))
                << closer.text.toStdString();
        }
    }
}

TEST_F(GuardTest, ALockThatCannotBeMadeIsAnErrorNotAnotherCopy) {
    // A folder where the lock file belongs: the lock cannot be opened.
    ASSERT_TRUE(QDir().mkpath(Runtime() + QStringLiteral("/broken.lock")));
    ErrorBoxCloser closer;
    SingleInstanceGuard guard;
    EXPECT_EQ(guard.Acquire(QStringLiteral("broken"), QStringLiteral("t")), 0);
    EXPECT_FALSE(closer.text.isEmpty());
    EXPECT_FALSE(guard.HeldElsewhere());
}

}  // namespace

namespace {

// The error box's code is always eight hexadecimal digits; access denied
// shows the system's text for the error number instead.
TEST(ErrorBox, ShowsTheCodeInEightDigitsOrTheSystemsText) {
    const struct {
        int code;
        int systemError;
        const char* shown;
    } cases[] = {
        {kErrorInternal, 0, "0x00000008"},     {0x11000, 0, "0x00011000"},
        {0x7fffffff, 0, "0x7fffffff"},         {-1, 0, "0xffffffff"},
        {kErrorAccessDenied, EACCES, nullptr},
    };
    for (const auto& c : cases) {
        ErrorBoxCloser closer;
        ShowErrorBox(c.code, c.systemError);
        if (c.shown != nullptr) {
            EXPECT_TRUE(closer.text.contains(QStringLiteral("An internal error occurred.")))
                << closer.text.toStdString();
            EXPECT_TRUE(closer.text.contains(QString::fromLatin1(c.shown)))
                << "code " << c.code << ": " << closer.text.toStdString();
        } else {
            EXPECT_EQ(closer.text, QString::fromLocal8Bit(std::strerror(c.systemError)));
        }
    }
}

}  // namespace
