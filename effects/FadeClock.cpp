// The fades' clock.
#include "effects/FadeClock.h"

TickCountSource fadeTickCount = &::GetTickCount;
