#pragma once

#include <vector>

#include "ui/windowing/MonitorSource.h"

namespace kv::ui::windowing {

// The list of monitors with their work areas, as of the last refresh. The
// windows look up the work area under a point to fit or keep themselves on a
// monitor; the main window compares the list with a fresh one to notice
// monitors that were added, removed or moved. User-interface thread only.
class MonitorList {
  public:
    // Empty until the first RefreshMonitors. The source must outlive the list.
    explicit MonitorList(const MonitorSource& source) : source_(source) {}

    // Rebuilds the list from the source.
    void RefreshMonitors();

    // Writes to out the work area of the first monitor, in list order, that
    // holds (x, y) (left and top edges inside, right and bottom outside),
    // negative coordinates taken as 0, and returns 1. When none holds it:
    // the first monitor's work area and 0. With no monitor listed: the
    // primary monitor's work area, or out unchanged when there is none, and 0.
    int GetWorkAreaAt(RECT& out, int x, int y) const;

    // The entry at index, or null outside 0 .. count-1.
    const MonitorInfo* GetMonitorInfoAt(int index) const;
    int GetMonitorCount() const { return static_cast<int>(monitors_.size()); }
    const std::vector<MonitorInfo>& Monitors() const { return monitors_; }

    // Rebuilds the list and tells whether the count or any entry differs.
    // An empty list stays empty and reports no change.
    bool MonitorsChanged();

    // Frees the entries, as when the main window goes away.
    void Clear() { monitors_.clear(); }

  private:
    const MonitorSource& source_;
    std::vector<MonitorInfo> monitors_;
};

}  // namespace kv::ui::windowing
