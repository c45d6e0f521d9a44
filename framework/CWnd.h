// The window base class: binds an object to a window, routes the window's messages
// through the class's message map, and wraps the window calls the program makes.
#pragma once

#include <windows.h>

#include "framework/MessageMap.h"

class CDataExchange;

class CWnd {
 public:
  CWnd() = default;
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;

  // Binding: the object's map sees the window's messages first, the rest go on to the
  // window's own procedure. The binding ends when the window is destroyed.
  BOOL SubclassWindow(HWND window);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();
  static CWnd* FromHandlePermanent(HWND window);  // the bound object, or null

  virtual const MessageMap* GetMessageMap() const { return &messageMap; }
  static const MessageMap messageMap;

  // Passes the message being handled to the window's own procedure.
  LRESULT Default();
  // The window's own handling of a timer tick.
  void OnTimer(UINT_PTR) { Default(); }

  // Data exchange: FALSE loads the controls, TRUE saves them.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* pDX);

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const { return ::SendMessageW(m_hWnd, message, wParam, lParam); }
  HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
  BOOL SetWindowText(const wchar_t* text) const { return ::SetWindowTextW(m_hWnd, text); }
  BOOL EnableWindow(BOOL enable = TRUE) const { return ::EnableWindow(m_hWnd, enable); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  BOOL GetClientRect(RECT* rect) const { return ::GetClientRect(m_hWnd, rect); }
  HMENU GetSystemMenu(BOOL revert) const { return ::GetSystemMenu(m_hWnd, revert); }
  HICON SetIcon(HICON icon, BOOL bigIcon) const { return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon))); }
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs) const { return ::SetTimer(m_hWnd, id, elapseMs, nullptr); }
  BOOL KillTimer(UINT_PTR id) const { return ::KillTimer(m_hWnd, id); }
  BOOL InvalidateRect(const RECT* rect, BOOL erase = TRUE) const { return ::InvalidateRect(m_hWnd, rect, erase); }

  // A box's text as a signed 32-bit decimal number: 0 for text that is no number and
  // for numbers outside the signed range.
  int GetDlgItemInt(int id) const;
  // Shows a signed decimal number.
  BOOL SetDlgItemInt(int id, int value) const;

  // A modal message box owned by this window.
  int MessageBox(const wchar_t* text, const wchar_t* caption, UINT type = MB_OK) const;

 private:
  struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };

  static LRESULT CALLBACK StandardWindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  WNDPROC m_superProc = nullptr;  // the window's own procedure
  CurrentMessage m_current{};     // what Default() passes on
};
