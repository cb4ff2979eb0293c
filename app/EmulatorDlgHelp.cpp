// The main window's Help menu: the on-line manual, the user's guide, the
// licence and the About box. The update notification's item is in
// EmulatorDlgUpdate.cpp.
#include "app/CCalcrestEmulatorDlg.h"
#include "app/EmulatorNames.h"
#include "ui/about/CAboutDlg.h"
#include "ui/commands/CommandIds.h"
#include "ui/help/HelpDocuments.h"
#include "ui/help/InstallInfo.h"

namespace kv::app {

void CCalcrestEmulatorDlg::RegisterHelpCommands() {
    commands_.SetHandler(ui::commands::ID_HELP_MANUAL,
                         [this] { ui::help::OpenOnlineManual(this); });
    // The installation values are read afresh for every command.
    commands_.SetHandler(ui::commands::ID_HELP_EMULATORMANUAL, [this] {
        ui::help::OpenDocumentByKind(ui::help::InstallInfo(), ui::help::kUsersGuide, this);
    });
    commands_.SetHandler(ui::commands::ID_HELP_LICENSE, [this] {
        ui::help::OpenDocumentByKind(ui::help::InstallInfo(), ui::help::kLicense, this);
    });
    commands_.SetHandler(ui::commands::ID_APP_ABOUT, [this] { OnAppAbout(); });
    RegisterUpdateCommands();
}

void CCalcrestEmulatorDlg::OnAppAbout() {
    ui::about::CAboutDlg::Setup setup{GetModelName(), GetVersionString(),
                                      [this](char16_t* part1, char16_t* part2, char16_t* part3) {
                                          ReadRomVersion(part1, part2, part3);
                                      },
                                      settings_.get()};
    ui::about::CAboutDlg about(setup, this);
    RunModalDialog(about);
}

}  // namespace kv::app
