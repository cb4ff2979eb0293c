#pragma once

#include <QString>
#include <string>

#include "emu/host/HostBindings.h"

namespace kv::ui::settings {
class ProfileStore;
}  // namespace kv::ui::settings
namespace kv::emu::face {
class KeySource;
}  // namespace kv::emu::face

namespace kv::app {

class StartUpAhead;

// What the main window is built from: the host's bindings to the simulator,
// the firmware and the clock, the application name (the profile's key and
// part of the RAM snapshot), the folder of the RAM snapshot (empty: no
// snapshot is read or written) and the user profile, which must outlive the
// window, as must the two optional parts: the start-up work begun ahead (the
// simulator prepared with these bindings, the snapshot key) and the face's
// keys and skin (null: the companion library's).
struct EmulatorSetup {
    emu::host::HostBindings bindings;
    QString applicationName;
    std::string snapshotFolder;
    ui::settings::ProfileStore* profile = nullptr;
    StartUpAhead* ahead = nullptr;
    const emu::face::KeySource* keys = nullptr;
};

}  // namespace kv::app
