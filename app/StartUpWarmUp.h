#pragma once

#include <thread>

// Loads, on a thread of its own, what the window's first picture needs and
// what takes long to load, while the main thread connects to the display
// and builds the window: first the system's font configuration (the menu
// bar needs the fonts before the window can be sized), then the picture
// resampler with OpenCV (the display is drawn with it). Nothing waits for
// the thread but what needs its work. Joined at destruction.
class StartUpWarmUp {
  public:
    StartUpWarmUp();
    ~StartUpWarmUp();
    StartUpWarmUp(const StartUpWarmUp&) = delete;
    StartUpWarmUp& operator=(const StartUpWarmUp&) = delete;

  private:
    std::thread thread_;
};
