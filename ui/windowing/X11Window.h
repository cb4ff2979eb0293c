#pragma once

class QWidget;

// What the main window asks of an X11 window manager directly, where Qt has
// no word for it. Everything is a no-op on other platforms.
namespace kv::ui::windowing::x11 {

// Asks the window manager to keep the part of the window beyond the base
// size within the aspect ratios minWidth:minHeight to maxWidth:maxHeight
// while the user drags its frame. Keeps the size hints Qt set; Qt writes
// them anew at every geometry change of its own, so call this again after.
void SetAspectHints(QWidget& window, int minWidth, int minHeight, int maxWidth, int maxHeight,
                    int baseWidth, int baseHeight);

// Whether a pointer button is held now, also while the window manager
// holds the pointer for a drag of a frame.
bool PointerButtonHeld();

}  // namespace kv::ui::windowing::x11
