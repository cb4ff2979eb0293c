// The main window's menu bar and commands. A command is shown in a menu or
// on the toolbar only when this window handles it.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <vector>

#include "CCalcrestEmulatorDlg.h"
#include "Calcrest_ToolBar.h"
#include "CommandIds.h"
#include "ProfileSettings.h"

namespace {

constexpr int kSeparator = 0;

struct MenuItem {
    const char* text;
    int id;  // kSeparator for a separator line; ignored for a sub-menu
    std::vector<MenuItem> sub;
};

// The menu bar, in its order; '&' marks the access key.
const std::vector<MenuItem>& MenuBarItems() {
    static const std::vector<MenuItem> items = {
        {"&Window",
         0,
         {{"&Normal", ID_WINDOW_NORMAL, {}},
          {"&Fit", ID_WINDOW_FIT, {}},
          {nullptr, kSeparator, {}},
          {"&Pop-up Display", ID_WINDOW_POPUPDISPLAY, {}},
          {nullptr, kSeparator, {}},
          {"&Exit", ID_WINDOW_EXIT, {}}}},
        {"&Tools",
         0,
         {{"&Capture Screen", ID_TOOLS_CAPTURESCREEN, {}},
          {"Capture &Setting",
           0,
           {{"&Outer Frame", ID_CAPTURESETTING_OUTERFRAME, {}},
            {nullptr, kSeparator, {}},
            {"x&1 Zoom", ID_CAPTURESETTING_ZOOM1, {}},
            {"x&2 Zoom", ID_CAPTURESETTING_ZOOM2, {}},
            {"x&3 Zoom", ID_CAPTURESETTING_ZOOM3, {}}}},
          {nullptr, kSeparator, {}},
          {"&KeyLog", ID_TOOLS_KEYLOG, {}}}},
        {"&Help",
         0,
         {{"&Manual", ID_HELP_MANUAL, {}},
          {"&Emulator Manual", ID_HELP_EMULATORMANUAL, {}},
          {nullptr, kSeparator, {}},
          {"Auto Notification of &Update", ID_HELP_AUTONOTIFICATION, {}},
          {nullptr, kSeparator, {}},
          {"&License", ID_HELP_LICENSE, {}},
          {"&About", ID_APP_ABOUT, {}}}},
    };
    return items;
}

bool HasCheckMark(int id) {
    switch (id) {
        case ID_WINDOW_POPUPDISPLAY:
        case ID_CAPTURESETTING_OUTERFRAME:
        case ID_TOOLS_KEYLOG:
        case ID_HELP_AUTONOTIFICATION:
        case ID_CAPTURESETTING_ZOOM1:
        case ID_CAPTURESETTING_ZOOM2:
        case ID_CAPTURESETTING_ZOOM3:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool CCalcrestEmulatorDlg::HandlesCommand(int commandId) const {
    switch (commandId) {
        case ID_TOOLS_CAPTURESCREEN:
        case ID_TOOLBAR_CAPTURE:
        case ID_CAPTURESETTING_OUTERFRAME:
        case ID_TOOLBAR_CAPTUREFRAME:
        case ID_CAPTURESETTING_ZOOM1:
        case ID_CAPTURESETTING_ZOOM2:
        case ID_CAPTURESETTING_ZOOM3:
        case ID_WINDOW_EXIT:
            return true;
        default:
            return false;
    }
}

void CCalcrestEmulatorDlg::OnCommand(int commandId) {
    switch (commandId) {
        case ID_TOOLS_CAPTURESCREEN:
        case ID_TOOLBAR_CAPTURE:
            CaptureScreen();
            break;
        case ID_CAPTURESETTING_OUTERFRAME:
        case ID_TOOLBAR_CAPTUREFRAME:
            OnCaptureSettingOuterFrame();
            break;
        case ID_CAPTURESETTING_ZOOM1:
            OnCaptureSettingZoom(1);
            break;
        case ID_CAPTURESETTING_ZOOM2:
            OnCaptureSettingZoom(2);
            break;
        case ID_CAPTURESETTING_ZOOM3:
            OnCaptureSettingZoom(3);
            break;
        case ID_WINDOW_EXIT:
            OnWindowExit();
            break;
        default:
            break;
    }
}

namespace {

// Adds the items this window handles; separators only between shown items.
void AddItems(QMenu* menu, const std::vector<MenuItem>& items, CCalcrestEmulatorDlg& window) {
    bool separatorPending = false;
    auto addPendingSeparator = [&] {
        if (separatorPending && !menu->actions().isEmpty()) menu->addSeparator();
        separatorPending = false;
    };
    for (const MenuItem& item : items) {
        if (!item.sub.empty()) {
            auto* sub = new QMenu(QString::fromUtf8(item.text), menu);
            AddItems(sub, item.sub, window);
            if (sub->actions().isEmpty()) {
                delete sub;
                continue;
            }
            addPendingSeparator();
            menu->addMenu(sub);
        } else if (item.id == kSeparator) {
            separatorPending = true;
        } else if (window.HandlesCommand(item.id)) {
            addPendingSeparator();
            QAction* action = menu->addAction(QString::fromUtf8(item.text));
            action->setData(item.id);
            action->setCheckable(HasCheckMark(item.id));
            const int id = item.id;
            QObject::connect(action, &QAction::triggered, menu,
                             [&window, id] { window.OnCommand(id); });
        }
    }
    QObject::connect(menu, &QMenu::aboutToShow, menu,
                     [&window, menu] { window.OnInitMenuPopup(menu); });
}

}  // namespace

void CCalcrestEmulatorDlg::BuildMenuBar() {
    for (const MenuItem& top : MenuBarItems()) {
        auto* menu = new QMenu(QString::fromUtf8(top.text), menuBar_);
        AddItems(menu, top.sub, *this);
        if (menu->actions().isEmpty()) {
            delete menu;
            continue;
        }
        menuBar_->addMenu(menu);
    }
}

void CCalcrestEmulatorDlg::OnInitMenuPopup(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        switch (action->data().toInt()) {
            case ID_CAPTURESETTING_OUTERFRAME:
                action->setChecked(settings_->FRAME != 0);
                break;
            case ID_CAPTURESETTING_ZOOM1:
                action->setChecked(settings_->CAPTZOOM == 1);
                break;
            case ID_CAPTURESETTING_ZOOM2:
                action->setChecked(settings_->CAPTZOOM == 2);
                break;
            case ID_CAPTURESETTING_ZOOM3:
                action->setChecked(settings_->CAPTZOOM == 3);
                break;
            default:
                break;  // items without a rule keep their state
        }
    }
}

void CCalcrestEmulatorDlg::CaptureScreen() {
    if (back_.isNull()) return;
    emu::U8Control::Vram vram{};
    sim_.ReadDataMemory(emu::LCD_VRAM_ADDR, emu::LCD_VRAM_SIZE, vram.data());
    CaptureToClipboard(&back_, vram.data(), settings_->CAPTZOOM, settings_->FRAME != 0,
                       BusyFlag ? true : false);
}

void CCalcrestEmulatorDlg::OnCaptureSettingOuterFrame() {
    settings_->FRAME = settings_->FRAME != 0 ? 0 : 1;
    settings_->WriteSetting(SETTING_FRAME);
    SyncToolBarChecks(ID_TOOLBAR_CAPTUREFRAME);
}

void CCalcrestEmulatorDlg::OnCaptureSettingZoom(int zoom) {
    settings_->CAPTZOOM = zoom;
    settings_->WriteSetting(SETTING_CAPTZOOM);
}

void CCalcrestEmulatorDlg::OnWindowExit() { close(); }

void CCalcrestEmulatorDlg::SyncToolBarChecks(int commandId) {
    if (!mainToolBar_) return;
    if (commandId == ID_TOOLBAR_CAPTUREFRAME) {
        mainToolBar_->CheckButton(ID_TOOLBAR_CAPTUREFRAME, settings_->FRAME != 0);
    }
}
