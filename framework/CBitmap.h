// A bitmap.
#pragma once

#include "framework/CGdiObject.h"

class CBitmap : public CGdiObject {
 public:
  // Returns Attach's result for the bitmap that the system creates, compatible with the given
  // context.
  BOOL CreateCompatibleBitmap(HDC compatibleWith, int width, int height) { return Attach(::CreateCompatibleBitmap(compatibleWith, width, height)); }
  HBITMAP GetSafeHandle() const { return static_cast<HBITMAP>(m_hObject); }
};
