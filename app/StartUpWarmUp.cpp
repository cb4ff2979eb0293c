#include "StartUpWarmUp.h"

#include <fontconfig/fontconfig.h>

#include "platform/Resample.h"

// FcInit builds the process's one configuration; a later FcInit (Qt's)
// finds it there. Two at once are safe: one configuration wins. The
// resampler loads once, whichever thread asks first.
StartUpWarmUp::StartUpWarmUp()
    : thread_([] {
          FcInit();
          platform::LoadResampler();
      }) {}

StartUpWarmUp::~StartUpWarmUp() { thread_.join(); }
