#pragma once

namespace kv::app {

// Chooses how Qt meets the desktop; call before the QApplication is made.
//
// High DPI: scaling is off, so one Qt pixel is one screen pixel. The face,
// the display dots and the stored window rectangles all count screen pixels;
// with scaling on, a rectangle saved on one monitor would mean another size
// on the next, and the face would be resampled twice.
//
// Menu bar: always the window's own, never the desktop's global menu; the
// window's sizes count it.
//
// X11: window placement needs X11 (Wayland does not let a program place its
// windows), so a Wayland session uses the xcb platform when an X server and
// the xcb plugin are there. An explicit QT_QPA_PLATFORM always wins.
void ApplyPlatformPolicy();

}  // namespace kv::app
