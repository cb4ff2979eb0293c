// The installation values file: its lines, and the files that are not
// trusted because someone other than the installer could have written them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/installkey/InstallationValues.h"

namespace kv::platform::installkey {

namespace {

// Gives each test a folder and a file path under its own temporary root, which is deleted with
// root_. The file does not exist until Write is called.
class InstallationValuesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        folder_ = root_.filePath(QStringLiteral("TOVAK/CalcrestEmulator1/kv-770LT"));
        ASSERT_TRUE(QDir().mkpath(folder_));
        ::chmod(QFile::encodeName(folder_).constData(), 0755);
        file_ = folder_ + QStringLiteral("/Version.ini");
    }
    // The mode is set by chmod after closing, because the mode of a newly created file is cut down
    // by the umask: 0664 could otherwise end up as 0644.
    void Write(const QByteArray& text, mode_t mode = 0644) {
        QFile out(file_);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text);
        out.close();
        ::chmod(QFile::encodeName(file_).constData(), mode);
    }

    QTemporaryDir root_;
    QString folder_;
    QString file_;
};

TEST_F(InstallationValuesTest, ReadsNamedValuesAndSkipsTheRest) {
    // Only HELP yields a value. The blanks around it and the carriage return are trimmed, and the
    // lines without a name or an equals sign do not make the read fail.
    Write(
        "# installed by cmake\n[Version]\nHELP = /opt/kv/share/help/ \r\nEMPTY=\nno equals\n=x\n");
    const auto values = InstallationValues::ReadFile(file_);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->Value(QStringLiteral("HELP")), QStringLiteral("/opt/kv/share/help/"));
    EXPECT_FALSE(values->Value(QStringLiteral("EMPTY"))) << "an empty value counts as missing";
    EXPECT_FALSE(values->Value(QStringLiteral("OTHER")));
}

TEST_F(InstallationValuesTest, FilesOthersCouldHaveWrittenAreNotRead) {
    Write("HELP=/opt/help\n", 0664);
    EXPECT_FALSE(InstallationValues::ReadFile(file_)) << "group-writable file";
    Write("HELP=/opt/help\n", 0646);
    EXPECT_FALSE(InstallationValues::ReadFile(file_)) << "world-writable file";
    // Puts the file back to an accepted mode, so that the folder alone can cause the next refusal.
    Write("HELP=/opt/help\n", 0644);
    ::chmod(QFile::encodeName(folder_).constData(), 0777);
    EXPECT_FALSE(InstallationValues::ReadFile(file_)) << "world-writable folder";
    ::chmod(QFile::encodeName(folder_).constData(), 0755);
    // The same file is read again once the folder is 0755, so the refusal did come from the
    // folder's mode.
    EXPECT_TRUE(InstallationValues::ReadFile(file_));
    // Giving a file to another user takes root, so this part is skipped otherwise.
    if (::geteuid() == 0) {
        // Another ordinary user's file: only root or we may own it.
        ASSERT_EQ(::chown(QFile::encodeName(file_).constData(), 65534, 65534), 0);
        EXPECT_FALSE(InstallationValues::ReadFile(file_)) << "owned by another user";
    }
}

TEST_F(InstallationValuesTest, MissingOversizedOrOddFilesAreNotRead) {
    EXPECT_FALSE(InstallationValues::ReadFile(file_)) << "missing";
    // One byte over the limit is enough to be refused.
    Write(QByteArray(InstallationValues::kMaxFileSize + 1, '#'));
    EXPECT_FALSE(InstallationValues::ReadFile(file_)) << "too large";
    EXPECT_FALSE(InstallationValues::ReadFile(folder_)) << "a folder";
}

}  // namespace

}  // namespace kv::platform::installkey
