#include "ui/windowing/QtOneShotTimer.h"

QtOneShotTimer::QtOneShotTimer() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Fire(); });
}
