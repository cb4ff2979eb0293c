// The simulator host: sets up the simulator for the calculator's memory map,
// has the firmware image loaded, resets, starts and stops the calculator, and
// serves the firmware's requests on the simulator thread.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "emu/host/CalcAddresses.h"
#include "emu/host/HostBindings.h"
#include "emu/host/KeyCodeRX.h"
#include "platform/messages/WindowHandle.h"

namespace kv::emu::host {

class U8Control : public KeyCodeRX {
  public:
    using Vram = std::array<std::uint8_t, LCD_VRAM_SIZE>;

    /// Touches neither the simulator nor calculator memory.
    explicit U8Control(const HostBindings& bindings);
    /// Stops the simulator (as StopSimulator) and drops the QR text.
    ~U8Control();

    // --- User-interface thread ---

    /// Configures, loads, resets and starts the simulator; once it returns the
    /// firmware runs and the services send their messages to `mainWindow`.
    /// `prepared`: PrepareSimulator has run to its end already, and is skipped.
    void SetUpSimulator(platform::messages::WindowHandle mainWindow, bool prepared = false);
    /// The part of the set-up that needs no host and no window: the memory
    /// map, the interrupt table, the mailbox cleared and the firmware image in
    /// code memory. Registers no callback and neither resets nor starts the
    /// CPU, so it can run on another thread ahead of SetUpSimulator while the
    /// window is built; nothing else may use the simulator meanwhile.
    static void PrepareSimulator(const HostBindings& bindings);
    /// Clears the mailbox key bytes and the display memory, resets the CPU
    /// (data memory keeps its contents) and drops the QR text.
    void ResetSimulator();
    /// The full reset: ends the QR display, empties the key queue, then
    /// ResetSimulator. Also run on the simulator thread for a queued reset key.
    void ResetAll();
    /// SimStop; a key or timer wait in progress gives up at once. Returns when
    /// no callback runs any more, and none starts later. A callback may be
    /// waiting in a send to the calling thread: close the main window's
    /// message registration first. Also safe inside the callback itself.
    void StopSimulator();
    /// The three parts of the ROM identification, for buffers of 7, 3 and 5
    /// units: two texts of the firmware image and four hexadecimal digits.
    void ReadRomVersion(char16_t* part1, char16_t* part2, char16_t* part3);
    /// Converts a NUL-terminated code-page text into `out` (`size` units),
    /// cut to fit and always terminated when `size` > 0; returns the units
    /// the whole text needs with its terminator, limited to `size`.
    static std::int32_t CopyAnsiToWide(const char* text, char16_t* out, std::int32_t size);
    // CALC_RAM_SIZE bytes each; false when the simulator refused the access,
    // so a failed read is never taken for the calculator's memory.
    bool WriteCalcRam(const std::uint8_t* ram);
    bool ReadCalcRam(std::uint8_t* ram);

    // --- Any thread ---

    /// The display memory as the last service (or reset) left it.
    Vram VramCopy() const;
    /// The QR code's text; null when there is none, also when a reset or a
    /// QR end dropped it after a WM_EMU_QR_DISPLAY (1, kind) was sent: the
    /// QR display has then ended and the message is stale.
    std::shared_ptr<const std::string> QrText() const;
    /// QR_KIND_SMALL or QR_KIND_LARGE.
    std::int32_t QrKind() const;
    platform::messages::WindowHandle MainWindow() const { return mainWindow_; }

    // --- Simulator thread ---

    /// The callback registered with the simulator; `user` is the U8Control.
    static void OnSimulatorEvent(std::int32_t reason, void* user);
    /// Copies the display memory into the host's copy.
    void RefreshVramCopy();
    void FreeQrText();
    /// Takes at most one key; true when it was the break key. Another key is lost.
    bool TakeBreakKey();

  private:
    class CallbackScope;

    void ServeKeyWait();
    void ServeBusyPoll();
    void ServeNotice();
    void ServeRepaint();
    void ServeFetchText(std::int32_t kind);
    void ServeClearText();
    void ServeTimerWait();

    void Send(platform::messages::UINT message, platform::messages::WPARAM wParam = 0,
              platform::messages::LPARAM lParam = 0);
    void RaiseInterrupt(std::uint32_t bit);
    std::uint8_t ReadByte(std::uint32_t address);
    void WriteByte(std::uint32_t address, std::uint8_t value);
    std::string ReadMailboxText();

    HostBindings bindings_;
    platform::messages::WindowHandle mainWindow_;  // written before SimStart only
    std::atomic<bool> stopping_{false};
    // Counts resets, so a service that a reset overtook knows that the
    // firmware which asked for it is gone and must not be answered.
    std::atomic<std::uint32_t> resets_{0};
    std::uint32_t resetsAtRequest_ = 0;  // resets_ when the current callback began
    bool ResetSinceRequest() const { return resets_ != resetsAtRequest_; }
    /// The firmware that asked for the current service is gone or stopping.
    bool Interrupted() const { return stopping_ || ResetSinceRequest(); }
    void WaitForCallbacks();

    // Callbacks in progress, so the host outlives every one of them.
    std::mutex callbackLock_;
    std::condition_variable callbackDone_;
    int callbacksInFlight_ = 0;

    mutable std::mutex vramLock_;  // held only to copy the 2048 bytes
    Vram vramCopy_{};

    mutable std::mutex qrLock_;  // held only to swap the text or read the kind
    std::shared_ptr<const std::string> qrText_;
    std::int32_t qrKind_ = QR_KIND_SMALL;
};

}  // namespace kv::emu::host
