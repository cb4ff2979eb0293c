// The main window's commands: its command map, the menu bar and the update
// rules that set the menu items' marks as a menu opens; screen capture and
// its settings, and the modal dialogs that freeze the tool windows.
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>

#include "app/CCalcrestEmulatorDlg.h"
#include "app/EmulatorNames.h"
#include "app/UserActivation.h"
#include "ui/commands/CommandIds.h"
#include "ui/commands/MenuBuilder.h"
#include "ui/settings/ProfileSettings.h"
#include "ui/toolbar/Calcrest_ToolBar.h"
#include "ui/toolwindow/CCalcrestDialog.h"

namespace kv::app {

namespace {

// String 120, the manual item's own text.
const char* const kManualText = "&Manual";

}  // namespace

void CCalcrestEmulatorDlg::RegisterCommands() {
    commands_.SetHandler({ui::commands::ID_WINDOW_NORMAL, ui::commands::ID_TOOLBAR_NORMAL},
                         [this] { OnSizeNormal(); });
    commands_.SetHandler({ui::commands::ID_WINDOW_FIT, ui::commands::ID_TOOLBAR_FIT},
                         [this] { OnSizeFit(); });
    commands_.SetHandler({ui::commands::ID_TOOLS_CAPTURESCREEN, ui::commands::ID_TOOLBAR_CAPTURE},
                         [this] { CaptureScreen(); });
    commands_.SetHandler(
        {ui::commands::ID_CAPTURESETTING_OUTERFRAME, ui::commands::ID_TOOLBAR_CAPTUREFRAME},
        [this] { OnCaptureSettingOuterFrame(); });
    commands_.SetHandler(ui::commands::ID_CAPTURESETTING_ZOOM1,
                         [this] { OnCaptureSettingZoom(1); });
    commands_.SetHandler(ui::commands::ID_CAPTURESETTING_ZOOM2,
                         [this] { OnCaptureSettingZoom(2); });
    commands_.SetHandler(ui::commands::ID_CAPTURESETTING_ZOOM3,
                         [this] { OnCaptureSettingZoom(3); });
    commands_.SetHandler(ui::commands::ID_WINDOW_EXIT, [this] { OnWindowExit(); });
    RegisterKeyLogCommands();
    RegisterPopupCommands();
    RegisterHelpCommands();

    commands_.AddUpdateRule(
        ui::commands::ID_CAPTURESETTING_OUTERFRAME,
        [this](ui::commands::CommandUi& ui) { ui.checked = settings_->FRAME != 0; });
    for (int zoom = 1; zoom <= 3; ++zoom) {
        commands_.AddUpdateRule(ui::commands::ID_CAPTURESETTING_ZOOM1 + zoom - 1,
                                [this, zoom](ui::commands::CommandUi& ui) {
                                    ui.checked = settings_->CAPTZOOM == zoom;
                                });
    }
    // The key log opens from the menu exactly when it does from the toolbar.
    commands_.AddUpdateRule(ui::commands::ID_TOOLS_KEYLOG, [this](ui::commands::CommandUi& ui) {
        if (mainToolBar_) ui.enabled = mainToolBar_->IsButtonEnabled();
    });
    commands_.AddUpdateRule(
        ui::commands::ID_HELP_AUTONOTIFICATION,
        [this](ui::commands::CommandUi& ui) { ui.checked = settings_->OSUPDATE != 0; });
    commands_.AddUpdateRule(ui::commands::ID_HELP_MANUAL, [](ui::commands::CommandUi& ui) {
        ui.text = GetModelName() + QLatin1Char(' ') + QString::fromLatin1(kManualText);
    });
}

bool CCalcrestEmulatorDlg::HandlesCommand(int commandId) const {
    return commands_.HandlesCommand(commandId);
}

void CCalcrestEmulatorDlg::OnCommand(int commandId) { commands_.OnCommand(commandId); }

void CCalcrestEmulatorDlg::UpdateCommandUi(int commandId, ui::commands::CommandUi& ui) const {
    commands_.UpdateCommandUi(commandId, ui);
}

void CCalcrestEmulatorDlg::BuildMenuBar() {
    ui::commands::FillMenuBar(*menuBar_, ui::commands::MainMenuTable(), commands_,
                              [this](QMenu* menu) { OnInitMenuPopup(menu); });
}

void CCalcrestEmulatorDlg::OnInitMenuPopup(QMenu* menu) {
    if (menu != nullptr) ui::commands::UpdateMenuItems(*menu, commands_);
}

QMenu* CCalcrestEmulatorDlg::CreateKeyLogContextMenu(QWidget* parent) {
    return ui::commands::BuildMenu(
        ui::commands::KeyLogPopupMenu(), commands_, [this](QMenu* menu) { OnInitMenuPopup(menu); },
        parent);
}

void CCalcrestEmulatorDlg::RefreshCommands() {
    ui::commands::UpdateMenuBarTitles(*menuBar_, commands_);
    if (mainToolBar_) mainToolBar_->UpdateButtons();
}

void CCalcrestEmulatorDlg::CaptureScreen() {
    if (back_.isNull()) return;
    // The display copy the host handed over, never memory the simulator
    // thread is writing.
    const emu::host::U8Control::Vram vram = VramCopy();
    CaptureToClipboard(&back_, vram.data(), settings_->CAPTZOOM, settings_->FRAME != 0,
                       BusyFlag ? true : false);
}

void CCalcrestEmulatorDlg::OnCaptureSettingOuterFrame() {
    settings_->FRAME = settings_->FRAME != 0 ? 0 : 1;
    settings_->WriteSetting(ui::settings::SETTING_FRAME);
    SyncToolBarChecks(ui::commands::ID_TOOLBAR_CAPTUREFRAME);
}

void CCalcrestEmulatorDlg::OnCaptureSettingZoom(int zoom) {
    settings_->CAPTZOOM = zoom;
    settings_->WriteSetting(ui::settings::SETTING_CAPTZOOM);
}

void CCalcrestEmulatorDlg::OnWindowExit() {
    closedByPerson_ = true;
    close();
}

void CCalcrestEmulatorDlg::SyncToolBarChecks(int commandId) {
    if (!mainToolBar_) return;
    // A button's mark is the check of the menu item that does the same.
    int menuItem = 0;
    switch (commandId) {
        case ui::commands::ID_TOOLBAR_POPUPDISPLAY:
            menuItem = ui::commands::ID_WINDOW_POPUPDISPLAY;
            break;
        case ui::commands::ID_TOOLBAR_CAPTUREFRAME:
            menuItem = ui::commands::ID_CAPTURESETTING_OUTERFRAME;
            break;
        case ui::commands::ID_TOOLBAR_KEYLOG:
            menuItem = ui::commands::ID_TOOLS_KEYLOG;
            break;
        default:
            return;
    }
    ui::commands::CommandUi ui;
    commands_.UpdateCommandUi(menuItem, ui);
    const bool on = ui.checked.value_or(false);
    mainToolBar_->CheckButton(commandId, on);
    if (commandId == ui::commands::ID_TOOLBAR_POPUPDISPLAY) return;  // on the main toolbar only
    for (ui::toolwindow::CCalcrestDialog* tool :
         findChildren<ui::toolwindow::CCalcrestDialog*>(Qt::FindDirectChildrenOnly)) {
        if (ui::toolbar::Calcrest_ToolBar* bar = tool->ToolBar()) bar->CheckButton(commandId, on);
    }
}

void CCalcrestEmulatorDlg::SetModalDialog(QWidget* dialog, int active) {
    ModalDialog = dialog;
    for (ui::toolwindow::CCalcrestDialog* tool :
         findChildren<ui::toolwindow::CCalcrestDialog*>(Qt::FindDirectChildrenOnly)) {
        tool->SetModalState(active, dialog, false);
    }
}

int CCalcrestEmulatorDlg::RunModalDialog(QDialog& dialog) {
    SetModalDialog(&dialog, 1);
    const int result = dialog.exec();
    SetModalDialog(nullptr, 0);
    return result;
}

// Every way of opening or closing a tool window ends here, so the keys typed
// next reach the calculator whichever window the button or menu was in. A
// tool window shows without taking the keyboard (CCalcrestDialog); the window
// manager gives it to the last window that had it when one closes, which may
// be the key log, where the caret keys stay. A modal dialog keeps the
// keyboard while it is shown, though a tool window may close meanwhile.
void CCalcrestEmulatorDlg::KeepKeyboardAfterToolOpened() {
    if (destroyed_) return;
    ActivateForUser(*this);
}

void CCalcrestEmulatorDlg::KeepKeyboardAfterToolClosed() {
    if (destroyed_ || QApplication::activeModalWidget() != nullptr) return;
    if (QGuiApplication::applicationState() != Qt::ApplicationActive &&
        QApplication::activeWindow() == nullptr)
        return;
    ActivateForUser(*this);
}

ui::toolwindow::ToolWindowOwner CCalcrestEmulatorDlg::AsToolWindowOwner() {
    return {this, &commands_, Handle(), &profile_};
}

}  // namespace kv::app
