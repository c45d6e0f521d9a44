// The fader's window, the set clock and the pixel capture.
#include "tests/effects/FaderFixture.h"

#include "tests/effects/PixelTarget.h"

namespace {

// The time the replaced clock reports; a file-level value, so SetClock can be static and every
// fixture reads the same one.
DWORD clockNow = 0;
DWORD SetClockNow() { return clockNow; }

}  // namespace

void FaderFixture::SetUp() {
  // Saved before the swap so TearDown can put the real clock source back, even when a later step
  // of SetUp fails.
  savedClock_ = fadeTickCount;
  fadeTickCount = &SetClockNow;
  clockNow = 100000;
  window_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"Static", L"window text", WS_POPUP, 20,
                            20, kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window_, nullptr);
  ASSERT_TRUE(fader_.SubclassWindow(window_));
  ShowWindow(window_, SW_SHOWNOACTIVATE);
}

void FaderFixture::TearDown() {
  if (window_ != nullptr) DestroyWindow(window_);
  fadeTickCount = savedClock_;
}

void FaderFixture::SetClock(DWORD now) { clockNow = now; }

std::vector<COLORREF> FaderFixture::Paint() {
  // FALSE asks for no erase, and UpdateWindow paints at once, so the capture that follows sees the
  // finished paint.
  InvalidateRect(window_, nullptr, FALSE);
  UpdateWindow(window_);
  return Shown();
}

std::vector<COLORREF> FaderFixture::Shown() const {
  PixelTarget copy(kWidth, kHeight);
  // Row-major order here matches At's index, y * kWidth + x.
  copy.CopyFrom(window_);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) pixels.push_back(copy.At(x, y));
  }
  return pixels;
}
