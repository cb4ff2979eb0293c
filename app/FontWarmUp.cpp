#include "app/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace kv::app {

// FcInit builds the process's one configuration; a later FcInit (Qt's)
// finds it there. Two at once are safe: one configuration wins.
FontWarmUp::FontWarmUp() : thread_([] { FcInit(); }) {}

FontWarmUp::~FontWarmUp() { thread_.join(); }

}  // namespace kv::app
