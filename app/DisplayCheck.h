#pragma once

#include <string>

namespace kv::app {

// Why the window cannot be shown, told before Qt is started: Qt ends a
// program that finds no display with an abort and a hint to reinstall it.
// Empty when a display may be there: DISPLAY or WAYLAND_DISPLAY is set, or
// QT_QPA_PLATFORM names a platform of its own.
std::string MissingDisplayReason();

}  // namespace kv::app
