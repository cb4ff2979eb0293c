#include "app/FontDatabaseWarmUp.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QStringList>

namespace kv::app {

FontDatabaseWarmUp::FontDatabaseWarmUp()
    : thread_([] {
          QFontDatabase::families();
          // The window's thread loads a font engine of its own for the menu
          // bar's first text (Qt keeps them per thread), but the code that
          // matches, loads, shapes and draws it is the process's: run once
          // here, it is in memory by then.
          QImage scratch(64, 16, QImage::Format_RGB32);
          QPainter painter(&scratch);
          painter.drawText(0, 12, QStringLiteral("Edit View"));
      }) {}

FontDatabaseWarmUp::~FontDatabaseWarmUp() { thread_.join(); }

}  // namespace kv::app
