// The firmware's requests, served on the simulator thread inside the callback.
#include <algorithm>
#include <array>
#include <cstring>

#include "emu/host/U8Control.h"

namespace emu {
namespace {

constexpr std::int32_t kReasonService = 2;
constexpr std::uint32_t kKeyPollMs = 15;
constexpr int kKeyPolls = 36;
constexpr std::uint32_t kTextChunk = 4096;
constexpr std::uint32_t kDataMemoryEnd = 0x90000;  // one past the last data address

}  // namespace

// Counts a callback in progress for the host's destructor.
class U8Control::CallbackScope {
  public:
    explicit CallbackScope(U8Control& host) : host_(host) {
        std::lock_guard lock(host_.callbackLock_);
        ++host_.callbacksInFlight_;
    }
    ~CallbackScope() {
        std::lock_guard lock(host_.callbackLock_);
        if (--host_.callbacksInFlight_ == 0) host_.callbackDone_.notify_all();
    }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

  private:
    U8Control& host_;
};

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

// A reset during the wait (the reset key pressed on the window) restarts the
// firmware: the wait ends at its next poll, leaving later keys queued for the
// restarted firmware and no interrupt pending for it.
void U8Control::ServeKeyWait() {
    RefreshVramCopy();
    if (auto text = QrText()) {
        // The handler reads the text through QrText(); a reset meanwhile
        // leaves it null there, never dangling.
        Send(platform::WM_EMU_QR_DISPLAY, 1, QrKind());
    }
    Send(platform::WM_EMU_LCD_UPDATE);

    std::int32_t id0 = 0;
    std::int32_t id1 = 0;
    bool gotKey = false;
    for (int polls = 0; polls < kKeyPolls; ++polls) {
        if (stopping_) return;  // the calculator is being switched off
        if (ResetSinceRequest()) return;
        if (PopKey(id0, id1)) {
            gotKey = true;
            break;
        }
        bindings_.clock->Pause(PauseKind::KeyPoll, kKeyPollMs);
    }
    if (gotKey && bindings_.isResetKey(id0, id1)) {
        ResetAll();  // the firmware starts again; no key byte, no interrupt
        return;
    }
    WriteByte(EMU_MBOX_KEY0, static_cast<std::uint8_t>(id0 & 0xFF));
    WriteByte(EMU_MBOX_KEY1, static_cast<std::uint8_t>(id1 & 0xFF));
    RaiseInterrupt(gotKey ? XI0INT_BIT : TM0INT_BIT);
}

void U8Control::ServeBusyPoll() {
    RefreshVramCopy();
    BusyFlag = true;
    Send(platform::WM_EMU_LCD_UPDATE);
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
    Send(platform::WM_EMU_SERVICE_NOTICE);
    RaiseInterrupt(TM0INT_BIT);
}

void U8Control::ServeRepaint() {
    RefreshVramCopy();
    Send(platform::WM_PAINT);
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
    Send(platform::WM_EMU_QR_DISPLAY, 0, 0);
    RaiseInterrupt(TM0INT_BIT);
}

void U8Control::ServeTimerWait() {
    std::uint8_t low = ReadByte(TIMER0_DATA_ADDR);
    std::uint8_t high = ReadByte(TIMER0_DATA_ADDR + 1);
    unsigned count = high * 256u + low;
    double product = count * 0.125;  // one count is 0.125 ms
    auto milliseconds = product > 0 ? static_cast<std::uint32_t>(product) : 1u;
    bindings_.clock->Pause(PauseKind::TimerWait, milliseconds);
    if (ResetSinceRequest()) return;  // the firmware that waited is gone
    RaiseInterrupt(TM0INT_BIT);
    WriteByte(EMU_MBOX_KEY0, 0);
    WriteByte(EMU_MBOX_KEY1, 0);
}

}  // namespace emu
