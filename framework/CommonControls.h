// The common control classes that the program's dialogs use.
#pragma once

#include <windows.h>

// Registers the list view and the IP address control; must run before the first dialog.
BOOL InitControlClasses();
