#pragma once

#include <optional>
#include <vector>

#include "ui/windowing/MonitorInfo.h"

namespace kv::ui::windowing {

// Where MonitorList learns the monitors: the Qt screens in the program,
// a fixed list in tests.
class MonitorSource {
  public:
    virtual ~MonitorSource() = default;
    // Every monitor, in the system's order.
    virtual std::vector<MonitorInfo> Monitors() const = 0;
    // The primary monitor, when the system has one.
    virtual std::optional<MonitorInfo> PrimaryMonitor() const = 0;
};

}  // namespace kv::ui::windowing
