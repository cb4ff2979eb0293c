#include "ui/windowing/MonitorList.h"

#include <algorithm>

namespace kv::ui::windowing {
namespace {

bool Holds(const RECT& r, int x, int y) {
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

}  // namespace

void MonitorList::RefreshMonitors() { monitors_ = source_.Monitors(); }

int MonitorList::GetWorkAreaAt(RECT& out, int x, int y) const {
    x = std::max(x, 0);
    y = std::max(y, 0);
    for (const MonitorInfo& info : monitors_) {
        if (Holds(info.monitor, x, y)) {
            out = info.work;
            return 1;
        }
    }
    if (!monitors_.empty()) {
        out = monitors_.front().work;
    } else if (auto primary = source_.PrimaryMonitor()) {
        out = primary->work;
    }
    return 0;
}

const MonitorInfo* MonitorList::GetMonitorInfoAt(int index) const {
    if (index < 0 || index >= GetMonitorCount()) return nullptr;
    return &monitors_[static_cast<size_t>(index)];
}

bool MonitorList::MonitorsChanged() {
    if (monitors_.empty()) return false;
    const std::vector<MonitorInfo> before = monitors_;
    RefreshMonitors();
    return monitors_ != before;
}

}  // namespace kv::ui::windowing
