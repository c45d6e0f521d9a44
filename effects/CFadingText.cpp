// The fading text control: the colour arithmetic, the timer and the painting.
#include "effects/CFadingText.h"

#include <algorithm>

#include "effects/COffscreenDC.h"
#include "effects/FadeClock.h"
#include "framework/CPaintDC.h"
#include "res/resource.h"

namespace {

constexpr COLORREF kDefaultBackColor = 0xD2D2D2;
constexpr COLORREF kDefaultTextColor = 0x3C0000;
constexpr int kSidePanelWidth = 49;  // the column after it belongs to neither panel
constexpr int kMainPanelLeft = 50;
constexpr int kShadowOffset = 2;
constexpr int kShadowDarkening = 50;

int Channel(COLORREF color, int shift) { return static_cast<int>((color >> shift) & 0xFF); }

// One panel: a fill and, when asked for, a sunken frame.
void DrawPanel(const CDC& dc, int x, int width, int height, COLORREF color, bool frame) {
  dc.FillSolidRect(x, 0, width, height, color);
  if (frame) {
    dc.Draw3dRect(x, 0, width, height, GetSysColor(COLOR_BTNSHADOW),
                  GetSysColor(COLOR_BTNHIGHLIGHT));
  }
}

}  // namespace

const MessageMapEntry CFadingText::messageEntries[] = {
    OnMessage<&CFadingText::OnTimer>(WM_TIMER),
    OnMessage<&CFadingText::OnPaint>(WM_PAINT),
    OnMessage<&CFadingText::OnSetText>(WM_SETTEXT),
    OnMessage<&CFadingText::OnEnable>(WM_ENABLE),
};
constinit const MessageMap CFadingText::messageMap{&CStatic::messageMap, messageEntries};

CFadingText::CFadingText()
    : m_textAlign(DT_CENTER),
      m_drawFrame(true),
      m_drawShadow(false),
      m_sideTextColor(kDefaultTextColor),
      m_mainTextColor(kDefaultTextColor),
      m_pSideFont(std::make_unique<CDescribedFont>(L"Arial")),
      m_pMainFont(std::make_unique<CDescribedFont>(L"Arial")),
      m_backColor(kDefaultBackColor),
      m_clientRect{},
      m_timerPeriod(10),
      m_fadeDuration(1000),
      m_fadeEnd(Hold) {}

CFadingText::~CFadingText() = default;

void CFadingText::SetAppearance(COLORREF backColor, COLORREF mainTextColor,
                                COLORREF sideTextColor, DWORD timerPeriod, DWORD fadeDuration,
                                FadeEnd fadeEnd) {
  m_backColor = backColor;
  m_mainTextColor = mainTextColor;
  m_sideTextColor = sideTextColor;
  m_timerPeriod = timerPeriod;
  m_fadeDuration = fadeDuration;
  m_fadeEnd = fadeEnd;
}

void CFadingText::StartFade(CString mainText, CString sideText, int fadeSteps, bool resetColors,
                            CString sideFontDescription, CString mainFontDescription) {
  if (!mainFontDescription.empty()) m_pMainFont->SetFromDescription(mainFontDescription);
  if (!sideFontDescription.empty()) m_pSideFont->SetFromDescription(sideFontDescription);
  if (resetColors) {
    m_backColor = kDefaultBackColor;
    m_sideTextColor = kDefaultTextColor;
    m_mainTextColor = kDefaultTextColor;
  }
  m_mainText = std::move(mainText);
  m_sideText = std::move(sideText);
  m_fadeSteps = fadeSteps;
  m_startTick = fadeTickCount();
  SetTimer(IDT_FADE, m_timerPeriod);  // the first tick brings the first repaint
}

// All in 32-bit unsigned arithmetic, so the percentage wraps after about 11.9 hours and
// the tick count's own wrap does not matter. The per-channel step is a single-precision
// divide, then multiply, truncated: a channel can end one short of its target.
COLORREF CFadingText::FadeColor(COLORREF target) const {
  // Without a duration or a positive step count there is nothing to divide by: the fade
  // counts as complete from the start.
  const bool measurable = m_fadeDuration != 0 && m_fadeSteps > 0;
  std::uint32_t percent = 0;
  if (measurable) {
    const std::uint32_t elapsed = fadeTickCount() - m_startTick;
    percent = elapsed * 100u / m_fadeDuration;
  }
  if (!measurable || percent >= static_cast<std::uint32_t>(m_fadeSteps)) {
    switch (m_fadeEnd) {
      case Vanish:
        return m_backColor & 0xFFFFFF;
      case Pulse:
        if (!measurable) return target;
        switch ((percent / 100) % 4) {
          case 0: percent = percent % 100; break;        // fading in
          case 1: percent = 100; break;                  // holding
          case 2: percent = 100 - percent % 100; break;  // fading out
          default: percent = 0; break;                   // hidden
        }
        break;
      default:  // Hold, and any value that is not an end of its own
        return target;
    }
  }
  COLORREF color = 0;
  for (int shift : {0, 8, 16}) {
    const int back = Channel(m_backColor, shift);
    const float step = static_cast<float>(back - Channel(target, shift)) /
                       static_cast<float>(m_fadeSteps);
    const int travelled = static_cast<int>(step * static_cast<float>(percent));
    color |= static_cast<COLORREF>((back - travelled) & 0xFF) << shift;
  }
  return color;
}

void CFadingText::OnTimer(UINT_PTR) {
  const DWORD elapsed = fadeTickCount() - m_startTick;
  if (elapsed > m_fadeDuration && m_fadeEnd == Hold) KillTimer(IDT_FADE);
  InvalidateRect(nullptr, FALSE);  // also after the kill: one last paint at the target
  Default();
}

void CFadingText::OnPaint() {
  CPaintDC paintDC(this);
  GetClientRect(&m_clientRect);
  COffscreenDC dc(&paintDC, &m_clientRect);
  dc.SetBkMode(TRANSPARENT);
  const int width = m_clientRect.right, height = m_clientRect.bottom;
  if (m_sideText.empty()) {
    DrawPanel(dc, 0, width, height, m_backColor, m_drawFrame);
  } else {
    // The column between the panels keeps the colour the off-screen context starts with.
    DrawPanel(dc, 0, kSidePanelWidth, height, m_backColor, m_drawFrame);
    DrawPanel(dc, kMainPanelLeft, width - kMainPanelLeft, height, m_backColor, m_drawFrame);
  }
  DrawTexts(dc);
}

void CFadingText::DrawTexts(CDC& dc) {
  const int width = m_clientRect.right, height = m_clientRect.bottom;
  if (!m_sideText.empty()) {
    const HGDIOBJ replaced = dc.SelectObject(m_pSideFont.get());
    dc.SetTextColor(FadeColor(m_sideTextColor));
    RECT side{0, 0, kMainPanelLeft, height};
    dc.DrawText(m_sideText.c_str(), static_cast<int>(m_sideText.size()), &side,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(replaced);
  }
  if (m_mainText.empty()) return;
  const HGDIOBJ replaced = dc.SelectObject(m_pMainFont.get());
  RECT main{m_sideText.empty() ? 0 : kMainPanelLeft, 0, width - 1, height};
  const UINT format = static_cast<UINT>(m_textAlign) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  if (m_drawShadow) {
    const auto darker = [&](int shift) {
      return static_cast<COLORREF>(std::max(Channel(m_backColor, shift) - kShadowDarkening, 0)) << shift;
    };
    dc.SetTextColor(FadeColor(darker(0) | darker(8) | darker(16)));
    RECT shadow{main.left + kShadowOffset, main.top + kShadowOffset, main.right, main.bottom};
    dc.DrawText(m_mainText.c_str(), static_cast<int>(m_mainText.size()), &shadow, format);
  }
  dc.SetTextColor(FadeColor(m_mainTextColor));
  dc.DrawText(m_mainText.c_str(), static_cast<int>(m_mainText.size()), &main, format);
  dc.SelectObject(replaced);
}

LRESULT CFadingText::OnSetText() {
  const LRESULT result = Default();
  InvalidateRect(nullptr, FALSE);
  return result;
}

LRESULT CFadingText::OnEnable() {
  const LRESULT result = Default();
  InvalidateRect(nullptr, FALSE);
  return result;
}
