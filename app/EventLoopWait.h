#pragma once

#include <functional>

class QEventLoop;

namespace kv::app {

// Runs the event loop (user input left queued) until a condition holds or a
// time limit passes. Nothing polls: whatever can make the condition true
// calls Check() on the loop's thread as it happens.
class EventLoopWait {
  public:
    EventLoopWait() = default;
    EventLoopWait(const EventLoopWait&) = delete;
    EventLoopWait& operator=(const EventLoopWait&) = delete;

    // True when the condition held, at once or within limitMs.
    bool Run(const std::function<bool()>& condition, int limitMs);
    // Ends the wait in progress when its condition holds now.
    void Check();

  private:
    QEventLoop* loop_ = nullptr;
    const std::function<bool()>* condition_ = nullptr;
};

}  // namespace kv::app
