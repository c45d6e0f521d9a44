// The program's own module, the source of every resource it loads.
#pragma once

#include <windows.h>

inline HINSTANCE AfxGetInstanceHandle() { return GetModuleHandleW(nullptr); }
