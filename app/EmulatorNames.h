#pragma once

#include <QString>

namespace kv::app {

// The model name: the settings section, part of every window title and of
// the RAM snapshot. Exactly "kv-770LT".
QString GetModelName();

// "kv-770LT Emulator": the main window's title, by which a second copy of the
// program finds the running one.
QString BuildEmulatorTitle();

// The program version, 01.00.0000.0000.
QString GetVersionString();

// The guard name that keeps a second copy of the program from starting.
QString SingleInstanceName();

}  // namespace kv::app
