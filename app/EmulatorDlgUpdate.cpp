// The main window's share of the update check: the manager it sets up and
// starts, the Help menu's switch, and the notice shown when the server says
// that a newer version exists.
#include <QLoggingCategory>

#include "app/CCalcrestEmulatorDlg.h"
#include "app/EmulatorNames.h"
#include "ui/commands/CommandIds.h"
#include "ui/settings/ProfileSettings.h"
#include "update/AutoOSupdateDlg.h"
#include "update/CAppUpdateManager.h"
#include "update/SystemInfo.h"
#include "update/UpdateEndpoint.h"

namespace kv::app {

void CCalcrestEmulatorDlg::RegisterUpdateCommands() {
    commands_.SetHandler(ui::commands::ID_HELP_AUTONOTIFICATION,
                         [this] { OnHelpAutoNotification(); });
}

void CCalcrestEmulatorDlg::SetUpUpdateManager() {
    UpdateManager =
        std::make_unique<update::CAppUpdateManager>(Handle(), update::ConfiguredUpdateEndpoint());
    UpdateManager->QueryVersion = GetVersionString();
    UpdateManager->SetApp(QStringLiteral("Calcrest Emulator"));
    UpdateManager->QueryLang = update::GetSystemLanguage();
    UpdateManager->QueryOs = QStringLiteral("%1").arg(update::GetOsCode(), 2, 10, QLatin1Char('0'));
    UpdateManager->SetAppSub(GetModelName());
    UpdateManager->UserAgent =
        UpdateManager->QueryApp + QStringLiteral("/1.0.0.0; ") + update::GetOsVersionString();
}

void CCalcrestEmulatorDlg::StartCheckIfEnabled() {
    if (settings_->OSUPDATE == 0) return;
    UpdateManager->StartCheck();
    UpdateNoticePending = 1;
}

void CCalcrestEmulatorDlg::OnHelpAutoNotification() {
    if (settings_->OSUPDATE != 0) {
        // A check already under way goes on.
        settings_->OSUPDATE = 0;
        settings_->WriteSetting(ui::settings::SETTING_OSUPDATE);
        return;
    }
    settings_->OSUPDATE = 1;
    settings_->WriteSetting(ui::settings::SETTING_OSUPDATE);
    StartCheckIfEnabled();
}

platform::messages::LRESULT CCalcrestEmulatorDlg::OnEmuUpdateResult(platform::messages::WPARAM,
                                                                    platform::messages::LPARAM) {
    if (UpdateNoticePending == 0 || !UpdateManager || !UpdateManager->IsUpdateAvailable()) return 0;
    if (!isVisible()) {
        // The answer came while the window made its first picture: the
        // notice follows the window onto the screen (OnFirstShown).
        updateNoticeAfterShow_ = !destroyed_;
        return 0;
    }
    if (ModalDialog != nullptr) {
        // Shown once the other dialog has gone, not lost.
        if (!updateNoticeWaiting_) {
            updateNoticeWaiting_ = true;
            connect(ModalDialog, &QObject::destroyed, this, [this] {
                updateNoticeWaiting_ = false;
                platform::messages::PostMessageW(Handle(), platform::messages::WM_EMU_UPDATE_RESULT,
                                                 0, 0);
            });
        }
        return 0;
    }
    UpdateNoticePending = 0;
    // The box starts from the setting now, so OK keeps a choice made from the
    // menu while the check ran.
    update::AutoOSupdateDlg notice(settings_->OSUPDATE != 0, this);
    if (RunModalDialog(notice) == QDialog::Accepted) {
        settings_->OSUPDATE = notice.IsNotificationEnabled();
        settings_->WriteSetting(ui::settings::SETTING_OSUPDATE);
    }
    return 0;
}

}  // namespace kv::app
