/*
 * Wires a single-shot QTimer to Fire, so one Start gives at most one timeout.
 */
#include "ui/windowing/QtOneShotTimer.h"

namespace kv::ui::windowing {

QtOneShotTimer::QtOneShotTimer() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Fire(); });
}

}  // namespace kv::ui::windowing
