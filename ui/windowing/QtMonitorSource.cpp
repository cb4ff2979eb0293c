/*
 * Turns Qt's screens into MonitorInfo records. Both queries build their result through Describe,
 * so the primary monitor gets the same record whether it is met in the list or asked for alone.
 * Nothing is cached: each call reads the screens as they are at that moment.
 */
#include "ui/windowing/QtMonitorSource.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace kv::ui::windowing {
namespace {

// Device names keep at most 31 characters, as the monitor records always had.
constexpr qsizetype kDeviceNameLength = 31;

RECT ToRect(const QRect& r) {
    // QRect::right() is left + width - 1, so the exclusive edge is computed from the width: left 0
    // and width 1920 give right 1920.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

MonitorInfo Describe(const QScreen* screen) {
    MonitorInfo info;
    info.monitor = ToRect(screen->geometry());
    info.work = ToRect(screen->availableGeometry());
    info.flags = screen == QGuiApplication::primaryScreen() ? kMonitorPrimary : 0;
    info.device = screen->name().left(kDeviceNameLength).toStdU16String();
    return info;
}

}  // namespace

std::vector<MonitorInfo> QtMonitorSource::Monitors() const {
    std::vector<MonitorInfo> monitors;
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != nullptr) monitors.push_back(Describe(screen));
    }
    return monitors;
}

std::optional<MonitorInfo> QtMonitorSource::PrimaryMonitor() const {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr) return std::nullopt;
    return Describe(primary);
}

}  // namespace kv::ui::windowing
