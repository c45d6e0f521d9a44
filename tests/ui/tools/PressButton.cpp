// Presses a button of another program's window, as a click would: for scripts that
// drive the real program under Wine (scripts/screenshot opens the about box with it).
// Usage: quorvane_press_button "<window caption>" <button id>
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  HWND window = FindWindowW(nullptr, argv[1]);
  HWND button = window != nullptr ? GetDlgItem(window, static_cast<int>(wcstol(argv[2], nullptr, 10))) : nullptr;
  if (button == nullptr) return 1;
  return PostMessageW(button, BM_CLICK, 0, 0) ? 0 : 1;
}
