#pragma once

#include <QRect>
#include <QSize>

#include "WinTypes.h"

// Where the main window opens: the stored rectangle when it has a positive
// size, else `defaultSize` at (0, 0); then shifted, keeping its size, into
// the primary monitor's work area (not at all when that area is empty). The stored values come
// from the settings file and may be anything: a stored size larger than the
// work area is cut to it, so a damaged file never yields a window off the
// screen or one too large to draw.
QRect InitialPlacement(const RECT& stored, QSize defaultSize, const QRect& workArea);
