// A fading text control on a window of its own, a clock the test sets, and the
// control's painted pixels.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "effects/CFadingText.h"
#include "effects/FadeClock.h"

// The control with its members open to the tests.
class TestableFader : public CFadingText {
 public:
  using CFadingText::m_drawShadow;
  using CFadingText::m_fadeDuration;
  using CFadingText::m_fadeEnd;
  using CFadingText::m_fadeSteps;
  using CFadingText::m_mainText;
  using CFadingText::m_mainTextColor;
  using CFadingText::m_pMainFont;
  using CFadingText::m_pSideFont;
  using CFadingText::m_sideText;
  using CFadingText::m_sideTextColor;
  using CFadingText::m_startTick;
  using CFadingText::m_timerPeriod;
};

class FaderFixture : public testing::Test {
 public:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 30;

 protected:
  void SetUp() override;
  void TearDown() override;

  // The clock reads `now` from here on.
  static void SetClock(DWORD now);
  // Paints the control now and returns its client area's pixels, row by row.
  std::vector<COLORREF> Paint();
  // The pixels that the control shows, without asking for a paint.
  std::vector<COLORREF> Shown() const;
  static COLORREF At(const std::vector<COLORREF>& pixels, int x, int y) { return pixels[y * kWidth + x]; }

  HWND window_ = nullptr;
  TestableFader fader_;

 private:
  TickCountSource savedClock_ = nullptr;
};
