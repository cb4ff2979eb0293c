/*
 * Waits in a nested event loop that ends by Check() or by the timer.
 */
#include "app/EventLoopWait.h"

#include <QEventLoop>
#include <QTimer>

namespace kv::app {

bool EventLoopWait::Run(const std::function<bool()>& condition, int limitMs) {
    if (condition()) return true;
    // One wait at a time: a Run made from inside another fails at once unless its condition
    // already holds.
    if (limitMs <= 0 || loop_ != nullptr) return false;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(limitMs);
    loop_ = &loop;
    condition_ = &condition;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    loop_ = nullptr;
    condition_ = nullptr;
    return condition();
}

void EventLoopWait::Check() {
    if (loop_ != nullptr && (*condition_)()) loop_->quit();
}

}  // namespace kv::app
