// Device contexts and GDI objects: fills, frames, selection and ownership.
#include <gtest/gtest.h>

#include "framework/CBitmap.h"
#include "framework/CDC.h"
#include "framework/CFont.h"

namespace {

TEST(GdiTest, FillAndFrameDrawTheirColoursOnly) {
  CDC screen;
  screen.Attach(GetDC(nullptr));
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(screen.m_hDC, 10, 8));
  // The screen context is needed only to create the compatible context and bitmap, so it is
  // released right after.
  ReleaseDC(nullptr, screen.Detach());
  // SelectObject returns the previously selected bitmap, which is put back at the end so the test
  // bitmap does not stay selected in the memory context.
  HGDIOBJ original = memory.SelectObject(&bitmap);
  ASSERT_NE(original, nullptr);

  const COLORREF back = RGB(1, 2, 3), light = RGB(200, 0, 0), dark = RGB(0, 0, 200);
  const COLORREF bkBefore = memory.GetBkColor();
  memory.FillSolidRect(0, 0, 10, 8, back);
  // The fill must not leave the fill colour behind as the context's background colour.
  EXPECT_EQ(memory.GetBkColor(), bkBefore) << "a fill leaves the context's colours alone";
  memory.Draw3dRect(0, 0, 10, 8, light, dark);
  // On the 10 by 8 bitmap, the light colour covers the top row and left column, and the dark
  // colour covers column 9 and row 7, including the corners (9,0) and (0,7).
  const struct {
    int x, y;
    COLORREF expected;
  } pixels[] = {
      {0, 0, light}, {8, 0, light}, {0, 6, light},  // top and left edges
      {9, 0, dark},  {9, 7, dark},  {0, 7, dark},   // right and bottom edges own the corners
      {1, 1, back},  {8, 6, back},                  // the inside is untouched
  };
  for (const auto& p : pixels) {
    EXPECT_EQ(GetPixel(memory.m_hDC, p.x, p.y), p.expected) << p.x << "," << p.y;
  }
  // Putting the original back returns the test bitmap's handle, which shows it was the selected
  // object all along.
  EXPECT_EQ(memory.SelectObject(original), bitmap.GetSafeHandle());
}

TEST(GdiTest, ObjectOwnsItsHandleAndIgnoresNone) {
  HGDIOBJ handle = nullptr;
  {
    CFont font;
    // Attaching no handle and deleting when nothing is held both report false instead of acting.
    EXPECT_FALSE(font.Attach(nullptr));
    EXPECT_FALSE(font.DeleteObject());
    LOGFONTW description{};
    description.lfHeight = -12;
    ASSERT_TRUE(font.CreateFontIndirect(&description));
    handle = font.GetSafeHandle();
    EXPECT_EQ(GetObjectType(handle), static_cast<DWORD>(OBJ_FONT));
  }
  // A type of 0 means the handle no longer names a GDI object, so the font object deleted it when
  // it went out of scope.
  EXPECT_EQ(GetObjectType(handle), 0u) << "deleted with its object";
}

}  // namespace
