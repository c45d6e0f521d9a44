// A static control that draws its own texts and fades them in from its background
// colour on a timer of its own: a main text, and an optional side text in a 49-pixel
// panel at the left. Painted off-screen, so the frequent repaints do not flicker.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "effects/CDescribedFont.h"
#include "framework/CDC.h"
#include "framework/CStatic.h"
#include "framework/CString.h"

// What a control does once its fade is complete.
enum FadeEnd : std::uint32_t {
  Hold = 0,    // the texts keep their target colours; the timer stops
  Vanish = 1,  // the texts take the background colour from then on
  Pulse = 2,   // fade in, hold, fade out, hidden, each one duration long, for ever
};

class CFadingText : public CStatic {
 public:
  CFadingText();
  ~CFadingText() override;

  // Stores the values only: no repaint, no restart; a new period applies at the next
  // StartFade.
  void SetAppearance(COLORREF backColor, COLORREF mainTextColor, COLORREF sideTextColor,
                     DWORD timerPeriod, DWORD fadeDuration, FadeEnd fadeEnd);
  // Restarts the fade with these texts; the window must exist, since the timer is set
  // on it. An empty font description leaves its font as it is.
  void StartFade(CString mainText, CString sideText, int fadeSteps, bool resetColors,
                 CString sideFontDescription, CString mainFontDescription);
  // The colour in which a text that fades towards `target` is drawn at this moment.
  COLORREF FadeColor(COLORREF target) const;

  const MessageMap* GetMessageMap() const override { return &messageMap; }
  static const MessageMap messageMap;

  // Members in their order; the three that the about box sets are public.
  int m_textAlign;  // DT_LEFT, DT_CENTER or DT_RIGHT, for the main text
 protected:
  int m_fadeSteps = 0;  // the percentage of the duration at which the targets are reached
 public:
  bool m_drawFrame;
 protected:
  bool m_drawShadow;
  COLORREF m_sideTextColor;
  COLORREF m_mainTextColor;
  std::unique_ptr<CDescribedFont> m_pSideFont;
  std::unique_ptr<CDescribedFont> m_pMainFont;
  CString m_sideText;  // the side panel shows only while this is not empty
  CString m_mainText;
 public:
  COLORREF m_backColor;  // the panels, and where every fade starts
 protected:
  RECT m_clientRect;
  DWORD m_startTick = 0;
  DWORD m_timerPeriod;
  DWORD m_fadeDuration;  // milliseconds that stand for 100 percent
  FadeEnd m_fadeEnd;

  void DrawTexts(CDC& dc);
  void OnTimer(UINT_PTR timerId);
  void OnPaint();
  // Wine's static control paints itself on these; the control paints over it again.
  LRESULT OnSetText();
  LRESULT OnEnable();

 private:
  static const MessageMapEntry messageEntries[];
};
