// A device context for painting without flicker: everything is drawn into an
// off-screen bitmap with the target's logical coordinates, and the finished picture
// reaches the target in one copy when the object is destroyed. A printer target (and a
// target for which no off-screen bitmap can be made) is drawn on directly.
#pragma once

#include <windows.h>

#include "framework/CBitmap.h"
#include "framework/CDC.h"

class COffscreenDC : public CDC {
 public:
  // `rect` is in the target's logical units; null stands for the target's clip box.
  // The area starts filled with the target's background colour. The target must
  // outlive the object.
  COffscreenDC(CDC* target, const RECT* rect = nullptr);
  ~COffscreenDC() override;

 private:
  // Builds the memory context and its bitmap; false when either cannot be made.
  bool CreateSurface();
  void ShareTarget();

  CBitmap m_bitmap;
  HGDIOBJ m_pOldBitmap = nullptr;  // what the memory context held before m_bitmap
  CDC* m_pTargetDC;
  RECT m_drawRect{};  // as the caller gave it: the copy's area, in logical units
  BOOL m_offScreen;
};
