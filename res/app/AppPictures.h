#pragma once

#include <QIcon>
#include <QImage>

namespace kv::res::app {

// Pictures of the front end that are ours to draw: the toolbars' button
// strips (17 x 15 cells on cyan, the transparent colour) and the
// application icon. Drawn in code, so no picture file is kept.

// The strip of a toolbar bitmap (130, 133, 149 or 153); a null image for
// any other number.
QImage ToolBarBitmap(int bitmapId);

// The application icon in the sizes a window manager asks for.
QIcon AppIcon();

}  // namespace kv::res::app
