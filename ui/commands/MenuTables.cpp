/*
 * Holds the menus as constant tables: sub-menu entries point to the item arrays defined above
 * them, and two accessors hand out the roots. All of it has static storage, so the returned span
 * and reference, and the spans nested in them, stay valid for the whole run.
 */
#include "ui/commands/CommandIds.h"
#include "ui/commands/MenuTable.h"

namespace kv::ui::commands {

namespace {

// The null text is harmless because AddItems checks the id first and never reads a separator's
// text.
constexpr MenuItem kSeparator{nullptr, kMenuSeparator, {}};

constexpr MenuItem kWindow[] = {
    {"&Normal", ID_WINDOW_NORMAL, {}},
    {"&Fit", ID_WINDOW_FIT, {}},
    kSeparator,
    {"&Pop-up Display", ID_WINDOW_POPUPDISPLAY, {}},
    kSeparator,
    {"&Exit", ID_WINDOW_EXIT, {}},
};

// The access keys here are the digits, so "x&2 Zoom" is chosen with 2. The array must stand before
// kTools, which refers to it.
constexpr MenuItem kCaptureSetting[] = {
    {"&Outer Frame", ID_CAPTURESETTING_OUTERFRAME, {}}, kSeparator,
    {"x&1 Zoom", ID_CAPTURESETTING_ZOOM1, {}},          {"x&2 Zoom", ID_CAPTURESETTING_ZOOM2, {}},
    {"x&3 Zoom", ID_CAPTURESETTING_ZOOM3, {}},
};

constexpr MenuItem kTools[] = {
    {"&Capture Screen", ID_TOOLS_CAPTURESCREEN, {}},
    {"Capture &Setting", kMenuPopup, kCaptureSetting},
    kSeparator,
    {"&KeyLog", ID_TOOLS_KEYLOG, {}},
};

constexpr MenuItem kHelp[] = {
    {"&Manual", ID_HELP_MANUAL, {}},
    {"&Emulator Manual", ID_HELP_EMULATORMANUAL, {}},
    kSeparator,
    {"Auto Notification of &Update", ID_HELP_AUTONOTIFICATION, {}},
    kSeparator,
    {"&License", ID_HELP_LICENSE, {}},
    {"&About", ID_APP_ABOUT, {}},
};

constexpr MenuItem kMainMenu[] = {
    {"&Window", kMenuPopup, kWindow},
    {"&Tools", kMenuPopup, kTools},
    {"&Help", kMenuPopup, kHelp},
};

constexpr MenuItem kKeyLogPopupItems[] = {
    {"&Copy", ID_POPUP_COPY, {}},
    {"&Select All", ID_POPUP_SELECTALL, {}},
    kSeparator,
    {"Clear &All", ID_POPUP_CLEARALL, {}},
};

constexpr MenuItem kKeyLogPopup{"POPUP MENU", kMenuPopup, kKeyLogPopupItems};

}  // namespace

std::span<const MenuItem> MainMenuTable() { return kMainMenu; }

const MenuItem& KeyLogPopupMenu() { return kKeyLogPopup; }

}  // namespace kv::ui::commands
