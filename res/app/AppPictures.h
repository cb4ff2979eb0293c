#pragma once

#include <QIcon>
#include <QImage>
#include <vector>

namespace kv::res::app {

// Pictures of the front end that are ours to draw: the toolbars' button
// strips (17 x 15 cells on cyan, the transparent colour) and the
// application icon. Drawn in code, so no picture file is kept.

// The strip of a toolbar bitmap (130, 133, 149 or 153); a null image for
// any other number.
QImage ToolBarBitmap(int bitmapId);

// The application icon in the sizes a window manager asks for.
QIcon AppIcon();

// The application icon's pictures, one a size (AppIcon's). A thread may paint
// them once the application object exists (a painter reads its font).
std::vector<QImage> AppIconPictures();

}  // namespace kv::res::app
