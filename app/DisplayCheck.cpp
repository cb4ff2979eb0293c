/*
 * Judges from environment variables alone whether a window could open, without trying to connect
 * to a display.
 */
#include "app/DisplayCheck.h"

#include <cstdlib>

namespace kv::app {

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    // Set but empty counts as unset: with only DISPLAY="" the message is still returned.
    return value != nullptr && *value != '\0';
}

}  // namespace

std::string MissingDisplayReason() {
    if (Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM")) return {};
    return "kv770lt-emulator: there is no display to show the window on (DISPLAY is not set). "
           "Start it from a desktop session, or without a screen under Xvfb: "
           "xvfb-run -a kv770lt-emulator";
}

}  // namespace kv::app
