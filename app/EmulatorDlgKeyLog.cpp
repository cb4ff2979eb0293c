// The main window's side of the key log: opening and closing it, feeding it
// every key pressed, its toolbar and context-menu commands, and the question
// asked when it is full.
#include <QDialog>

#include "app/CCalcrestEmulatorDlg.h"
#include "keylog/export/KeyLogFontSteps.h"
#include "keylog/window/ErrorDialog.h"
#include "keylog/window/KeylogEditor.h"
#include "ui/commands/CommandIds.h"
#include "ui/settings/ProfileSettings.h"

namespace kv::app {

void CCalcrestEmulatorDlg::RegisterKeyLogCommands() {
    commands_.SetHandler({ui::commands::ID_TOOLS_KEYLOG, ui::commands::ID_TOOLBAR_KEYLOG},
                         [this] { ToggleKeyLog(); });
    commands_.AddUpdateRule(ui::commands::ID_TOOLS_KEYLOG, [this](ui::commands::CommandUi& ui) {
        ui.checked = KeyLogWindow != nullptr;
    });
    commands_.SetHandler({ui::commands::ID_KEYLOG_COPY, ui::commands::ID_POPUP_COPY}, [this] {
        if (KeyLogWindow) KeyLogWindow->CopyToClipboard();
    });
    commands_.SetHandler({ui::commands::ID_KEYLOG_SELECTALL, ui::commands::ID_POPUP_SELECTALL},
                         [this] {
                             if (KeyLogWindow) KeyLogWindow->SelectAllKeys();
                         });
    commands_.SetHandler({ui::commands::ID_KEYLOG_CLEARALL, ui::commands::ID_POPUP_CLEARALL},
                         [this] {
                             if (KeyLogWindow) KeyLogWindow->ClearKeyLog();
                         });
    commands_.SetHandler(ui::commands::ID_KEYLOG_FONTLARGER, [this] { StepKeyLogFont(+1); });
    commands_.SetHandler(ui::commands::ID_KEYLOG_FONTSMALLER, [this] { StepKeyLogFont(-1); });
}

void CCalcrestEmulatorDlg::ToggleKeyLog() {
    if (KeyLogWindow != nullptr) {
        CloseKeyLog();
        return;
    }
    // The key log places and shows itself, at the size KEYLOGFONT names.
    KeyLogWindow = new keylog::window::KeylogEditor(AsToolWindowOwner());
    KeyLogWindow->Create();
    SyncToolBarChecks(ui::commands::ID_TOOLBAR_KEYLOG);
    KeepKeyboardAfterToolOpened();
}

void CCalcrestEmulatorDlg::CloseKeyLog() {
    if (KeyLogWindow == nullptr) return;
    // The key log stores its rectangle as it goes.
    delete KeyLogWindow;
    KeyLogWindow = nullptr;
    SyncToolBarChecks(ui::commands::ID_TOOLBAR_KEYLOG);
    KeepKeyboardAfterToolClosed();
}

platform::messages::LRESULT CCalcrestEmulatorDlg::OnEmuKeyLogClosed(platform::messages::WPARAM,
                                                                    platform::messages::LPARAM) {
    CloseKeyLog();
    return 0;
}

int CCalcrestEmulatorDlg::AppendKeyLog(int32_t id0, int32_t id1) {
    if (KeyLogWindow == nullptr) return 0;
    KeyLogBusy = 1;
    const int added = KeyLogWindow->AppendKey(id0, id1);
    if (added != 0) KeyLogWindow->ScrollToEnd();
    KeyLogBusy = 0;
    // Keys refused while a question is on its way or shown ask nothing more:
    // auto-repeat and double clicks would stack questions otherwise.
    if (added == 0 && KeyLogFullPending == 0 &&
        platform::messages::PostMessageW(Handle(), platform::messages::WM_EMU_KEYLOG_FULL, 0, 0)) {
        KeyLogFullPending = 1;
    }
    return added;
}

platform::messages::LRESULT CCalcrestEmulatorDlg::OnEmuKeyLogFull(platform::messages::WPARAM,
                                                                  platform::messages::LPARAM) {
    keylog::window::ErrorDialog question(this,
                                         QString::fromLatin1(keylog::window::kKeyLogFullText));
    const int answer = RunModalDialog(question);
    KeyLogFullPending = 0;
    // The key log may have been closed meanwhile.
    if (answer == QDialog::Accepted && KeyLogWindow != nullptr) KeyLogWindow->ClearKeyLog();
    return 1;
}

void CCalcrestEmulatorDlg::StepKeyLogFont(int direction) {
    if (KeyLogWindow == nullptr) return;
    const int size = keylog::export_::StepKeyLogFont(KeyLogWindow->FontSize, direction);
    KeyLogWindow->FontSize = size;
    KeyLogWindow->SetKeyLogFont(size);
    KeyLogWindow->ScrollToEnd();
    settings_->KEYLOGFONT = size;
    settings_->WriteSetting(ui::settings::SETTING_KEYLOGFONT);
}

}  // namespace kv::app
