// The clock of a headless run. It hands the keys to the firmware one at a
// time, each at a key wait with an empty queue, and marks the run finished at
// the first such key wait after the last key. Everything happens on the
// simulator thread, so a run does not depend on how fast the machine is. A
// key meant for a busy display that has not come by the next key wait is
// never pressed: the firmware waits for a key, so no busy display can come.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "emu/host/HostClock.h"
#include "emu/host/U8Control.h"
#include "tools/calc-run/KeyNames.h"
#include "tools/calc-run/QrPicture.h"

namespace kv::tools::calc_run {

class KeyFeeder final : public emu::host::HostClock {
  public:
    /// `fast`: timer waits and key polls take no real time.
    KeyFeeder(std::vector<NamedKey> keys, bool fast);

    /// The host whose queue takes the keys; before the simulator starts.
    void Attach(emu::host::U8Control& host) { host_ = &host; }

    bool Pause(emu::host::PauseKind kind, std::uint32_t milliseconds, emu::host::Waker& waker,
               const std::function<bool()>& done) override;

    /// The host drew its busy display (the firmware polls during a long
    /// computation). A key marked atBusy that is next goes into the queue
    /// now, where the poll takes it. Called while the simulator thread
    /// waits for the display update to be handled.
    void OnBusyDisplay();

    /// Busy displays seen so far.
    std::size_t BusyDisplays() const;

    /// Waits until the run has finished; false when `maxWaitMs` passed first.
    bool WaitFinished(int maxWaitMs);

    /// The display as the firmware showed it when the run finished (or now).
    emu::host::U8Control::Vram Display() const;
    /// The QR code the firmware showed then (or now), if any.
    std::optional<QrShown> Qr() const;

    /// Keys handed over so far.
    std::size_t KeysDelivered() const;

    /// The busy keys skipped because no busy display came for them, by name.
    std::vector<std::string> UnusedBusyKeys() const;

  private:
    // At a key wait: queues the next key; false when none is left.
    bool FeedNextKey();
    bool Finished() const;
    std::optional<QrShown> QrNow() const;

    std::vector<NamedKey> keys_;
    bool fast_;
    emu::host::U8Control* host_ = nullptr;

    mutable std::mutex mutex_;
    std::condition_variable finishedChanged_;
    std::size_t next_ = 0;
    std::size_t busyDisplays_ = 0;
    bool finished_ = false;
    std::vector<std::string> unusedBusyKeys_;
    emu::host::U8Control::Vram display_{};
    std::optional<QrShown> qr_;
};

}  // namespace kv::tools::calc_run
