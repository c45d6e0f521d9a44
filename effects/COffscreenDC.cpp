// The off-screen device context: its surface, and the one copy at the end.
#include "effects/COffscreenDC.h"

#include <cstdlib>

COffscreenDC::COffscreenDC(CDC* target, const RECT* rect)
    : m_pTargetDC(target), m_offScreen(!target->m_bPrinting) {
  if (rect != nullptr) {
    m_drawRect = *rect;
  } else {
    target->GetClipBox(&m_drawRect);
  }
  if (m_offScreen && !CreateSurface()) m_offScreen = FALSE;
  if (!m_offScreen) ShareTarget();
  FillSolidRect(m_drawRect.left, m_drawRect.top, m_drawRect.right - m_drawRect.left,
                m_drawRect.bottom - m_drawRect.top, target->GetBkColor());
}

bool COffscreenDC::CreateSurface() {
  if (!CreateCompatibleDC(m_pTargetDC)) return false;
  POINT corners[2] = {{m_drawRect.left, m_drawRect.top}, {m_drawRect.right, m_drawRect.bottom}};
  m_pTargetDC->LPtoDP(corners, 2);
  // A mapping mode whose axis points the other way gives a negative device size.
  const int width = std::abs(corners[1].x - corners[0].x);
  const int height = std::abs(corners[1].y - corners[0].y);
  if (!m_bitmap.CreateCompatibleBitmap(m_pTargetDC->m_hDC, width, height)) {
    ::DeleteDC(Detach());
    return false;
  }
  m_pOldBitmap = SelectObject(&m_bitmap);
  SetMapMode(m_pTargetDC->GetMapMode());
  const SIZE windowExtent = m_pTargetDC->GetWindowExt();
  SetWindowExt(windowExtent.cx, windowExtent.cy);  // the window extent before the viewport's
  const SIZE viewportExtent = m_pTargetDC->GetViewportExt();
  SetViewportExt(viewportExtent.cx, viewportExtent.cy);
  // The caller's top-left logical point falls on the bitmap's first pixel. The caller's
  // rectangle is kept as it is: converting it to pixels and back can lose a unit.
  SetWindowOrg(m_drawRect.left, m_drawRect.top);
  return true;
}

void COffscreenDC::ShareTarget() {
  m_bPrinting = m_pTargetDC->m_bPrinting;
  m_hDC = m_pTargetDC->m_hDC;
  m_hAttribDC = m_pTargetDC->m_hAttribDC;
}

COffscreenDC::~COffscreenDC() {
  if (m_offScreen) {
    (void)m_pTargetDC->BitBlt(m_drawRect.left, m_drawRect.top, m_drawRect.right - m_drawRect.left,
                              m_drawRect.bottom - m_drawRect.top, this, m_drawRect.left,
                              m_drawRect.top, SRCCOPY);
    // m_bitmap may not be deleted while it is selected.
    SelectObject(m_pOldBitmap);
  } else {
    Detach();  // the target's handles are borrowed
  }
}
