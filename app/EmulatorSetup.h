#pragma once

#include <QString>
#include <string>

#include "emu/host/HostBindings.h"

class ProfileStore;
class StartUpAhead;
namespace kv::face {
class KeySource;
}

// What the main window is built from: the host's bindings to the simulator,
// the firmware and the clock, the application name (the profile's key and
// part of the RAM snapshot), the folder of the RAM snapshot (empty: no
// snapshot is read or written) and the user profile, which must outlive the
// window, as must the two optional parts: the start-up work begun ahead (the
// simulator prepared with these bindings, the snapshot key) and the face's
// keys and skin (null: the companion library's).
struct EmulatorSetup {
    emu::HostBindings bindings;
    QString applicationName;
    std::string snapshotFolder;
    ProfileStore* profile = nullptr;
    StartUpAhead* ahead = nullptr;
    const kv::face::KeySource* keys = nullptr;
};
