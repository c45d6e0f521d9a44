// The tick count that every fade is measured by.
#pragma once

#include <windows.h>

using TickCountSource = DWORD (*)();

// GetTickCount, unless a test sets a clock of its own.
extern TickCountSource fadeTickCount;
