#pragma once

#include <QString>
#include <string>

#include "emu/host/HostBindings.h"

namespace kv::ui::settings {
class ProfileStore;
}  // namespace kv::ui::settings

namespace kv::app {

// What the main window is built from: the host's bindings to the simulator,
// the firmware and the clock, the application name (the profile's key and
// part of the RAM snapshot), the folder of the RAM snapshot (empty: no
// snapshot is read or written) and the user profile, which must outlive the
// window.
struct EmulatorSetup {
    emu::host::HostBindings bindings;
    QString applicationName;
    std::string snapshotFolder;
    ui::settings::ProfileStore* profile = nullptr;
};

}  // namespace kv::app
