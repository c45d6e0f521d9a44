// Every message box of the program goes through ShowMessageBox, which a test can watch.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "framework/CString.h"

struct MessageBoxShown {
  HWND owner;
  std::wstring text;
  std::wstring caption;
  UINT type;
};

// Called with each box just before it is shown; an empty observer watches nothing.
void SetMessageBoxObserver(std::function<void(const MessageBoxShown&)> observer);

// Shows a modal message box and returns the id of the button that closed it.
int ShowMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);

// The application's name: the program file's name without its extension.
CString AfxGetAppName();

// A string resource in a box owned by the main window, captioned with the application's
// name; without an icon in `type` it shows the exclamation icon.
int AfxMessageBox(UINT stringId, UINT type = MB_OK);
