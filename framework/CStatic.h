// A static control: text or picture.
#pragma once

#include "framework/CWnd.h"

class CStatic : public CWnd {
 public:
  // Shows a bitmap in a picture control; returns the bitmap shown before.
  HBITMAP SetBitmap(HBITMAP bitmap) const { return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap))); }
};
