#pragma once

#include <memory>
#include <string>
#include <thread>

#include "emu/host/HostBindings.h"

namespace kv::emu::snapshot {
class SnapshotCipher;
}  // namespace kv::emu::snapshot
namespace kv::platform::settings {
class HostSettings;
}  // namespace kv::platform::settings

namespace kv::app {

// Start-up work that needs neither the window nor the display, done on
// threads of its own while the application object connects to the X server
// and the window is built: the simulator's memory map with the firmware image
// (from the start), and the cipher key of the memory snapshot (once the
// profile has given its pass phrase). Each is waited for where it is first
// needed; the threads are joined at destruction at the latest.
class StartUpAhead {
  public:
    explicit StartUpAhead(const emu::host::HostBindings& bindings);
    ~StartUpAhead();
    StartUpAhead(const StartUpAhead&) = delete;
    StartUpAhead& operator=(const StartUpAhead&) = delete;

    // Returns once the simulator has been prepared; from then on the caller's
    // thread may use the simulator.
    void WaitForSimulator();

    // Starts making the snapshot's cipher for this pass phrase.
    void StartSnapshotKey(std::string password);
    // The cipher of one snapshot operation: the one made ahead the first
    // time, when it could be made; otherwise (and every later time) one made
    // now from the settings' pass phrase, whose failure lands in LAST_ER.
    std::unique_ptr<kv::emu::snapshot::SnapshotCipher> TakeSnapshotKey(
        kv::platform::settings::HostSettings& settings);

  private:
    std::thread simulator_;
    std::thread key_;
    std::unique_ptr<kv::emu::snapshot::SnapshotCipher> keyAhead_;
};

}  // namespace kv::app
