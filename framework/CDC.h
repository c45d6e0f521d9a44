// A device context: an output handle, an attribute handle and a printing flag. A context
// that the object created or was given with Attach is deleted with the object.
#pragma once

#include <windows.h>

#include "framework/CGdiObject.h"

class CDC {
 public:
  CDC() = default;
  virtual ~CDC() { if (m_hDC != nullptr) ::DeleteDC(Detach()); }
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;        // where drawing goes
  HDC m_hAttribDC = nullptr;  // where attributes and coordinate conversions are read
  BOOL m_bPrinting = FALSE;

  HDC GetSafeHdc() const { return m_hDC; }
  BOOL Attach(HDC dc) { return dc != nullptr && m_hDC == nullptr ? (m_hDC = m_hAttribDC = dc, TRUE) : FALSE; }
  HDC Detach() { HDC dc = m_hDC; m_hDC = m_hAttribDC = nullptr; return dc; }
  BOOL CreateCompatibleDC(const CDC* other) { return Attach(::CreateCompatibleDC(other != nullptr ? other->m_hDC : nullptr)); }

  // Selecting returns the object replaced, which the caller selects back before deleting.
  HGDIOBJ SelectObject(HGDIOBJ object) const { return ::SelectObject(m_hDC, object); }
  HGDIOBJ SelectObject(const CGdiObject* object) const { return ::SelectObject(m_hDC, object->m_hObject); }

  int SetBkMode(int mode) const { return ::SetBkMode(m_hDC, mode); }
  COLORREF GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
  COLORREF SetTextColor(COLORREF color) const { return ::SetTextColor(m_hDC, color); }
  int DrawText(const wchar_t* text, int length, RECT* rect, UINT format) const { return ::DrawTextW(m_hDC, text, length, rect, format); }
  BOOL DrawIcon(int x, int y, HICON icon) const { return ::DrawIcon(m_hDC, x, y, icon); }
  BOOL BitBlt(int x, int y, int width, int height, const CDC* source, int sourceX, int sourceY, DWORD rop) const { return ::BitBlt(m_hDC, x, y, width, height, source->m_hDC, sourceX, sourceY, rop); }

  // A rectangle filled with one colour; the context's own colours do not change.
  void FillSolidRect(int x, int y, int width, int height, COLORREF color) const;
  // A one-pixel frame on the outermost pixels of the rectangle: top and left edges in
  // the first colour, right and bottom edges in the second.
  void Draw3dRect(int x, int y, int width, int height, COLORREF topLeft, COLORREF bottomRight) const;

  int GetClipBox(RECT* rect) const { return ::GetClipBox(m_hDC, rect); }
  int GetMapMode() const { return ::GetMapMode(m_hAttribDC); }
  int SetMapMode(int mode) const { return ::SetMapMode(m_hDC, mode); }
  SIZE GetWindowExt() const { SIZE extent{}; ::GetWindowExtEx(m_hAttribDC, &extent); return extent; }
  SIZE GetViewportExt() const { SIZE extent{}; ::GetViewportExtEx(m_hAttribDC, &extent); return extent; }
  BOOL SetWindowExt(int cx, int cy) const { return ::SetWindowExtEx(m_hDC, cx, cy, nullptr); }
  BOOL SetViewportExt(int cx, int cy) const { return ::SetViewportExtEx(m_hDC, cx, cy, nullptr); }
  BOOL SetWindowOrg(int x, int y) const { return ::SetWindowOrgEx(m_hDC, x, y, nullptr); }
  BOOL LPtoDP(POINT* points, int count) const { return ::LPtoDP(m_hAttribDC, points, count); }
  BOOL DPtoLP(POINT* points, int count) const { return ::DPtoLP(m_hAttribDC, points, count); }
};
