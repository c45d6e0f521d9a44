// Windows Sockets for the whole process.
#pragma once

#include <windows.h>

// Starts Windows Sockets, version 1.1, and ends its use when the program exits.
// FALSE when the library cannot start or does not offer version 1.1.
BOOL AfxSocketInit();
