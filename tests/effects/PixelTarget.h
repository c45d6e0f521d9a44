// A 32-bit top-down DIB section selected into a memory context: a drawing target whose
// pixels a test reads straight from memory.
#pragma once

#include <windows.h>

#include <cstdint>

#include "framework/CDC.h"

class PixelTarget {
 public:
  PixelTarget(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<std::uint32_t*>(bits);
    dc.CreateCompatibleDC(nullptr);
    original_ = dc.SelectObject(bitmap_);
  }
  ~PixelTarget() {
    dc.SelectObject(original_);
    DeleteObject(bitmap_);
  }
  PixelTarget(const PixelTarget&) = delete;
  PixelTarget& operator=(const PixelTarget&) = delete;

  // The pixel at device coordinates, as a COLORREF (0xBBGGRR).
  COLORREF At(int x, int y) const {
    GdiFlush();
    const std::uint32_t bgrx = bits_[y * width_ + x];
    return RGB((bgrx >> 16) & 0xFF, (bgrx >> 8) & 0xFF, bgrx & 0xFF);
  }
  void Fill(COLORREF color) const { dc.FillSolidRect(0, 0, width_, height_, color); }
  // What a window's client area shows now, from its top-left corner.
  void CopyFrom(HWND window) const {
    HDC windowDC = GetDC(window);
    BitBlt(dc.m_hDC, 0, 0, width_, height_, windowDC, 0, 0, SRCCOPY);
    ReleaseDC(window, windowDC);
  }
  int Width() const { return width_; }
  int Height() const { return height_; }

  CDC dc;

 private:
  int width_, height_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ original_ = nullptr;
  std::uint32_t* bits_ = nullptr;
};
