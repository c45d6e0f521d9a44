// The about box: its faders and what each shows.
#include "ui/CAboutDlg.h"

#include "framework/DataExchange.h"
#include "res/resource.h"

namespace {

constexpr COLORREF kPanelColor = 0xFFD4D4;
constexpr DWORD kTimerPeriodMs = 10;
constexpr int kFadeSteps = 100;

}  // namespace

const MessageMapEntry CAboutDlg::messageEntries[] = {
    OnMessage<&CWnd::OnTimer>(WM_TIMER),  // each fader's timer belongs to its own window
    OnMessage<&CDialog::OnPaint>(WM_PAINT),
    OnCommand<&CAboutDlg::OnHelpButton>(BN_CLICKED, IDC_ABOUT_HELP),
};
constinit const MessageMap CAboutDlg::messageMap{&CDialog::messageMap, messageEntries};

// No parent: the framework makes the main window the owner.
CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUT) {}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_ABOUT_BACKGROUND, m_faderBackground);
  DDX_Control(pDX, IDC_ABOUT_LINE2,      m_faderLine2);
  DDX_Control(pDX, IDC_ABOUT_LINE3,      m_faderLine3);
  DDX_Control(pDX, IDC_ABOUT_LINE1,      m_faderLine1);
  DDX_Control(pDX, IDC_ABOUT_LINE4,      m_faderLine4);
}

// Every fader shares the panel's colour, so the lines inside the panel are invisible
// until their texts fade in; only the panel keeps its sunken frame.
BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();  // binds the faders to their windows, which their timers need

  m_faderBackground.SetAppearance(kPanelColor, kPanelColor, kPanelColor, kTimerPeriodMs, 1, Hold);
  m_faderBackground.StartFade(L"", L"", kFadeSteps, false, L"", L"");

  const struct {
    CFadingText& fader;
    COLORREF backColor;
    COLORREF textColor;
    DWORD fadeDuration;
    FadeEnd fadeEnd;
    const wchar_t* text;
  } lines[] = {
      {m_faderLine1, kPanelColor, 0xA0280C, 1500, Hold, L"Quorvane Version 2.3"},
      {m_faderLine2, kPanelColor, 0xC03008, 2000, Hold, L"Copyright (C) 2026 Zentrova"},
      {m_faderLine3, kPanelColor, 0x00C0C0, 3000, Hold, L"Made by Zentrova Network Tools"},
      {m_faderLine4, GetSysColor(COLOR_BTNFACE), 0xE02020, 3000, Pulse, L"for test purposes only"},
  };
  for (const auto& line : lines) {
    line.fader.SetAppearance(line.backColor, line.textColor, 0, kTimerPeriodMs, line.fadeDuration,
                             line.fadeEnd);
    line.fader.m_drawFrame = false;
    line.fader.m_textAlign = DT_LEFT;
    // The pulsing line fades from the panel too, whatever the button face's colour is.
    if (&line.fader == &m_faderLine4) line.fader.m_backColor = kPanelColor;
    line.fader.StartFade(line.text, L"", kFadeSteps, false, L"", L"");
  }
  return TRUE;  // the focus goes to the first tab stop, "OK"
}
