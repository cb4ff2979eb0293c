#include "app/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QStringList>

namespace kv::app {

// FcInit builds the process's one configuration; a later FcInit (Qt's)
// finds it there. Two at once are safe: one configuration wins.
std::jthread WarmUpFontConfiguration() {
    return std::jthread([] { FcInit(); });
}

std::jthread WarmUpFontDatabase() {
    return std::jthread([] {
        QFontDatabase::families();
        // The window's thread loads a font engine of its own for the menu
        // bar's first text (Qt keeps them per thread), but the code that
        // matches, loads, shapes and draws it is the process's: run once here,
        // it is in memory by then.
        QImage scratch(64, 16, QImage::Format_RGB32);
        QPainter painter(&scratch);
        painter.drawText(0, 12, QStringLiteral("Edit View"));
    });
}

}  // namespace kv::app
