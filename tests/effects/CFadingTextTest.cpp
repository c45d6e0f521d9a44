// The fading text control on a clock the test sets: the colour at each instant, when
// its timer stops, and the pixels that it paints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "res/resource.h"
#include "tests/effects/FaderFixture.h"

namespace {

constexpr DWORD kStart = 100000;
// A font without antialiasing, so that every text pixel has the text's colour.
const wchar_t kSharpFont[] = L"-16,0,0,0,700,0,0,0,0,0,0,3,0,Tahoma,0";
constexpr COLORREF kPanel = 0xFFD4D4;
constexpr COLORREF kInk = 0xA0280C;

using FadeColorTest = FaderFixture;

TEST_F(FadeColorTest, ColourAtEachInstant) {
  const struct {
    COLORREF back, target;
    int steps;
    DWORD duration;
    FadeEnd end;
    DWORD startTick, elapsed;
    COLORREF expected;
  } cases[] = {
      {0xD2D2D2, 0x3C0000, 100, 1000, Hold, kStart, 0, 0xD2D2D2},
      {0xD2D2D2, 0x3C0000, 100, 1000, Hold, kStart, 100, 0xC3BDBD},
      {0xD2D2D2, 0x3C0000, 100, 1000, Hold, kStart, 500, 0x876A6A},
      {0xD2D2D2, 0x3C0000, 100, 1000, Hold, kStart, 999, 0x3E0303},
      {0xD2D2D2, 0x3C0000, 100, 1000, Hold, kStart, 1000, 0x3C0000},
      {0xD2D2D2, 0x3C0000, 100, 1000, Hold, kStart, 5000, 0x3C0000},
      {0xD2D2D2, 0x3C0000, 100, 1000, Vanish, kStart, 999, 0x3E0303},
      {0xD2D2D2, 0x3C0000, 100, 1000, Vanish, kStart, 1000, 0xD2D2D2},
      {0xD2D2D2, 0x3C0000, 100, 1000, Vanish, kStart, 5000, 0xD2D2D2},
      // The about box's pulsing line: in, hold, out, hidden, and in again.
      {0xFFD4D4, 0xE02020, 100, 3000, Pulse, kStart, 0, 0xFFD4D4},
      {0xFFD4D4, 0xE02020, 100, 3000, Pulse, kStart, 1500, 0xF07A7A},
      {0xFFD4D4, 0xE02020, 100, 3000, Pulse, kStart, 2999, 0xE12222},
      {0xFFD4D4, 0xE02020, 100, 3000, Pulse, kStart, 3000, 0xE02020},
      {0xFFD4D4, 0xE02020, 100, 3000, Pulse, kStart, 6000, 0xE02020},
      {0xFFD4D4, 0xE02020, 100, 3000, Pulse, kStart, 7500, 0xF07A7A},
      {0xFFD4D4, 0xE02020, 100, 3000, Pulse, kStart, 9000, 0xFFD4D4},
      {0xFFD4D4, 0xE02020, 100, 3000, Pulse, kStart, 11999, 0xFFD4D4},
      {0xFFD4D4, 0xE02020, 100, 3000, Pulse, kStart, 13500, 0xF07A7A},
      // Divide before multiply: 53 / 100 * 100 truncates to 52 in the hold phase.
      {0x0000D4, 0x00009F, 100, 1000, Pulse, kStart, 1500, 0x0000A0},
      // With fewer steps the pulse goes past its target and wraps as a byte.
      {0x000000, 0x0000C8, 50, 1000, Pulse, kStart, 1500, 0x000090},
      {0xD2D2D2, 0x3C0000, 50, 1000, Hold, kStart, 499, 0x3F0505},
      {0xD2D2D2, 0x3C0000, 200, 1000, Hold, kStart, 1000, 0x876A6A},
      // elapsed x 100 wraps past 2^32: the fade starts over; the tick count's own wrap does not.
      {0xD2D2D2, 0x3C0000, 100, 1000, Pulse, kStart, 42950173, 0x876A6A},
      {0xD2D2D2, 0x3C0000, 100, 1000, Vanish, kStart, 42950173, 0x876A6A},
      {0xD2D2D2, 0x3C0000, 100, 1000, Hold, 0xFFFFFF00, 500, 0x876A6A},
      // An end that is none of the three keeps the target as Hold does.
      {0xD2D2D2, 0x3C0000, 100, 1000, static_cast<FadeEnd>(7), kStart, 5000, 0x3C0000},
      // No duration or no positive step count: complete from the start, no division.
      {0xD2D2D2, 0x3C0000, 100, 0, Hold, kStart, 0, 0x3C0000},
      {0xD2D2D2, 0x3C0000, 100, 0, Vanish, kStart, 7, 0xD2D2D2},
      {0xD2D2D2, 0x3C0000, 100, 0, Pulse, kStart, 7, 0x3C0000},
      {0xD2D2D2, 0x3C0000, 0, 1000, Vanish, kStart, 500, 0xD2D2D2},
      {0xD2D2D2, 0x3C0000, 0, 1000, Pulse, kStart, 500, 0x3C0000},
      {0xD2D2D2, 0x3C0000, -5, 1000, Hold, kStart, 500, 0x3C0000},
      {0xD2D2D2, 0x3C0000, -5, 1000, Pulse, kStart, 500, 0x3C0000},
  };
  for (const auto& c : cases) {
    fader_.SetAppearance(c.back, c.target, 0, 10, c.duration, c.end);
    SetClock(c.startTick);
    fader_.StartFade(L"text", L"", c.steps, false, L"", L"");
    SetClock(c.startTick + c.elapsed);
    EXPECT_EQ(fader_.FadeColor(c.target), c.expected)
        << std::hex << "back 0x" << c.back << " target 0x" << c.target << std::dec << ", "
        << c.steps << " steps, " << c.duration << " ms, end " << c.end << ", after " << c.elapsed;
  }
}

using FadeTimerTest = FaderFixture;

TEST_F(FadeTimerTest, StopsOnlyAfterTheDurationUnderHold) {
  const struct {
    FadeEnd end;
    DWORD elapsed;
    bool stops;
  } cases[] = {
      {Hold, 999, false},  {Hold, 1000, false},  {Hold, 1001, true},
      {Vanish, 50000, false}, {Pulse, 50000, false}, {static_cast<FadeEnd>(7), 50000, false},
  };
  for (const auto& c : cases) {
    fader_.SetAppearance(kPanel, kInk, 0, 10, 1000, c.end);
    SetClock(kStart);
    fader_.StartFade(L"text", L"", 100, false, L"", L"");
    ValidateRect(window_, nullptr);
    SetClock(kStart + c.elapsed);
    SendMessageW(window_, WM_TIMER, IDT_FADE, 0);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(window_, &update, FALSE)) << "every tick repaints";
    // Killing the timer once more tells whether the tick left it running.
    EXPECT_EQ(KillTimer(window_, IDT_FADE) == FALSE, c.stops)
        << "end " << c.end << " after " << c.elapsed;
  }
}

TEST_F(FadeTimerTest, StartFadeStoresTextsAndAppliesOptions) {
  fader_.SetAppearance(kPanel, kInk, 0x123456, 25, 1000, Hold);
  fader_.StartFade(L"main", L"side", 80, true, L"-20,0,0,0,700,0,0,0,0,0,0,0,0,Side,0",
                   L"-30,0,0,0,400,0,0,0,0,0,0,0,0,Main,0");
  EXPECT_EQ(fader_.m_mainText, L"main");
  EXPECT_EQ(fader_.m_sideText, L"side");
  EXPECT_EQ(fader_.m_fadeSteps, 80);
  EXPECT_EQ(fader_.m_startTick, kStart);
  EXPECT_EQ(fader_.m_backColor, 0xD2D2D2u) << "reset to the first colours";
  EXPECT_EQ(fader_.m_mainTextColor, 0x3C0000u);
  EXPECT_EQ(fader_.m_sideTextColor, 0x3C0000u);
  EXPECT_TRUE(KillTimer(window_, IDT_FADE));

  // An empty description keeps the font: the side font was set, and stays.
  fader_.StartFade(L"main", L"side", 100, false, L"", L"-40,0,0,0,400,0,0,0,0,0,0,0,0,Main,0");
  EXPECT_EQ(fader_.m_backColor, 0xD2D2D2u);
  EXPECT_EQ(fader_.m_pMainFont->m_logFont.lfHeight, -40);
  EXPECT_EQ(fader_.m_pSideFont->m_logFont.lfHeight, -20);
}

// Every distinct colour among the pixels of a rectangle.
std::set<COLORREF> ColoursIn(const std::vector<COLORREF>& pixels, int left, int top, int right,
                             int bottom) {
  std::set<COLORREF> colours;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) colours.insert(pixels[y * FaderFixture::kWidth + x]);
  }
  return colours;
}

// Where a colour shows between two x values: its first and last column and its top and
// bottom row, each -1 where it does not show.
struct Ink {
  int first, last, top, bottom;
};

Ink InkOf(const std::vector<COLORREF>& pixels, COLORREF colour, int left, int right) {
  Ink ink{-1, -1, -1, -1};
  for (int y = 0; y < FaderFixture::kHeight; ++y) {
    for (int x = left; x < right; ++x) {
      if (pixels[y * FaderFixture::kWidth + x] != colour) continue;
      ink.first = ink.first < 0 ? x : std::min(ink.first, x);
      ink.last = std::max(ink.last, x);
      if (ink.top < 0) ink.top = y;
      ink.bottom = y;
    }
  }
  return ink;
}

using FaderPaintTest = FaderFixture;

TEST_F(FaderPaintTest, PanelAndFrameBeforeTheFade) {
  fader_.m_backColor = kPanel;
  const auto pixels = Paint();
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  EXPECT_EQ(At(pixels, 0, 0), shadow);
  EXPECT_EQ(At(pixels, 0, kHeight - 2), shadow);
  EXPECT_EQ(At(pixels, kWidth - 1, 0), light);
  EXPECT_EQ(At(pixels, 0, kHeight - 1), light);
  EXPECT_EQ(ColoursIn(pixels, 1, 1, kWidth - 1, kHeight - 1), std::set<COLORREF>{kPanel})
      << "no text, and not the window text";

  fader_.m_drawFrame = false;
  EXPECT_EQ(ColoursIn(Paint(), 0, 0, kWidth, kHeight), std::set<COLORREF>{kPanel});
}

// Left as constructed, a fader fades dark blue in over grey within a second, centred:
// half way it shows the worked example's colour.
TEST_F(FaderPaintTest, ConstructedValuesFadeOverASecondCentred) {
  fader_.StartFade(L"Quorvane", L"", 100, false, L"", kSharpFont);
  SetClock(kStart + 500);
  const auto pixels = Paint();
  EXPECT_EQ(At(pixels, 0, 0), GetSysColor(COLOR_BTNSHADOW)) << "framed";
  EXPECT_EQ(ColoursIn(pixels, 1, 1, kWidth - 1, kHeight - 1),
            (std::set<COLORREF>{0xD2D2D2, 0x876A6A}));
  const auto text = InkOf(pixels, 0x876A6A, 0, kWidth);
  EXPECT_LE(std::abs(text.first - (kWidth - 1 - 1 - text.last)), 3)
      << "columns " << text.first << " to " << text.last;
}

TEST_F(FaderPaintTest, TextReachesItsColourAtTheSetInstants) {
  fader_.SetAppearance(kPanel, kInk, 0, 10, 1500, Hold);
  fader_.m_textAlign = DT_LEFT;
  fader_.StartFade(L"Quorvane", L"", 100, false, L"", kSharpFont);
  const struct {
    DWORD elapsed;
    COLORREF text;
  } instants[] = {{0, kPanel}, {750, 0xD07E70}, {1500, kInk}, {60000, kInk}};
  for (const auto& instant : instants) {
    SetClock(kStart + instant.elapsed);
    const auto pixels = Paint();
    std::set<COLORREF> expected{kPanel, instant.text};
    EXPECT_EQ(ColoursIn(pixels, 1, 1, kWidth - 1, kHeight - 1), expected)
        << "after " << instant.elapsed << " ms";
  }
  // Left-aligned from x 0; right-aligned ends before the last column.
  const auto left = InkOf(Paint(), kInk, 0, kWidth);
  EXPECT_GE(left.first, 0);
  EXPECT_LT(left.first, 6);
  fader_.m_textAlign = DT_RIGHT;
  const auto right = InkOf(Paint(), kInk, 0, kWidth);
  EXPECT_GT(right.last, kWidth - 8);
  EXPECT_LT(right.last, kWidth - 1);
}

TEST_F(FaderPaintTest, SidePanelColumnAndTexts) {
  fader_.SetAppearance(kPanel, kInk, 0x00A000, 10, 1000, Hold);
  fader_.StartFade(L"Main", L"S", 100, false, kSharpFont, kSharpFont);
  SetClock(kStart + 1000);
  const auto pixels = Paint();
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  EXPECT_EQ(At(pixels, 48, 5), light) << "the side panel's right edge";
  EXPECT_EQ(At(pixels, 50, 5), shadow) << "the main panel's left edge";
  for (int y = 0; y < kHeight; ++y) {
    ASSERT_EQ(At(pixels, 49, y), 0xFFFFFFu) << "column 49 keeps the paint context's background";
  }
  const auto side = InkOf(pixels, 0x00A000, 0, kWidth);
  EXPECT_GT(side.first, 10);
  EXPECT_LT(side.last, 40) << "the side text is centred in the side panel";
  const auto main = InkOf(pixels, kInk, 0, kWidth);
  EXPECT_GE(main.first, 50);
  EXPECT_EQ(ColoursIn(pixels, 51, 1, kWidth - 1, kHeight - 1), (std::set<COLORREF>{kPanel, kInk}));
}

TEST_F(FaderPaintTest, ShadowFadesToTheDarkerPanelColour) {
  fader_.SetAppearance(kPanel, kInk, 0, 10, 1000, Hold);
  fader_.m_drawShadow = true;
  fader_.StartFade(L"Quorvane", L"", 100, false, L"", kSharpFont);
  SetClock(kStart + 1000);
  const auto pixels = Paint();
  const COLORREF shadowColour = 0xCDA2A2;  // 50 off each channel of the panel
  EXPECT_EQ(ColoursIn(pixels, 1, 1, kWidth - 1, kHeight - 1),
            (std::set<COLORREF>{kPanel, kInk, shadowColour}));
  EXPECT_EQ(InkOf(pixels, shadowColour, 0, kWidth).first, InkOf(pixels, kInk, 0, kWidth).first + 2);
}

TEST_F(FaderPaintTest, OwnTextStaysAfterTheWindowTextOrStateChanges) {
  fader_.SetAppearance(kPanel, kInk, 0, 10, 1000, Hold);
  fader_.StartFade(L"Quorvane", L"", 100, false, L"", kSharpFont);
  SetClock(kStart + 1000);
  const std::set<COLORREF> ours{kPanel, kInk};
  ASSERT_EQ(ColoursIn(Paint(), 1, 1, kWidth - 1, kHeight - 1), ours);
  const struct {
    const char* what;
    void (*change)(HWND);
  } changes[] = {
      {"new window text", [](HWND w) { SetWindowTextW(w, L"Something the static would draw"); }},
      {"disabled", [](HWND w) { EnableWindow(w, FALSE); }},
      {"enabled", [](HWND w) { EnableWindow(w, TRUE); }},
  };
  for (const auto& c : changes) {
    c.change(window_);
    UpdateWindow(window_);
    const std::set<COLORREF> seen = ColoursIn(Shown(), 1, 1, kWidth - 1, kHeight - 1);
    EXPECT_EQ(seen, ours) << c.what;
  }
}

// Each text on one line, centred vertically, and with its ampersands shown, not taken
// as prefixes: "&&" is two characters wide, not one.
TEST_F(FaderPaintTest, TextsOnOneLineCentredVerticallyWithTheirAmpersands) {
  fader_.SetAppearance(kPanel, kInk, 0x00A000, 10, 1000, Hold);
  fader_.m_drawFrame = false;
  const auto inkOf = [this](const wchar_t* main, const wchar_t* side) {
    SetClock(kStart);
    fader_.StartFade(main, side, 100, false, kSharpFont, kSharpFont);
    SetClock(kStart + 1000);
    const auto pixels = Paint();
    return std::pair{InkOf(pixels, kInk, 0, kWidth), InkOf(pixels, 0x00A000, 0, kWidth)};
  };
  const auto [oneMain, oneSide] = inkOf(L"&", L"&");
  const auto [twoMain, twoSide] = inkOf(L"&&", L"&&");
  EXPECT_GT(twoMain.last - twoMain.first, 3 * (oneMain.last - oneMain.first) / 2);
  EXPECT_GT(twoSide.last - twoSide.first, 3 * (oneSide.last - oneSide.first) / 2);

  for (const Ink& ink : {twoMain, twoSide}) {
    ASSERT_GE(ink.top, 0);
    const int above = ink.top, below = kHeight - 1 - ink.bottom;
    EXPECT_LE(std::abs(above - below), 4) << "rows " << ink.top << " to " << ink.bottom;
  }
  const auto [lines, unused] = inkOf(L"A\nB", L"S");
  EXPECT_LT(lines.bottom - lines.top, kHeight / 2) << "one line, not two";
}

}  // namespace
