// The device context's fills.
#include "framework/CDC.h"

// A new brush is made for each call and deleted right after the fill, so the brush selected into
// the context stays untouched.
void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color) const {
  const RECT area{x, y, x + width, y + height};
  HBRUSH brush = ::CreateSolidBrush(color);
  ::FillRect(m_hDC, &area, brush);
  ::DeleteObject(brush);
}

void CDC::Draw3dRect(int x, int y, int width, int height, COLORREF topLeft,
                     COLORREF bottomRight) const {
  // With width 4, the top edge fills x to x+2 and the right edge fills x+3 at full height, so both
  // far corners take the second colour.
  FillSolidRect(x, y, width - 1, 1, topLeft);
  FillSolidRect(x, y, 1, height - 1, topLeft);
  FillSolidRect(x + width - 1, y, 1, height, bottomRight);
  FillSolidRect(x, y + height - 1, width, 1, bottomRight);
}
