#pragma once

#include <QIcon>
#include <QImage>
#include <functional>
#include <vector>

namespace kv::app {

// An icon whose pictures `paint` makes on a thread of its own, started now:
// set as the application's icon at once, it hands its pictures out when a
// window first asks for them, waiting for the painting only if it is still
// going. Painting the application icon took 2 to 3 ms of the window's thread
// before the first picture. Made once the application object exists.
QIcon IconPaintedAhead(std::function<std::vector<QImage>()> paint);

}  // namespace kv::app
