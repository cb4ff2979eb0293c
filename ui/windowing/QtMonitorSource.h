#pragma once

#include "ui/windowing/MonitorSource.h"

namespace kv::ui::windowing {

// The screens of the running QGuiApplication; the work area is the screen's
// available geometry.
class QtMonitorSource final : public MonitorSource {
  public:
    std::vector<MonitorInfo> Monitors() const override;
    std::optional<MonitorInfo> PrimaryMonitor() const override;
};

}  // namespace kv::ui::windowing
