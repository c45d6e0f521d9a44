// The engine's fixed pauses (the error pause, the stop's polls and waits) all go
// through this one setting, so tests can record and shorten them.
#pragma once

#include <cstdint>

// Defaults to a real sleep of the given milliseconds.
extern void (*enginePause)(std::uint32_t milliseconds);
