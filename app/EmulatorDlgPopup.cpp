// The main window's side of the pop-up display: opening and closing it from
// the Window menu and the toolbar, its close box, and POPUPDISP, which
// follows every open and close the user makes.
#include "app/CCalcrestEmulatorDlg.h"
#include "ui/commands/CommandIds.h"
#include "ui/popup/DisplayDialog.h"
#include "ui/settings/ProfileSettings.h"
#include "ui/toolbar/Calcrest_ToolBar.h"

namespace kv::app {

void CCalcrestEmulatorDlg::RegisterPopupCommands() {
    commands_.SetHandler(
        {ui::commands::ID_WINDOW_POPUPDISPLAY, ui::commands::ID_TOOLBAR_POPUPDISPLAY},
        [this] { ShowPopupDisplay(PopupDisplay == nullptr); });
    commands_.AddUpdateRule(
        ui::commands::ID_WINDOW_POPUPDISPLAY,
        [this](ui::commands::CommandUi& ui) { ui.checked = PopupDisplay != nullptr; });
}

void CCalcrestEmulatorDlg::ShowPopupDisplay(bool show) {
    if (!show) {
        ClosePopupDisplay(true);
        return;
    }
    if (PopupDisplay != nullptr) return;
    // Its KeyLog button is enabled exactly when the main toolbar's is.
    const bool keyLogEnabled = mainToolBar_ && mainToolBar_->IsButtonEnabled();
    PopupDisplay = new ui::popup::DisplayDialog(AsToolWindowOwner(), keyLogEnabled);
    PopupDisplay->Create();
    PopupDisplay->PlaceAndShow();
    const emu::host::U8Control::Vram vram = VramCopy();
    PopupDisplay->RefreshLcd(vram.data(), BusyFlag ? 1 : 0);
    settings_->POPUPDISP = 1;
    settings_->WriteSetting(ui::settings::SETTING_POPUPDISP);
    SyncToolBarChecks(ui::commands::ID_TOOLBAR_POPUPDISPLAY);
    SyncToolBarChecks(ui::commands::ID_TOOLBAR_KEYLOG);
    SyncToolBarChecks(ui::commands::ID_TOOLBAR_CAPTUREFRAME);
    KeepKeyboardAfterToolOpened();
}

void CCalcrestEmulatorDlg::ClosePopupDisplay(bool store) {
    if (PopupDisplay == nullptr) return;
    // It stores its rectangle as it goes; deleted once the event that closed
    // it is done with it.
    PopupDisplay->DestroyWindow();
    PopupDisplay->deleteLater();
    PopupDisplay = nullptr;
    SyncToolBarChecks(ui::commands::ID_TOOLBAR_POPUPDISPLAY);
    if (store) {
        settings_->POPUPDISP = 0;
        settings_->WriteSetting(ui::settings::SETTING_POPUPDISP);
    }
    KeepKeyboardAfterToolClosed();
}

platform::messages::LRESULT CCalcrestEmulatorDlg::OnEmuPopupClosed(platform::messages::WPARAM,
                                                                   platform::messages::LPARAM) {
    // A notice that a newer window overtook has nothing to close.
    if (PopupDisplay != nullptr && PopupDisplay->ClosedByUser()) ClosePopupDisplay(true);
    return 0;
}

}  // namespace kv::app
