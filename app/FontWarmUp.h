#pragma once

#include <thread>

namespace kv::app {

// Font work started on a thread of its own while the window's thread does
// something else; each thread is joined when the returned object goes.

// Loads the system's font configuration while the application object
// connects to the display. The window's menu bar needs the fonts before the
// window can be shown; the configuration is the slow part of that, and
// nothing else is waiting for it.
std::jthread WarmUpFontConfiguration();

// Fills Qt's font database (the list of the system's fonts, which the menu
// bar's size first needs) while the window's other parts are made, and draws
// a word there, so that the code of text is in memory before the menu bar's
// first. Qt's font database is thread-safe: a user of it on the
// user-interface thread waits for the filling or finds it done. Started after
// the application object (a painter's font is the application's) and joined
// before that goes.
std::jthread WarmUpFontDatabase();

}  // namespace kv::app
