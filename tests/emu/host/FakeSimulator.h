// A stand-in for the simulator library, the loaders, the companion library's
// key tests and the clock: a flat data memory and one ordered log of every
// call the host makes, messages its main window receives included.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "emu/host/HostBindings.h"
#include "platform/messages/HeadlessReceiver.h"

namespace kv::emu::host::fake {

// Keys as the companion library names them (key matrix bits).
inline constexpr std::int32_t kResetId0 = 0x80, kResetId1 = 0x01;  // ON
inline constexpr std::int32_t kBreakId0 = 0x10, kBreakId1 = 0x08;  // AC

class FakeSimulator final : public HostClock {
  public:
    FakeSimulator();
    ~FakeSimulator() override;

    /// Bindings that reach this stand-in; only one may exist at a time.
    HostBindings Bindings();

    std::uint8_t Byte(std::uint32_t address) const;
    void SetByte(std::uint32_t address, std::uint8_t value);
    void Fill(std::uint32_t address, std::uint32_t length, std::uint8_t value);

    std::vector<std::string> Log() const;
    void ClearLog();
    /// Number of log entries equal to `entry`.
    int Count(const std::string& entry) const;

    /// Calls the registered callback on the calling thread, as the simulator does.
    void Raise(std::int32_t reason);
    /// Stores `code` at the mailbox command byte and raises a service request.
    void Request(std::uint8_t code);

    /// The main window: records every message into the log.
    platform::messages::WindowHandle Window() const { return receiver_.Handle(); }
    /// Runs `task` on the receiver's thread (the user-interface thread) and waits for it.
    void RunOnUi(std::function<void()> task);
    /// Runs on the receiver's thread for each message, after it was logged.
    std::function<void(const platform::messages::Message&)> onMessage;
    /// Runs on the pausing thread for each pause, after it was logged.
    std::function<void(PauseKind, std::uint32_t)> onPause;

    /// Takes no real time: the whole pause passes unless `done` holds once
    /// onPause has run.
    bool Pause(PauseKind kind, std::uint32_t milliseconds, Waker& waker,
               const std::function<bool()>& done) override;

    // Entry points of the library functions.
    void Append(std::string entry);
    std::int32_t Read(std::uint32_t address, std::uint32_t length, void* buffer);
    std::int32_t Write(std::uint32_t address, std::uint32_t length, const void* buffer);
    std::int32_t WriteBit(std::uint32_t address, std::uint32_t bit, std::uint32_t value);
    void Register(SimCallback callback, void* user);

  private:
    mutable std::mutex mutex_;
    std::vector<std::uint8_t> data_;
    std::vector<std::string> log_;
    SimCallback callback_ = nullptr;
    void* user_ = nullptr;
    platform::messages::HeadlessReceiver receiver_;
};

std::string Hex(std::uint32_t value);

}  // namespace kv::emu::host::fake
