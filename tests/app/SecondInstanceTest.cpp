// The program itself: a second start while one copy runs ends at once and
// leaves the first copy running.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

namespace kv::app {

namespace {

// Starts from the caller's environment and moves the runtime, config and state folders below home:
// for /tmp/a the settings go under /tmp/a/config. A copy the user has open is thus kept apart from
// the test, and the offscreen platform needs no display.
QProcessEnvironment Environment(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/state"));
    return env;
}

// Whatever the second start's runtime folder, it finds the first copy: the
// lock lies beside the settings and the calculator memory they share.
TEST(SecondInstance, EndsAtOnceWhileTheFirstKeepsRunning) {
    // One way in which the second start's environment differs; the first copy keeps the plain one.
    struct Case {
        const char* what;
        std::function<void(QProcessEnvironment&, const QString& home)> change;
    };
    const Case cases[] = {
        {"the same environment", [](QProcessEnvironment&, const QString&) {}},
        {"another XDG_RUNTIME_DIR",
         [](QProcessEnvironment& env, const QString& home) {
             env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run2"));
         }},
        {"no XDG_RUNTIME_DIR and another TMPDIR",
         [](QProcessEnvironment& env, const QString& home) {
             // With the variable gone, whatever falls back to the temporary folder lands in tmp2
             // instead of run.
             env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
             env.insert(QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp2"));
         }},
    };
    const QString program = QStringLiteral(KV_BIN_DIR "/kv770lt-emulator");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh home for each case, so a socket left by the case before cannot be taken for this
        // one's. Declared before the processes, it is removed after they are destroyed.
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        for (const char* folder : {"run", "run2", "tmp2"}) {
            QDir(home.path()).mkpath(QString::fromLatin1(folder));
            // Owner-only access (0700) is what the XDG rules ask of a runtime folder; mkpath alone
            // leaves the mode to the umask.
            QFile::setPermissions(home.path() + QLatin1Char('/') + QString::fromLatin1(folder),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }

        QProcess first;
        first.setProcessEnvironment(Environment(home.path()));
        first.start(program, {});
        ASSERT_TRUE(first.waitForStarted());
        // The first copy owns the guard once its socket is beside the settings.
        const QString socket =
            home.path() + QStringLiteral("/config/TOVAK/VXSIM/CALCREST/TOVAK_kv-RX_Emulator.sock");
        QElapsedTimer waited;
        waited.start();
        // Looks every 20 ms for at most 20 s. Starting the second copy before the socket exists
        // would leave open which of the two gets the guard.
        while (!QFileInfo::exists(socket) && first.state() == QProcess::Running &&
               waited.elapsed() < 20000) {
            QThread::msleep(20);
        }
        ASSERT_TRUE(QFileInfo::exists(socket)) << "the first copy never took the guard: "
                                               << first.readAllStandardError().toStdString();
        ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();

        QProcess second;
        QProcessEnvironment env = Environment(home.path());
        // Applied last, so that it overrides the common values; the config and state folders stay
        // shared in every case.
        c.change(env, home.path());
        second.setProcessEnvironment(env);
        second.start(program, {});
        ASSERT_TRUE(second.waitForFinished(30000)) << "the second copy runs on";
        // Reading empties the buffer, so the text is kept for both messages below.
        const std::string said = second.readAllStandardError().toStdString();
        // The exit code means something only after a normal exit, so a crash is checked for first.
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit) << said;
        EXPECT_EQ(second.exitCode(), 0) << said;
        EXPECT_EQ(first.state(), QProcess::Running);

        // Asks politely, then kills after 10 s, so that no copy outlives its case.
        first.terminate();
        if (!first.waitForFinished(10000)) first.kill();
    }
}

}  // namespace

}  // namespace kv::app
