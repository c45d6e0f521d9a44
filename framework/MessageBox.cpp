// The program's one way to a message box, and the application's name as its caption.
#include "framework/MessageBox.h"

#include <utility>

#include "framework/CWinApp.h"
#include "framework/CWnd.h"

namespace {

std::function<void(const MessageBoxShown&)>& Observer() {
  // A function-local static is built on first use, so a call made during static initialisation
  // still finds it.
  static std::function<void(const MessageBoxShown&)> observer;
  return observer;
}

}  // namespace

void SetMessageBoxObserver(std::function<void(const MessageBoxShown&)> observer) {
  Observer() = std::move(observer);
}

int ShowMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  // The observer sees each box before it is shown; null text or caption reach it as empty strings,
  // so its record's strings can always be built.
  if (Observer()) Observer()({owner, text ? text : L"", caption ? caption : L"", type});
  return MessageBoxW(owner, text, caption, type);
}

CString AfxGetAppName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // GetModuleFileNameW returns the full buffer size when it truncates, so a length below the
    // size means the whole path fit; otherwise the buffer doubles and the call repeats.
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  // Both separators are accepted: C:\dir\app.exe gives app.exe here.
  const std::size_t nameStart = path.find_last_of(L"\\/");
  std::wstring name = nameStart == std::wstring::npos ? path : path.substr(nameStart + 1);
  // Only the last dot is cut off: my.tool.exe gives my.tool.
  const std::size_t dot = name.find_last_of(L'.');
  if (dot != std::wstring::npos) name.resize(dot);
  return name;
}

int AfxMessageBox(UINT stringId, UINT type) {
  CString text;
  // A missing string leaves the text empty, and the box is still shown.
  text.LoadString(stringId);
  if ((type & MB_ICONMASK) == 0) type |= MB_ICONEXCLAMATION;
  CWinApp* app = AfxGetApp();
  // Owned by the main window when there is one, else by no window.
  HWND owner = app != nullptr && app->m_pMainWnd != nullptr ? app->m_pMainWnd->m_hWnd : nullptr;
  return ShowMessageBox(owner, text.c_str(), AfxGetAppName().c_str(), type);
}
