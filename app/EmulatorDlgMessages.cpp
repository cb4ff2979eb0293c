// The main window as the receiver of the host's blocking sends: every
// message runs here, on the user-interface thread, while the sender waits.
#include <QMetaObject>
#include <QThread>

#include "app/CCalcrestEmulatorDlg.h"

namespace kv::app {

namespace {

constexpr platform::messages::WPARAM kQueryVram = 1;
constexpr platform::messages::WPARAM kQueryBusy = 2;

}  // namespace

// The value returned here is the sender's answer. An id without a case gives 0, which several
// handlers also return, so a sender cannot tell the two apart.
platform::messages::LRESULT CCalcrestEmulatorDlg::HandleMessage(
    const platform::messages::Message& message) {
    switch (message.id) {
        case platform::messages::WM_PAINT:
            OnPaint();
            return 0;
        case platform::messages::WM_EMU_SERVICE_NOTICE:
            return OnEmuServiceNotice(message.wParam, message.lParam);
        case platform::messages::WM_EMU_LCD_UPDATE:
            return OnEmuLcdUpdate(message.wParam, message.lParam);
        case platform::messages::WM_EMU_QR_DISPLAY:
            return OnEmuQrDisplay(message.wParam, message.lParam);
        case platform::messages::WM_EMU_QUERY_LCD:
            return OnEmuQueryLcd(message.wParam, message.lParam);
        case platform::messages::WM_EMU_QR_CLOSED:
            return OnEmuQrClosed(message.wParam, message.lParam);
        case platform::messages::WM_EMU_POPUP_CLOSED:
            return OnEmuPopupClosed(message.wParam, message.lParam);
        case platform::messages::WM_EMU_KEYLOG_CLOSED:
            return OnEmuKeyLogClosed(message.wParam, message.lParam);
        case platform::messages::WM_EMU_KEYLOG_FULL:
            return OnEmuKeyLogFull(message.wParam, message.lParam);
        case platform::messages::WM_EMU_UPDATE_RESULT:
            return OnEmuUpdateResult(message.wParam, message.lParam);
        default:
            return 0;
    }
}

// Compares the running thread with the one this window object belongs to in Qt.
bool CCalcrestEmulatorDlg::IsReceiverThread() const { return QThread::currentThread() == thread(); }

void CCalcrestEmulatorDlg::PostToReceiverThread(std::function<void()> task) {
    // Queued with the window as context: dropped if the window goes first.
    if (IsReceiverThread()) {
        // Queued even though the caller is already on the right thread, so the task runs from the
        // event loop after the current handler returns, not inside it. It is not counted in
        // QueuedMessages.
        QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
        return;
    }
    // Raised before the task is queued; otherwise the window's thread could run the task and lower
    // the count first.
    ++QueuedMessages;
    QMetaObject::invokeMethod(
        this,
        [this, task = std::move(task)] {
            // Lowered before the task runs, so a task that looks at the count does not find itself
            // in it.
            --QueuedMessages;
            task();
        },
        Qt::QueuedConnection);
}

platform::messages::LRESULT CCalcrestEmulatorDlg::OnEmuServiceNotice(platform::messages::WPARAM,
                                                                     platform::messages::LPARAM) {
    return 0;
}

platform::messages::LRESULT CCalcrestEmulatorDlg::OnEmuQueryLcd(platform::messages::WPARAM wParam,
                                                                platform::messages::LPARAM) {
    if (wParam == kQueryVram) {
        // Kept in a member because the caller gets a bare pointer into it, which a local copy
        // would leave dangling. The next VRAM query overwrites the contents.
        queriedLcd_ = VramCopy();
        return reinterpret_cast<platform::messages::LRESULT>(queriedLcd_.data());
    }
    if (wParam == kQueryBusy) return BusyFlag ? 1 : 0;
    return 0;
}

}  // namespace kv::app
