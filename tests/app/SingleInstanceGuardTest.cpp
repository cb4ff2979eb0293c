#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <cstring>
#include <functional>
#include <future>

#include "app/ErrorBox.h"
#include "app/SingleInstanceGuard.h"

namespace kv::app {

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
Outcome AcquireElsewhere(const QString& name, const QStringList& folders,
                         const std::function<void()>& meanwhile = {}) {
    auto second = std::async(std::launch::async, [&] {
        SingleInstanceGuard guard;
        const int acquired = guard.Acquire(name, kTitle, folders);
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

// The folders of the data a copy writes: settings and calculator memory.
class GuardTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(home_.isValid()); }
    QString Settings() const {
        return home_.path() + QStringLiteral("/config/TOVAK/VXSIM/CALCREST");
    }
    QString State() const { return home_.path() + QStringLiteral("/state/kv-770LT"); }
    QStringList Folders() const { return {Settings(), State()}; }

    QTemporaryDir home_;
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
    ASSERT_EQ(first.Acquire(kName, kTitle, Folders()), 1);
    const Outcome second = AcquireElsewhere(kName, Folders());
    EXPECT_EQ(second.acquired, 0);
    EXPECT_TRUE(second.heldElsewhere);
    EXPECT_FALSE(window.isMinimized());

    // Another name is another guard.
    SingleInstanceGuard other;
    EXPECT_EQ(other.Acquire(QStringLiteral("another guard"), kTitle, Folders()), 1);
}

// A start right after the window was closed, while the closing copy still
// holds the lock: no window comes forward, so the new copy waits for the
// lock and starts instead of ending without a window.
TEST_F(GuardTest, ARaiseThatFindsNoWindowWaitsForTheLockThenStarts) {
    auto first = std::make_unique<SingleInstanceGuard>();
    ASSERT_EQ(first->Acquire(kName, kTitle, Folders()), 1);  // no window titled so
    QElapsedTimer sinceStart;
    sinceStart.start();
    const Outcome second = AcquireElsewhere(kName, Folders(), [&] {
        if (first && sinceStart.elapsed() > 300) first.reset();  // the closing copy ends
    });
    EXPECT_EQ(second.acquired, 1);
    EXPECT_FALSE(second.heldElsewhere);
}

// The same while the closing copy's window is still on the screen, saving:
// from the start of its close it no longer claims to have come forward.
TEST_F(GuardTest, AClosingCopyWhoseWindowIsStillShownLetsTheNewCopyWait) {
    QWidget window;
    window.setWindowTitle(kTitle);
    window.show();
    auto first = std::make_unique<SingleInstanceGuard>();
    ASSERT_EQ(first->Acquire(kName, kTitle, Folders()), 1);
    first->StopRaising();
    QElapsedTimer sinceStart;
    sinceStart.start();
    const Outcome second = AcquireElsewhere(kName, Folders(), [&] {
        if (first && sinceStart.elapsed() > 300) first.reset();
    });
    EXPECT_EQ(second.acquired, 1);
    EXPECT_FALSE(second.heldElsewhere);
}

// A copy still making its window answers no raise request: a later copy
// finds nobody listening, waits for the lock as for a copy without a window,
// and starts once the first lets go. Once the first serves, it is raised.
TEST_F(GuardTest, ACopyThatServesLaterIsWaitedForUntilItServes) {
    QWidget window;
    window.setWindowTitle(kTitle);
    window.showMinimized();
    {
        auto first = std::make_unique<SingleInstanceGuard>();
        ASSERT_EQ(first->Acquire(kName, kTitle, Folders(), SingleInstanceGuard::Serving::Later), 1);
        QElapsedTimer sinceStart;
        sinceStart.start();
        const Outcome second = AcquireElsewhere(kName, Folders(), [&] {
            if (first && sinceStart.elapsed() > 300) first.reset();
        });
        EXPECT_EQ(second.acquired, 1);
        EXPECT_TRUE(window.isMinimized());
    }
    SingleInstanceGuard first;
    ASSERT_EQ(first.Acquire(kName, kTitle, Folders(), SingleInstanceGuard::Serving::Later), 1);
    first.ServeRaiseRequests();
    const Outcome second = AcquireElsewhere(kName, Folders());
    EXPECT_EQ(second.acquired, 0);
    EXPECT_TRUE(second.heldElsewhere);
    EXPECT_FALSE(window.isMinimized());
}

TEST_F(GuardTest, TheNameIsFreeAgainOnceTheOwnerLetsGo) {
    SingleInstanceGuard owner;
    ASSERT_EQ(owner.Acquire(QStringLiteral("short lived"), QStringLiteral("t"), Folders()), 1);
    owner.Release();
    SingleInstanceGuard next;
    EXPECT_EQ(next.Acquire(QStringLiteral("short lived"), QStringLiteral("t"), Folders()), 1);
}

// A copy started with other folders for some of its data (another
// XDG_CONFIG_HOME, say) still shares the rest with the running copy: one
// folder held is enough to refuse it, and it keeps no lock of its own.
TEST_F(GuardTest, ALockHeldInAnyOfTheFoldersRefusesTheStart) {
    const QString otherSettings = home_.path() + QStringLiteral("/other-config/CALCREST");
    SingleInstanceGuard first;
    ASSERT_EQ(first.Acquire(kName, kTitle, Folders()), 1);
    const Outcome second = AcquireElsewhere(kName, {otherSettings, State()});
    EXPECT_EQ(second.acquired, 0);
    EXPECT_TRUE(second.heldElsewhere);
    SingleInstanceGuard third;
    EXPECT_EQ(third.Acquire(kName, kTitle, {otherSettings}), 1)
        << "the refused copy let go of the lock it had taken";
}

// The folders and their parents are made on first use, closed to others,
// and hold the lock beside the data.
TEST_F(GuardTest, TheLockLivesInEachDataFolderMadePrivate) {
    SingleInstanceGuard guard;
    ASSERT_EQ(guard.Acquire(kName, kTitle, Folders()), 1);
    for (const QString& folder :
         {Settings(), State(), home_.path() + QStringLiteral("/config/TOVAK")}) {
        SCOPED_TRACE(folder.toStdString());
        struct stat info {};
        ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_uid, geteuid());
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    EXPECT_TRUE(QFile::exists(Settings() + QStringLiteral("/TOVAK_kv-RX_Emulator.lock")));
    EXPECT_TRUE(QFile::exists(State() + QStringLiteral("/TOVAK_kv-RX_Emulator.lock")));
}

// What another local user (or a mishap) may have left where the lock goes.
// A folder of ours that others could reach is closed to them; everything of
// another user, and a link, is refused with an error box that says why, and
// the program ends as failed, not as "another copy runs". The box shows the
// system's text for access denied only where this user was refused; any
// other failure is an internal error with its code.
TEST_F(GuardTest, APlantedFolderOrLockFileIsRefusedWithAReason) {
    struct Case {
        const char* what;
        std::function<bool(const QString& folder)> plant;  // false: cannot plant here
        const char* reason;                                // empty: acquired
        const char* box;                                   // what the box says after the reason
    };
    const char* const denied = "Permission denied";
    const char* const internal = "An internal error occurred.\n 0x00000008";
    const auto chownNobody = [](const QString& path) {
        return ::chown(QFile::encodeName(path).constData(), kNobody, kNobody) == 0;
    };
    const QString lockName = QStringLiteral("/TOVAK_kv-RX_Emulator.lock");
    const Case cases[] = {
        {"our folder open to all is closed to them",
         [](const QString& f) {
             return QDir().mkpath(f) && ::chmod(QFile::encodeName(f).constData(), 0777) == 0;
         },
         "", ""},
        {"folder of another user",
         [&](const QString& f) { return QDir().mkpath(f) && chownNobody(f); },
         "belongs to another user", denied},
        {"a link in place of the folder",
         [&](const QString& f) {
             return QDir().mkpath(f + QStringLiteral(".elsewhere")) &&
                    QFile::link(f + QStringLiteral(".elsewhere"), f);
         },
         "not a folder", internal},
        {"a file in place of a parent folder",
         [&](const QString& f) {
             QFile file(QFileInfo(f).absolutePath());
             return QDir().mkpath(QFileInfo(file.fileName()).absolutePath()) &&
                    file.open(QIODevice::WriteOnly);
         },
         "Not a directory", internal},
        {"lock file of another user",
         [&](const QString& f) {
             QFile lock(f + lockName);
             return QDir().mkpath(f) && lock.open(QIODevice::WriteOnly) &&
                    chownNobody(lock.fileName());
         },
         "belongs to another user", denied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir place;
        ASSERT_TRUE(place.isValid());
        const QString folder = place.path() + QStringLiteral("/config/CALCREST");
        if (!c.plant(folder)) {
            // Giving a file to another user needs root (as in CI).
            if (geteuid() == 0) ADD_FAILURE() << "cannot plant it";
            continue;
        }
        ErrorBoxCloser closer;
        SingleInstanceGuard guard;
        const int acquired = guard.Acquire(kName, kTitle, {folder});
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
            EXPECT_TRUE(closer.text.endsWith(QString::fromLatin1(c.box)))
                << closer.text.toStdString();
        }
    }
}

TEST_F(GuardTest, ALockThatCannotBeMadeIsAnErrorNotAnotherCopy) {
    // A folder where the lock file belongs: the lock cannot be opened.
    ASSERT_TRUE(QDir().mkpath(Settings() + QStringLiteral("/broken.lock")));
    ErrorBoxCloser closer;
    SingleInstanceGuard guard;
    EXPECT_EQ(guard.Acquire(QStringLiteral("broken"), QStringLiteral("t"), Folders()), 0);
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

}  // namespace kv::app
