// The program itself: a second start while one copy runs ends at once and
// leaves the first copy running.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QProcessEnvironment Environment(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/state"));
    return env;
}

// The sockets below `home`, where the guard of a running copy listens.
QStringList GuardSockets(const QString& home) {
    QStringList found;
    QDirIterator it(home, QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        if (file.fileName().endsWith(QStringLiteral(".sock"))) found << file.filePath();
    }
    return found;
}

TEST(SecondInstance, EndsAtOnceWhileTheFirstKeepsRunning) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QDir(home.path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home.path() + QStringLiteral("/run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString program = QStringLiteral(KV_BIN_DIR "/kv770lt-emulator");

    QProcess first;
    first.setProcessEnvironment(Environment(home.path()));
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    // The first copy owns the guard once it listens on its socket (wherever
    // among its folders it keeps it): only then does a second start meet it.
    QElapsedTimer waited;
    waited.start();
    while (GuardSockets(home.path()).isEmpty() && first.state() == QProcess::Running &&
           waited.elapsed() < 20000) {
        first.waitForFinished(50);
    }
    ASSERT_EQ(first.state(), QProcess::Running) << "the first copy ended before it held the guard: "
                                                << first.readAllStandardError().toStdString();
    ASSERT_FALSE(GuardSockets(home.path()).isEmpty())
        << "the first copy never made its single-instance socket";

    QProcess second;
    second.setProcessEnvironment(Environment(home.path()));
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(30000));
    const std::string said = second.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit) << said;
    EXPECT_EQ(second.exitCode(), 0) << said;
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    if (!first.waitForFinished(10000)) first.kill();
}

}  // namespace
