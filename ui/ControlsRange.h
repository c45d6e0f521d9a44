// Which link controls the per-conversation editor may hand to a running conversation.
#pragma once

#include "engine/LinkControls.h"

// True when both directions hold a known delay type (Static or Variable), a delay below
// 5000 ms, a jitter of at most 5000 ms and a loss below 25 %, each read as unsigned, so
// that a negative number typed into a box is refused. The jitter of a Static direction
// must lie in range too.
bool AreControlsInRange(const ConnectionControls& controls);
