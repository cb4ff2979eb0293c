// The main window's Help menu and update notice: the notice once per check,
// its box and OK, a notice that waits for another modal dialog, a close of
// the main window while it is shown, About's R_VER kept at exit, and the
// on-line manual through the opener.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>

#include "tests/app/EmulatorFixture.h"
#include "tests/support/RecordingUrlOpener.h"
#include "ui/about/CAboutDlg.h"
#include "ui/commands/CommandIds.h"
#include "ui/help/WebAddresses.h"
#include "ui/settings/ProfileSettings.h"
#include "update/AutoOSupdateDlg.h"
#include "update/CAppUpdateManager.h"

namespace kv::app {
namespace {

constexpr int kWaitMs = 5000;

class HelpUpdateTest : public EmulatorTest {
  protected:
    // Calls `act` with the next modal dialog that shows, from inside its
    // modal loop; counts the notices seen.
    void OnNextModal(std::function<void(QDialog&)> act) {
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, act] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            poll->deleteLater();
            poll->stop();
            if (dynamic_cast<update::AutoOSupdateDlg*>(dialog) != nullptr) ++noticesShown_;
            act(*dialog);
        });
        poll->start(10);
    }
    // As if the check said that an update exists: the manager's result and
    // the posted message.
    void ReportUpdate(CCalcrestEmulatorDlg& window) {
        window.GetUpdateManager()->CheckResult = 1;
        platform::messages::PostMessageW(window.Handle(), platform::messages::WM_EMU_UPDATE_RESULT,
                                         0, 0);
    }
    void Settle() { QTest::qWait(100); }

    int noticesShown_ = 0;
};

TEST_F(HelpUpdateTest, TheNoticeShowsOncePerCheckAndOkStoresItsBox) {
    CCalcrestEmulatorDlg& window = Start();
    EXPECT_EQ(window.GetUpdateNoticePending(), 1)
        << "a check was started (without an endpoint it asks nobody)";
    OnNextModal([](QDialog& notice) {
        auto& update = static_cast<update::AutoOSupdateDlg&>(notice);
        EXPECT_FALSE(update.DisableBox()->isChecked());
        update.DisableBox()->click();
        QTest::keyClick(&update, Qt::Key_Return);
    });
    ReportUpdate(window);
    ReportUpdate(window);  // a second final status of the same check
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.GetUpdateNoticePending() == 0; }, kWaitMs));
    Settle();
    EXPECT_EQ(noticesShown_, 1);
    EXPECT_EQ(window.Settings().OSUPDATE, 0);
    EXPECT_EQ(profile_.GetProfileInt(QStringLiteral("OSUPDATE"), -1), 0);
}

TEST_F(HelpUpdateTest, TheBoxStartsFromTheSettingSoAChoiceMadeMeanwhileStays) {
    CCalcrestEmulatorDlg& window = Start();
    window.OnCommand(ui::commands::ID_HELP_AUTONOTIFICATION);  // off while the check runs
    EXPECT_EQ(window.Settings().OSUPDATE, 0);
    OnNextModal([](QDialog& notice) {
        EXPECT_TRUE(static_cast<update::AutoOSupdateDlg&>(notice).DisableBox()->isChecked());
        QTest::keyClick(&notice, Qt::Key_Return);
    });
    ReportUpdate(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return noticesShown_ == 1; }, kWaitMs));
    Settle();
    EXPECT_EQ(window.Settings().OSUPDATE, 0);

    window.OnCommand(ui::commands::ID_HELP_AUTONOTIFICATION);  // on again: a new check
    EXPECT_EQ(window.Settings().OSUPDATE, 1);
    EXPECT_EQ(window.GetUpdateNoticePending(), 1);
}

TEST_F(HelpUpdateTest, ANoticeWaitsUntilAnotherModalDialogHasGone) {
    CCalcrestEmulatorDlg& window = Start();
    {
        QDialog other(&window);
        QTimer::singleShot(0, &other, [&] {
            ReportUpdate(window);
            QTimer::singleShot(200, &other, [&] {
                EXPECT_EQ(QApplication::activeModalWidget(), &other) << "no notice over it";
                other.reject();
            });
        });
        window.RunModalDialog(other);
        EXPECT_EQ(noticesShown_, 0);
    }
    OnNextModal([](QDialog& notice) { notice.reject(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return noticesShown_ == 1; }, kWaitMs));
    EXPECT_EQ(window.GetUpdateNoticePending(), 0);
}

TEST_F(HelpUpdateTest, ClosingTheMainWindowClosesTheNoticeAndStoresNothing) {
    CCalcrestEmulatorDlg& window = Start();
    OnNextModal([&window](QDialog& notice) {
        static_cast<update::AutoOSupdateDlg&>(notice).DisableBox()->click();
        window.close();
    });
    ReportUpdate(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return noticesShown_ == 1; }, kWaitMs));
    ASSERT_TRUE(
        QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, kWaitMs));
    EXPECT_EQ(window.Settings().OSUPDATE, 1);
    EXPECT_EQ(profile_.GetProfileInt(QStringLiteral("OSUPDATE"), -1), 1);
}

TEST_F(HelpUpdateTest, AboutsRomIdentificationOutlivesTheSaveAtExit) {
    profile_.WriteProfileString(QStringLiteral("R_VER"), QStringLiteral("old text"));
    CCalcrestEmulatorDlg& window = Start();
    QString title;
    OnNextModal([&title](QDialog& about) {
        title = about.windowTitle();
        about.accept();
    });
    window.OnCommand(ui::commands::ID_APP_ABOUT);
    EXPECT_EQ(title, QStringLiteral("About kv-770LT Emulator"));
    const QString romVersion = window.Settings().R_VER;
    EXPECT_NE(romVersion, QStringLiteral("old text"));
    EXPECT_FALSE(romVersion.isEmpty());
    Close();
    EXPECT_EQ(profile_.GetProfileString(QStringLiteral("R_VER"), QString()), romVersion);
}

TEST_F(HelpUpdateTest, HelpItemsGoThroughTheOpener) {
    CCalcrestEmulatorDlg& window = Start();
    tests::support::RecordingUrlOpener opener;
    window.OnCommand(ui::commands::ID_HELP_MANUAL);
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], QUrl(ui::help::ManualUrl()));
    // This test program has no installation values: the document items do
    // nothing, silently.
    window.OnCommand(ui::commands::ID_HELP_EMULATORMANUAL);
    window.OnCommand(ui::commands::ID_HELP_LICENSE);
    EXPECT_EQ(opener.opened.size(), 1u);
    EXPECT_TRUE(opener.messages.isEmpty());
}

}  // namespace
}  // namespace kv::app
