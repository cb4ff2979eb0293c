// The main window's side of the QR-code window. While the firmware shows a
// QR code it asks, at every key wait, for the window to show it (wParam 1,
// lParam the kind); when the QR display ends, or the calculator is reset, it
// says so (wParam 0). A window the user closed stays closed until then.
//
//   state                 | wParam 1             | wParam 0         | user closes
//   allowed, no window    | open the window      | stays            | -
//   allowed, window open  | new content, picture | close the window | close; not allowed
//   not allowed           | nothing              | allowed          | -
#include "app/CCalcrestEmulatorDlg.h"
#include "ui/qr/QRDialog.h"
#include "ui/settings/ProfileSettings.h"

namespace kv::app {

platform::messages::LRESULT CCalcrestEmulatorDlg::OnEmuQrDisplay(
    platform::messages::WPARAM wParam, platform::messages::LPARAM lParam) {
    if (wParam == 0) {
        QrAllowed = 1;
        CloseQrWindow();
        return 0;
    }
    if (QrAllowed == 0) return 0;
    // A window whose closing is on its way counts as closed.
    if (QrWindow != nullptr && QrWindow->ClosedByUser()) return 0;
    // A reset or a QR end may have dropped the text since the message was
    // sent: the QR display is over then.
    const std::shared_ptr<const std::string> text = QrText();
    if (!text) return 0;
    const bool opening = QrWindow == nullptr;
    if (opening) {
        QrWindow = new ui::qr::QRDialog(AsToolWindowOwner());
        QrWindow->Create();
    }
    QrWindow->SetQrContent(static_cast<int32_t>(lParam), *text);
    const emu::host::U8Control::Vram vram = VramCopy();
    QrWindow->ShowQrPicture(vram.data(), false);
    if (opening) KeepKeyboardAfterToolOpened();
    return 0;
}

platform::messages::LRESULT CCalcrestEmulatorDlg::OnEmuQrClosed(platform::messages::WPARAM,
                                                                platform::messages::LPARAM) {
    if (QrWindow == nullptr || !QrWindow->ClosedByUser()) return 0;
    CloseQrWindow();
    QrAllowed = 0;
    return 0;
}

void CCalcrestEmulatorDlg::CloseQrWindow() {
    if (QrWindow == nullptr) return;
    QrWindow->DestroyWindow();
    // The next QR window and the next start take the zoom it had.
    settings_->QR_ZOOM = QrWindow->Zoom;
    // Deleted once the event that closed it is done with it.
    QrWindow->deleteLater();
    QrWindow = nullptr;
    KeepKeyboardAfterToolClosed();
}

}  // namespace kv::app
