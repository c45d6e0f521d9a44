// The context of one WM_PAINT: painting begins with the object and ends with it.
#pragma once

#include "framework/CDC.h"
#include "framework/CWnd.h"

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* window) : m_window(window->m_hWnd) { Attach(::BeginPaint(m_window, &m_ps)); }
  ~CPaintDC() override { Detach(); ::EndPaint(m_window, &m_ps); }

  PAINTSTRUCT m_ps{};

 private:
  HWND m_window;
};
