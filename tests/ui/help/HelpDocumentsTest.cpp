// The help documents: one hand-over per command, the path formed from the
// HELP folder with or without its trailing slash, and what happens without
// an installation or without the document.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/RecordingUrlOpener.h"
#include "ui/help/HelpDocuments.h"
#include "ui/help/InstallInfo.h"
#include "ui/help/WebAddresses.h"

namespace kv::ui::help {

namespace {

// Each test gets a temporary folder with both documents in place and an opener that records
// addresses and messages. A test then picks the HELP value it needs through Installed.
class HelpDocumentsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        help_ = dir_.filePath(QStringLiteral("help"));
        ASSERT_TRUE(QDir().mkpath(help_));
        for (const char* name : {"EmulatorUsersGuide.pdf", "License.rtf"}) {
            QFile file(help_ + QLatin1Char('/') + QLatin1String(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    // The installation values, as installation writes them, with this HELP.
    InstallInfo Installed(const QString& help) {
        const QString key = dir_.filePath(QStringLiteral("Version.ini"));
        QFile file(key);
        // Truncating leaves a single HELP entry however often a test calls this. The check is an
        // EXPECT because a Google Test ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("HELP=" + help.toUtf8() + "\n");
        // Closing writes the buffered text out, which must happen before InstallInfo reads the
        // file.
        file.close();
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
        return InstallInfo(QStringList{key});
    }

    QTemporaryDir dir_;
    QString help_;
    tests::support::RecordingUrlOpener opener_;
};

TEST_F(HelpDocumentsTest, EachDocumentIsHandedOverOncePerCommand) {
    for (const QString& help : {help_, help_ + QLatin1Char('/')}) {
        // The recorder lives as long as the test, so the first round's two addresses would
        // otherwise add to the second's.
        opener_.opened.clear();
        const InstallInfo install = Installed(help);
        EXPECT_EQ(install.KeyOpened, 1);
        EXPECT_EQ(OpenDocumentByKind(install, kUsersGuide, nullptr), 1);
        EXPECT_EQ(OpenDocumentByKind(install, kLicense, nullptr), 1);
        // 3 is neither of the two document kinds: the call returns 0, and the count of two below
        // shows that nothing was handed over for it.
        EXPECT_EQ(OpenDocumentByKind(install, 3, nullptr), 0);
        ASSERT_EQ(opener_.opened.size(), 2u) << help.toStdString();
        EXPECT_EQ(opener_.opened[0],
                  QUrl::fromLocalFile(help_ + QStringLiteral("/EmulatorUsersGuide.pdf")));
        EXPECT_EQ(opener_.opened[1], QUrl::fromLocalFile(help_ + QStringLiteral("/License.rtf")));
    }
    QString path;
    // The path comes back through the second argument, which lets the joining of folder and name
    // be checked apart from the opened address.
    EXPECT_EQ(OpenHelpDocument(Installed(help_ + QLatin1Char('/')), path,
                               QStringLiteral("License.rtf"), nullptr),
              1);
    EXPECT_EQ(path, help_ + QStringLiteral("/License.rtf")) << "exactly one slash";
}

TEST_F(HelpDocumentsTest, WithoutInstallationValuesNothingHappens) {
    const InstallInfo none(QStringList{dir_.filePath(QStringLiteral("missing.ini"))});
    EXPECT_EQ(none.KeyOpened, 0);
    // Starts with a text, so that the clearing of the path on failure can be seen.
    QString path = QStringLiteral("old");
    EXPECT_EQ(OpenHelpDocument(none, path, QStringLiteral("License.rtf"), nullptr), 0);
    EXPECT_TRUE(path.isEmpty());
    EXPECT_EQ(OpenHelpDocument(Installed(QString()), path, QStringLiteral("License.rtf"), nullptr),
              0)
        << "an empty HELP";
    EXPECT_TRUE(opener_.opened.empty());
    // Missing installation values fail silently. A missing document, tested next, does produce a
    // message.
    EXPECT_TRUE(opener_.messages.isEmpty());
}

TEST_F(HelpDocumentsTest, AMissingDocumentIsReportedNotHandedOver) {
    // SetUp created the file, so the installation values stay valid and only the document is
    // absent.
    ASSERT_TRUE(QFile::remove(help_ + QStringLiteral("/License.rtf")));
    EXPECT_EQ(OpenDocumentByKind(Installed(help_), kLicense, nullptr), 0);
    EXPECT_TRUE(opener_.opened.empty());
    EXPECT_EQ(opener_.messages.size(), 1);
}

TEST_F(HelpDocumentsTest, TheOnlineManualIsOnTheProductsWebHost) {
    OpenOnlineManual(nullptr);
    ASSERT_EQ(opener_.opened.size(), 1u);
    // This comparison takes its expected value from the same code base, so the scheme and path are
    // also checked against fixed texts below.
    EXPECT_EQ(opener_.opened[0], QUrl(ManualUrl()));
    EXPECT_EQ(opener_.opened[0].scheme(), QStringLiteral("https"));
    EXPECT_EQ(opener_.opened[0].path(), QStringLiteral("/manual/calc/"));
}

}  // namespace

}  // namespace kv::ui::help
