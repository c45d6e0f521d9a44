// The default engine pause: a real sleep.
#include "engine/EnginePause.h"

#include "platform/platform.h"

void (*enginePause)(std::uint32_t milliseconds) = platform::sleepMs;
