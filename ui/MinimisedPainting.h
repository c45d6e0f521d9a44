// How the program's dialogs paint while minimised.
#pragma once

#include <windows.h>

#include "framework/CWnd.h"

// Erases the icon's background, then draws `icon` centred in the client area; draws no
// icon when it is null.
void PaintMinimised(CWnd& window, HICON icon);
