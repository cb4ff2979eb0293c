#include "ui/commands/CommandIds.h"
#include "ui/toolbar/ToolBarButton.h"

namespace kv::ui::toolbar {

namespace {

constexpr ToolBarButton kMain[] = {
    {ui::commands::ID_TOOLBAR_NORMAL, 0, 110},        // "Normal"
    {ui::commands::ID_TOOLBAR_FIT, 1, 111},           // "Fit"
    {ui::commands::ID_TOOLBAR_POPUPDISPLAY, 2, 112},  // "Pop-up Display"
    {ui::commands::ID_TOOLBAR_CAPTURE, 3, 113},       // "Capture"
    {ui::commands::ID_TOOLBAR_KEYLOG, 4, 115},        // "Keylog"
};

constexpr ToolBarButton kPopup[] = {
    {ui::commands::ID_TOOLBAR_CAPTURE, 0, 113},
    {ui::commands::ID_TOOLBAR_KEYLOG, 1, 115},
};

constexpr ToolBarButton kKeyLog[] = {
    {ui::commands::ID_KEYLOG_COPY, 0, 125},        {ui::commands::ID_KEYLOG_SELECTALL, 1, 126},
    {ui::commands::ID_KEYLOG_CLEARALL, 2, 127},    {ui::commands::ID_KEYLOG_FONTLARGER, 3, 128},
    {ui::commands::ID_KEYLOG_FONTSMALLER, 4, 129},
};

constexpr ToolBarButton kQr[] = {
    {ui::commands::ID_QR_NORMAL, 0, 122},
    {ui::commands::ID_QR_FIT, 1, 123},
    {ui::commands::ID_QR_CAPTURE, 2, 124},
};

}  // namespace

std::span<const ToolBarButton> MainToolBarButtons() { return kMain; }
std::span<const ToolBarButton> PopupToolBarButtons() { return kPopup; }
std::span<const ToolBarButton> KeyLogToolBarButtons() { return kKeyLog; }
std::span<const ToolBarButton> QrToolBarButtons() { return kQr; }

}  // namespace kv::ui::toolbar
