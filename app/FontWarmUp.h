#pragma once

#include <thread>

namespace kv::app {

// Loads the system's font configuration on a thread of its own while the
// application object connects to the display. The window's menu bar needs
// the fonts before the window can be shown; the configuration is the slow
// part of that, and nothing else is waiting for it. Joined at destruction.
class FontWarmUp {
  public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

  private:
    std::thread thread_;
};

}  // namespace kv::app
