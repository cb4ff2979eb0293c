#pragma once

#include <cstdint>
#include <string>

#include "platform/wintypes/WinTypes.h"

namespace kv::ui::windowing {

inline constexpr uint32_t kMonitorPrimary = 1;

// One display monitor as the system reports it. Rectangles are in virtual
// desktop pixels with exclusive right and bottom edges; the work area is the
// monitor less the panels and docks.
struct MonitorInfo {
    RECT monitor;
    RECT work;
    uint32_t flags = 0;  // kMonitorPrimary for the primary monitor
    std::u16string device;

    friend bool operator==(const MonitorInfo&, const MonitorInfo&) = default;
};

}  // namespace kv::ui::windowing
