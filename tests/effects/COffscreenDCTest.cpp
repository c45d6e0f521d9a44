// The off-screen device context, drawn into a target whose pixels the test reads: the
// picture lands on the target only at the end, in the target's logical coordinates,
// with the background colour where nothing was drawn.
#include <gtest/gtest.h>

#include "effects/COffscreenDC.h"
#include "tests/effects/PixelTarget.h"

namespace {

constexpr COLORREF kOld = RGB(9, 9, 9);          // the target before the paint
constexpr COLORREF kBackground = RGB(200, 10, 40);  // the target's background colour
constexpr COLORREF kInk = RGB(10, 220, 30);

// Which of the three colours each device pixel of the target must show.
void ExpectPixels(const PixelTarget& target, const RECT& copied, const RECT& drawn) {
  for (int y = 0; y < target.Height(); ++y) {
    for (int x = 0; x < target.Width(); ++x) {
      const POINT p{x, y};
      const COLORREF expected = PtInRect(&drawn, p) ? kInk : PtInRect(&copied, p) ? kBackground : kOld;
      ASSERT_EQ(target.At(x, y), expected) << "device pixel " << x << "," << y;
    }
  }
}

TEST(COffscreenDCTest, PictureReachesTheTargetAtTheEndOnly) {
  PixelTarget target(40, 30);
  target.Fill(kOld);
  SetBkColor(target.dc.m_hDC, kBackground);
  const RECT area{10, 5, 30, 25};  // not at the origin
  {
    COffscreenDC offscreen(&target.dc, &area);
    offscreen.FillSolidRect(12, 7, 4, 3, kInk);
    EXPECT_EQ(target.At(12, 7), kOld) << "nothing shows before the copy";
    EXPECT_EQ(target.At(20, 20), kOld);
  }
  ExpectPixels(target, area, RECT{12, 7, 16, 10});
}

// One logical unit is two pixels. Under the isotropic mapping the extents depend on the
// order they are set in: the window's first, then the viewport's, as on the target.
TEST(COffscreenDCTest, ScaledMappingModesKeepLogicalCoordinates) {
  const struct {
    int mode;
    SIZE window, viewport;
  } mappings[] = {{MM_ANISOTROPIC, {1, 1}, {2, 2}}, {MM_ISOTROPIC, {1, 2}, {2, 4}}};
  for (const auto& mapping : mappings) {
    SCOPED_TRACE(testing::Message() << "mapping mode " << mapping.mode);
    PixelTarget target(40, 30);
    target.Fill(kOld);
    SetBkColor(target.dc.m_hDC, kBackground);
    SetMapMode(target.dc.m_hDC, mapping.mode);
    SetWindowExtEx(target.dc.m_hDC, mapping.window.cx, mapping.window.cy, nullptr);
    SetViewportExtEx(target.dc.m_hDC, mapping.viewport.cx, mapping.viewport.cy, nullptr);
    const RECT area{3, 2, 15, 12};
    {
      COffscreenDC offscreen(&target.dc, &area);
      offscreen.FillSolidRect(5, 4, 2, 3, kInk);
    }
    ExpectPixels(target, RECT{6, 4, 30, 24}, RECT{10, 8, 14, 14});
  }
}

TEST(COffscreenDCTest, AxisPointingUpStillGetsABitmap) {
  PixelTarget target(40, 30);
  target.Fill(kOld);
  SetBkColor(target.dc.m_hDC, kBackground);
  SetMapMode(target.dc.m_hDC, MM_ANISOTROPIC);
  SetWindowExtEx(target.dc.m_hDC, 1, -1, nullptr);
  SetViewportExtEx(target.dc.m_hDC, 1, 1, nullptr);  // logical y grows upwards
  const RECT area{4, -2, 20, -12};                   // device rows 2 to 11
  {
    COffscreenDC offscreen(&target.dc, &area);
    offscreen.FillSolidRect(6, -4, 3, -2, kInk);  // device rows 4 and 5
  }
  ExpectPixels(target, RECT{4, 2, 20, 12}, RECT{6, 4, 9, 6});
}

TEST(COffscreenDCTest, NullRectangleTakesTheClipBox) {
  PixelTarget target(40, 30);
  target.Fill(kOld);
  SetBkColor(target.dc.m_hDC, kBackground);
  HRGN clip = CreateRectRgn(5, 6, 25, 20);
  SelectClipRgn(target.dc.m_hDC, clip);
  DeleteObject(clip);
  { COffscreenDC offscreen(&target.dc, nullptr); }
  SelectClipRgn(target.dc.m_hDC, nullptr);
  ExpectPixels(target, RECT{5, 6, 25, 20}, RECT{});
}

TEST(COffscreenDCTest, EmptyRectangleCopiesNothing) {
  PixelTarget target(20, 20);
  target.Fill(kOld);
  SetBkColor(target.dc.m_hDC, kBackground);
  for (const RECT& area : {RECT{5, 5, 5, 15}, RECT{5, 5, 15, 5}}) {
    COffscreenDC offscreen(&target.dc, &area);
    offscreen.FillSolidRect(0, 0, 20, 20, kInk);
  }
  ExpectPixels(target, RECT{}, RECT{});
}

TEST(COffscreenDCTest, PrinterTargetIsDrawnOnDirectlyAndKept) {
  PixelTarget target(20, 20);
  target.Fill(kOld);
  SetBkColor(target.dc.m_hDC, kBackground);
  target.dc.m_bPrinting = TRUE;
  const HDC handle = target.dc.m_hDC;
  const RECT area{2, 2, 12, 12};
  {
    COffscreenDC offscreen(&target.dc, &area);
    EXPECT_EQ(offscreen.m_hDC, handle);
    EXPECT_EQ(target.At(2, 2), kBackground) << "the fill lands at once";
    offscreen.FillSolidRect(4, 4, 2, 2, kInk);
    EXPECT_EQ(target.At(4, 4), kInk);
  }
  EXPECT_EQ(target.dc.m_hDC, handle);
  EXPECT_EQ(target.dc.m_hAttribDC, handle);
  EXPECT_EQ(GetObjectType(handle), static_cast<DWORD>(OBJ_MEMDC)) << "not deleted";
  ExpectPixels(target, area, RECT{4, 4, 6, 6});
  target.dc.m_bPrinting = FALSE;
}

}  // namespace
