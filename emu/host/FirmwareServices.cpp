// The firmware's requests, served on the simulator thread inside the callback.
#include <algorithm>
#include <array>
#include <cstring>

#include "emu/host/U8Control.h"

namespace kv::emu::host {
namespace {

constexpr std::int32_t kReasonService = 2;
// A key wait gives up after 36 periods of 15 ms without a key.
constexpr std::uint32_t kKeyWaitMs = 36 * 15;
constexpr std::uint32_t kTextChunk = 4096;
constexpr std::uint32_t kDataMemoryEnd = 0x90000;  // one past the last data address

}  // namespace

namespace {

// The host whose callback runs on this thread, if any.
thread_local const U8Control* t_callbackHost = nullptr;

}  // namespace

// Counts a callback in progress, so a stop can wait for it to return.
class U8Control::CallbackScope {
  public:
    explicit CallbackScope(U8Control& host) : host_(host), outer_(t_callbackHost) {
        std::lock_guard lock(host_.callbackLock_);
        ++host_.callbacksInFlight_;
        t_callbackHost = &host_;
    }
    ~CallbackScope() {
        t_callbackHost = outer_;
        std::lock_guard lock(host_.callbackLock_);
        if (--host_.callbacksInFlight_ == 0) host_.callbackDone_.notify_all();
    }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

  private:
    U8Control& host_;
    const U8Control* outer_;
};

void U8Control::WaitForCallbacks() {
    if (t_callbackHost == this) return;  // a stop from inside the callback
    std::unique_lock lock(callbackLock_);
    callbackDone_.wait(lock, [&] { return callbacksInFlight_ == 0; });
}

void U8Control::OnSimulatorEvent(std::int32_t reason, void* user) {
    auto* self = static_cast<U8Control*>(user);
    CallbackScope scope(*self);
    self->resetsAtRequest_ = self->resets_;
    self->BusyFlag = false;
    if (reason != kReasonService) return;
    std::uint8_t code = self->ReadByte(EMU_MBOX_COMMAND);
    switch (code) {
        case EMU_SVC_KEY_WAIT:
            self->ServeKeyWait();
            break;
        case EMU_SVC_BUSY_POLL:
            self->ServeBusyPoll();
            break;
        case EMU_SVC_NOTICE:
            self->ServeNotice();
            break;
        case EMU_SVC_REPAINT:
            self->ServeRepaint();
            break;
        case EMU_SVC_QR_TEXT_LARGE:
            self->ServeFetchText(QR_KIND_LARGE);
            break;
        case EMU_SVC_QR_END:
            self->ServeClearText();
            break;
        case EMU_SVC_QR_TEXT_SMALL:
            self->ServeFetchText(QR_KIND_SMALL);
            break;
        default:
            self->ServeTimerWait();
            break;
    }
}

// The wait ends the moment a key is queued, or after 36 x 15 ms without
// one. A reset meanwhile (the reset key pressed on the window) restarts the
// firmware, and a stop switches it off: the wait then ends at once without an
// answer, leaving later keys queued for the restarted firmware.
void U8Control::ServeKeyWait() {
    RefreshVramCopy();
    if (auto text = QrText()) {
        // The handler reads the text through QrText(); a reset meanwhile
        // leaves it null there, never dangling.
        Send(platform::messages::WM_EMU_QR_DISPLAY, 1, QrKind());
    }
    Send(platform::messages::WM_EMU_LCD_UPDATE);

    std::int32_t id0 = 0;
    std::int32_t id1 = 0;
    bool gotKey = false;
    bool timedOut = false;
    for (;;) {
        if (Interrupted()) return;
        if (PopKey(id0, id1)) {
            gotKey = true;
            break;
        }
        if (timedOut) break;
        timedOut = !bindings_.clock->Pause(PauseKind::KeyWait, kKeyWaitMs, waker_,
                                           [this] { return QueueCount() > 0 || Interrupted(); });
    }
    if (gotKey && bindings_.isResetKey(id0, id1)) {
        ResetAll();  // the firmware starts again; no key byte, no interrupt
        return;
    }
    WriteByte(EMU_MBOX_KEY0, static_cast<std::uint8_t>(id0 & 0xFF));
    WriteByte(EMU_MBOX_KEY1, static_cast<std::uint8_t>(id1 & 0xFF));
    RaiseInterrupt(gotKey ? XI0INT_BIT : TM0INT_BIT);
}

// A reset or stop while the display update is handled ends the poll as it
// ends a key wait: no key is taken and the mailbox, which now belongs to the
// restarted firmware, gets no answer.
void U8Control::ServeBusyPoll() {
    RefreshVramCopy();
    BusyFlag = true;
    Send(platform::messages::WM_EMU_LCD_UPDATE);
    if (Interrupted()) return;
    std::uint8_t answer = 0;
    if (TakeBreakKey()) {
        BusyFlag = false;
        EmptyQueue();
        answer = 1;
    }
    WriteByte(EMU_MBOX_COMMAND, answer);
    RaiseInterrupt(TM0INT_BIT);
}

void U8Control::ServeNotice() {
    Send(platform::messages::WM_EMU_SERVICE_NOTICE);
    RaiseInterrupt(TM0INT_BIT);
}

void U8Control::ServeRepaint() {
    RefreshVramCopy();
    Send(platform::messages::WM_PAINT);
    RaiseInterrupt(TM0INT_BIT);
}

void U8Control::ServeFetchText(std::int32_t kind) {
    {
        std::lock_guard lock(qrLock_);
        qrKind_ = kind;
    }
    std::string text = ReadMailboxText();
    if (!text.empty()) {
        auto fresh = std::make_shared<const std::string>(std::move(text));
        std::lock_guard lock(qrLock_);
        qrText_.swap(fresh);  // the old text goes when `fresh` does, outside the lock
    }
    RaiseInterrupt(TM0INT_BIT);
}

// The text is read in chunks of 4096 bytes until a chunk holds its NUL. It
// ends at the end of data memory at the latest, so a text without a NUL can
// neither run on nor ask for more memory than the calculator has.
std::string U8Control::ReadMailboxText() {
    std::string text;
    std::array<char, kTextChunk + 1> chunk;
    for (std::uint32_t address = EMU_MBOX_TEXT; address < kDataMemoryEnd;) {
        std::uint32_t size = std::min(kTextChunk, kDataMemoryEnd - address);
        chunk.fill(0);
        bindings_.sim.ReadDataMemory(address, size, chunk.data());
        std::size_t length = strnlen(chunk.data(), size);
        text.append(chunk.data(), length);
        if (length < size) break;
        address += size;
    }
    return text;
}

void U8Control::ServeClearText() {
    FreeQrText();
    Send(platform::messages::WM_EMU_QR_DISPLAY, 0, 0);
    RaiseInterrupt(TM0INT_BIT);
}

void U8Control::ServeTimerWait() {
    std::uint8_t low = ReadByte(TIMER0_DATA_ADDR);
    std::uint8_t high = ReadByte(TIMER0_DATA_ADDR + 1);
    unsigned count = high * 256u + low;
    double product = count * 0.125;  // one count is 0.125 ms
    auto milliseconds = product > 0 ? static_cast<std::uint32_t>(product) : 1u;
    // A reset or a stop ends the wait at once: the firmware that waited is gone.
    bindings_.clock->Pause(PauseKind::TimerWait, milliseconds, waker_,
                           [this] { return Interrupted(); });
    if (Interrupted()) return;
    RaiseInterrupt(TM0INT_BIT);
    WriteByte(EMU_MBOX_KEY0, 0);
    WriteByte(EMU_MBOX_KEY1, 0);
}

}  // namespace kv::emu::host
