#include "app/FontDatabaseWarmUp.h"

#include <QFontDatabase>
#include <QStringList>

namespace kv::app {

FontDatabaseWarmUp::FontDatabaseWarmUp() : thread_([] { QFontDatabase::families(); }) {}

FontDatabaseWarmUp::~FontDatabaseWarmUp() { thread_.join(); }

}  // namespace kv::app
