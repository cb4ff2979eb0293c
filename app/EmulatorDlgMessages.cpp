// The main window as the receiver of the host's blocking sends: every
// message runs here, on the user-interface thread, while the sender waits.
#include <QMetaObject>
#include <QThread>

#include "app/CCalcrestEmulatorDlg.h"

namespace {

constexpr platform::WPARAM kQueryVram = 1;
constexpr platform::WPARAM kQueryBusy = 2;

}  // namespace

platform::LRESULT CCalcrestEmulatorDlg::HandleMessage(const platform::Message& message) {
    switch (message.id) {
        case platform::WM_PAINT:
            OnPaint();
            return 0;
        case platform::WM_EMU_SERVICE_NOTICE:
            return OnEmuServiceNotice(message.wParam, message.lParam);
        case platform::WM_EMU_LCD_UPDATE:
            return OnEmuLcdUpdate(message.wParam, message.lParam);
        case platform::WM_EMU_QR_DISPLAY:
            return OnEmuQrDisplay(message.wParam, message.lParam);
        case platform::WM_EMU_QUERY_LCD:
            return OnEmuQueryLcd(message.wParam, message.lParam);
        case platform::WM_EMU_QR_CLOSED:
            return OnEmuQrClosed(message.wParam, message.lParam);
        case platform::WM_EMU_POPUP_CLOSED:
            return OnEmuPopupClosed(message.wParam, message.lParam);
        case platform::WM_EMU_KEYLOG_CLOSED:
            return OnEmuKeyLogClosed(message.wParam, message.lParam);
        case platform::WM_EMU_KEYLOG_FULL:
            return OnEmuKeyLogFull(message.wParam, message.lParam);
        case platform::WM_EMU_UPDATE_RESULT:
            return OnEmuUpdateResult(message.wParam, message.lParam);
        default:
            return 0;
    }
}

bool CCalcrestEmulatorDlg::IsReceiverThread() const { return QThread::currentThread() == thread(); }

void CCalcrestEmulatorDlg::PostToReceiverThread(std::function<void()> task) {
    // Queued with the window as context: dropped if the window goes first.
    if (IsReceiverThread()) {
        QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
        return;
    }
    ++QueuedMessages;
    QMetaObject::invokeMethod(
        this,
        [this, task = std::move(task)] {
            --QueuedMessages;
            task();
        },
        Qt::QueuedConnection);
}

platform::LRESULT CCalcrestEmulatorDlg::OnEmuServiceNotice(platform::WPARAM, platform::LPARAM) {
    return 0;
}

platform::LRESULT CCalcrestEmulatorDlg::OnEmuQueryLcd(platform::WPARAM wParam, platform::LPARAM) {
    if (wParam == kQueryVram) {
        queriedLcd_ = VramCopy();
        return reinterpret_cast<platform::LRESULT>(queriedLcd_.data());
    }
    if (wParam == kQueryBusy) return BusyFlag ? 1 : 0;
    return 0;
}
