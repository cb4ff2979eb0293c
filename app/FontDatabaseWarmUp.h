#pragma once

#include <thread>

namespace kv::app {

// Fills Qt's font database (the list of the system's fonts, which the menu
// bar's size first needs) on a thread of its own while the window's other
// parts are made, and draws a word there, so that the code of text is in
// memory before the menu bar's first. Qt's font database is thread-safe: a
// user of it on the user-interface thread waits for the filling or finds it
// done. Made after the application object (a painter's font is the
// application's), joined at destruction, before that goes.
class FontDatabaseWarmUp {
  public:
    FontDatabaseWarmUp();
    ~FontDatabaseWarmUp();
    FontDatabaseWarmUp(const FontDatabaseWarmUp&) = delete;
    FontDatabaseWarmUp& operator=(const FontDatabaseWarmUp&) = delete;

  private:
    std::thread thread_;
};

}  // namespace kv::app
