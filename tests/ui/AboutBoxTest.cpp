// The about box: opened from the main dialog's "About" button and system-menu item,
// closed by "OK" and Escape; its controls; and its lines on a clock the test sets.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "effects/FadeClock.h"
#include "framework/CWinApp.h"
#include "res/resource.h"
#include "tests/effects/PixelTarget.h"
#include "tests/framework/ModalDriver.h"
#include "tests/ui/DialogTemplateReader.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/CAboutDlg.h"

namespace {

// The caption that FindThreadWindow looks for. It is also compared with the template and with the
// live window.
constexpr wchar_t kAboutCaption[] = L"About Quorvane";
// The colour behind every line. A control showing only this colour shows no text.
constexpr COLORREF kPanel = 0xFFD4D4;

// Captureless lambdas convert to these function pointers. Each opening way is combined with each
// closing way, giving 3 × 2 = 6 runs.
struct OpenCase {
  const char* what;
  void (*open)(HWND mainDialog);
};

struct CloseCase {
  const char* what;
  void (*close)(HWND aboutBox);
};

// Messages are posted so each lambda returns at once. The box then opens from the main dialog's
// own message loop.
const OpenCase openCases[] = {
    {"About button", [](HWND d) { PostMessageW(GetDlgItem(d, IDC_ABOUT_BUTTON), BM_CLICK, 0, 0); }},
    {"system menu item", [](HWND d) { PostMessageW(d, WM_SYSCOMMAND, IDM_ABOUT_ITEM, 0); }},
    {"system command 0x001F", [](HWND d) { PostMessageW(d, WM_SYSCOMMAND, IDM_ABOUT_ITEM | 0xF, 0); }},
};

const CloseCase closeCases[] = {
    {"OK", [](HWND box) { PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0); }},
    // To the button that has the focus when the box opens, named rather than asked for:
    // while another program is in front, this thread has no focus window to post to.
    {"Escape", [](HWND box) { PostMessageW(GetDlgItem(box, IDOK), WM_KEYDOWN, VK_ESCAPE, 1); }},
};

// Each combination gets a fresh scratch registry key and a fresh dialog.
TEST(AboutBoxTest, OpensModallyFromButtonAndSystemMenuAndClosesByOkOrEscape) {
  for (const OpenCase& open : openCases) {
    for (const CloseCase& close : closeCases) {
      SCOPED_TRACE(std::string(open.what) + ", closed by " + close.what);
      ScratchRegistryKey registry;
      TestableDlg dialog;
      // Cleared again once RunModal returns, so later code never reaches a dialog that has gone
      // out of scope.
      AfxGetApp()->m_pMainWnd = &dialog;
      bool shown = false, mainWaited = false, focusOnOk = false, mainBack = false;
      RunModal(dialog, [&](HWND main) {
        open.open(main);
        // Polls until the box exists, checks it, then closes it. The inner poll starts only after
        // that close. It waits for the box to go, checks the main dialog is enabled again, and
        // cancels it so RunModal returns.
        PollFromMessageLoop([&, main] {
          HWND box = FindThreadWindow(kAboutCaption);
          if (box == nullptr) return false;
          shown = true;
          // A modal box shows itself as an owner that is disabled while the box is up.
          mainWaited = !IsWindowEnabled(main) && GetWindow(box, GW_OWNER) == main;
          focusOnOk = FocusReturnsTo(box, GetDlgItem(box, IDOK));
          close.close(box);
          PollFromMessageLoop([&, main] {
            if (FindThreadWindow(kAboutCaption) != nullptr) return false;
            mainBack = IsWindowEnabled(main) != FALSE;
            PostMessageW(main, WM_COMMAND, IDCANCEL, 0);
            return true;
          });
          return true;
        });
      });
      AfxGetApp()->m_pMainWnd = nullptr;
      EXPECT_TRUE(shown);
      EXPECT_TRUE(mainWaited) << "the main dialog owns the box and takes no input meanwhile";
      EXPECT_TRUE(focusOnOk);
      EXPECT_TRUE(mainBack);
    }
  }
}

// The eight controls in template (tab) order.
const ControlRow kAboutControls[] = {
    {IDC_ABOUT_BACKGROUND, L"Static", L"BG", 63, 7, 201, 64, SS_LEFT | WS_GROUP},
    {0xFFFFFFFF, L"Static", nullptr, 20, 12, 20, 20, SS_ICON, IDI_MAIN},
    {IDC_ABOUT_LINE1, L"Static", L"Quorvane Version 2.3 for Windows 10", 73, 11, 172, 8, SS_LEFT | SS_NOPREFIX | WS_GROUP},
    {IDC_ABOUT_LINE2, L"Static", L"Copyright (C) 2026 Zentrova", 73, 25, 172, 8, SS_LEFT | WS_GROUP},
    {IDOK, L"Button", L"OK", 6, 38, 50, 16, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
    {IDC_ABOUT_LINE3, L"Static", L"Static", 73, 39, 172, 8, SS_LEFT | WS_GROUP},
    {IDC_ABOUT_LINE4, L"Static", L"Static", 73, 53, 172, 8, SS_LEFT | WS_GROUP},
    {IDC_ABOUT_HELP, L"Button", L"Help", 6, 57, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
};

// Checks the IDD_ABOUT template's fields as ReadDialogTemplate reports them, without creating a
// window.
TEST(AboutBoxTest, TemplateHoldsTheBoxAndItsControls) {
  DialogTemplate dialog;
  ASSERT_TRUE(ReadDialogTemplate(IDD_ABOUT, &dialog));
  EXPECT_TRUE(dialog.extended);
  EXPECT_EQ(dialog.style, static_cast<DWORD>(DS_SHELLFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION));
  EXPECT_EQ(dialog.exStyle, 0u);
  EXPECT_EQ(dialog.x, 0);
  EXPECT_EQ(dialog.y, 0);
  EXPECT_EQ(dialog.cx, 271);
  EXPECT_EQ(dialog.cy, 78);
  // A menu or class is absent only when it is neither an ordinal nor a non-empty name.
  EXPECT_FALSE(dialog.menu.isOrdinal || !dialog.menu.text.empty()) << "no menu";
  EXPECT_FALSE(dialog.windowClass.isOrdinal || !dialog.windowClass.text.empty())
      << "the standard dialog class";
  EXPECT_EQ(dialog.caption, kAboutCaption);
  EXPECT_EQ(dialog.pointSize, 8);
  EXPECT_EQ(dialog.weight, 0);
  EXPECT_EQ(dialog.italic, 0);
  EXPECT_EQ(dialog.charset, 1);
  EXPECT_EQ(dialog.typeface, L"MS Shell Dlg");
  ExpectTemplateControls(dialog, kAboutControls);
}

// The same rows, checked against the live box. Its children are walked with GW_HWNDNEXT, so the
// i-th child must match the i-th row.
TEST(AboutBoxTest, ControlsInTabOrder) {
  CAboutDlg about;
  RunModal(about, [&](HWND box) {
    wchar_t caption[64] = {};
    GetWindowTextW(box, caption, 64);
    EXPECT_STREQ(caption, kAboutCaption);
    EXPECT_EQ(GetWindowLongW(box, GWL_STYLE) & WS_SYSMENU, 0) << "no close box";
    // 271 × 78 are dialog units, as in the template. MapDialogRect turns them into pixels for this
    // box's font.
    RECT client, size{0, 0, 271, 78};
    GetClientRect(box, &client);
    MapDialogRect(box, &size);
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);

    HWND control = GetWindow(box, GW_CHILD);
    for (const ControlRow& expected : kAboutControls) {
      ASSERT_NE(control, nullptr) << "fewer than eight controls";
      SCOPED_TRACE(testing::Message() << "control " << expected.id);
      // Only the low 16 bits of each side are compared, so 0xFFFFFFFF and 0xFFFF count as equal.
      EXPECT_EQ(static_cast<WORD>(GetDlgCtrlID(control)), static_cast<WORD>(expected.id));
      wchar_t className[64] = {};
      GetClassNameW(control, className, 64);
      EXPECT_EQ(_wcsicmp(className, expected.className), 0);
      if (expected.text != nullptr) {
        EXPECT_EQ(ControlText(box, expected.id), expected.text);
      }
      // The expected style is the row's bits plus WS_CHILD and WS_VISIBLE, which the rows leave
      // out.
      EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)), expected.style | WS_CHILD | WS_VISIBLE);
      // The dialog manager converts the position and the size each on its own.
      RECT place{expected.x, expected.y, expected.width, expected.height};
      MapDialogRect(box, &place);
      // Position and size are mapped separately. Adding left and top turns the mapped width and
      // height into right and bottom edges.
      place.right += place.left;
      place.bottom += place.top;
      RECT actual;
      GetWindowRect(control, &actual);
      // The screen rectangle is mapped into the box's client coordinates as two points.
      MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&actual), 2);
      EXPECT_EQ(actual.left, place.left);
      EXPECT_EQ(actual.top, place.top);
      if (expected.text != nullptr) {  // an icon control takes the icon's size
        EXPECT_EQ(actual.right, place.right);
        EXPECT_EQ(actual.bottom, place.bottom);
      }
      control = GetWindow(control, GW_HWNDNEXT);
    }
    // After eight rows the walk must have reached the last child.
    EXPECT_EQ(control, nullptr) << "more than eight controls";
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
}

// The time the fake clock reports. Tests set it directly between repaints while a ScopedFadeClock
// is alive.
DWORD clockNow = 0;
DWORD SetClockNow() { return clockNow; }

class ScopedFadeClock {
 public:
  // Saves the current source so the destructor can restore it, and points fadeTickCount at
  // SetClockNow.
  explicit ScopedFadeClock(DWORD now) : saved_(fadeTickCount) {
    clockNow = now;
    fadeTickCount = &SetClockNow;
  }
  ~ScopedFadeClock() { fadeTickCount = saved_; }

 private:
  TickCountSource saved_;
};

// The control's client pixels, row by row, once it has painted now.
std::vector<COLORREF> PixelsOf(HWND control, RECT* size = nullptr) {
  // Invalidates without erasing, and UpdateWindow paints now, so the copy reflects the current
  // clockNow.
  InvalidateRect(control, nullptr, FALSE);
  UpdateWindow(control);
  RECT client;
  GetClientRect(control, &client);
  if (size != nullptr) *size = client;
  // The pixels are pushed row by row, so index y * width + x holds pixel (x, y).
  PixelTarget copy(client.right, client.bottom);
  copy.CopyFrom(control);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) pixels.push_back(copy.At(x, y));
  }
  return pixels;
}

// Every colour that the control shows once it has painted now.
std::set<COLORREF> ColoursOf(HWND control, RECT* size = nullptr) {
  const std::vector<COLORREF> pixels = PixelsOf(control, size);
  return {pixels.begin(), pixels.end()};
}

// The clock stands at kOpened when each box opens. Each instant moves it forward and repaints
// every line. A line expected to show nothing must show only the panel. Otherwise the text's
// colour and the panel must both appear, and other colours such as edge pixels are allowed.
TEST(AboutBoxTest, LinesFadeInAndTheNotePulsesOverThePanel) {
  constexpr DWORD kOpened = 500000;
  ScopedFadeClock clock(kOpened);
  const int lineIds[] = {IDC_ABOUT_LINE1, IDC_ABOUT_LINE2, IDC_ABOUT_LINE3, IDC_ABOUT_LINE4};
  constexpr COLORREF kNone = kPanel;  // nothing but the panel
  const struct {
    DWORD elapsed;
    COLORREF lines[4];  // the colour that each line's text shows in
  } instants[] = {
      {0, {kNone, kNone, kNone, kNone}},
      // Each line at its own pace: 1.5 s, 2 s and 3 s, the note 3 s each way.
      {1500, {0xA0280C, 0xD0593B, 0x80CACA, 0xF07A7A}},
      {3000, {0xA0280C, 0xC03008, 0x00C0C0, 0xE02020}},
      {10000, {0xA0280C, 0xC03008, 0x00C0C0, kNone}},  // the note is hidden
      {16500, {0xA0280C, 0xC03008, 0x00C0C0, 0xE02020}},  // and back in its second cycle
  };
  CAboutDlg about;
  RunModal(about, [&](HWND box) {
    for (const auto& instant : instants) {
      // All four lines read one clock, so each instant sets a single value.
      clockNow = kOpened + instant.elapsed;
      for (int line = 0; line < 4; ++line) {
        SCOPED_TRACE(testing::Message() << "line " << line + 1 << " after " << instant.elapsed << " ms");
        const std::set<COLORREF> colours = ColoursOf(GetDlgItem(box, lineIds[line]));
        if (instant.lines[line] == kNone) {
          EXPECT_EQ(colours, std::set<COLORREF>{kPanel});
        } else {
          EXPECT_TRUE(colours.count(instant.lines[line])) << "the text's own colour";
          EXPECT_TRUE(colours.count(kPanel));
        }
      }
    }
    RECT panel;
    // Three colours are allowed: the panel plus the two system colours of its sunken frame.
    const std::set<COLORREF> background = ColoursOf(GetDlgItem(box, IDC_ABOUT_BACKGROUND), &panel);
    EXPECT_EQ(background, (std::set<COLORREF>{kPanel, GetSysColor(COLOR_BTNSHADOW),
                                              GetSysColor(COLOR_BTNHIGHLIGHT)}))
        << "the panel and its sunken frame";
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });

  // A new opening starts every fade afresh.
  CAboutDlg again;
  RunModal(again, [&](HWND box) {
    EXPECT_EQ(ColoursOf(GetDlgItem(box, IDC_ABOUT_LINE1)), std::set<COLORREF>{kPanel});
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
}

// A fader set up by hand as a line of the box must be, on a window of the line's size:
// the line shows what it shows, so the line's text is the one it must be.
class ReferenceLine {
 public:
  // A borderless popup the size of the line, so its client area matches. It is placed away from
  // the box, topmost and shown without activating, so the box keeps the focus.
  ReferenceLine(const RECT& size, COLORREF textColor, DWORD fadeDuration, FadeEnd fadeEnd,
                const wchar_t* text) {
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"Static", L"", WS_POPUP, 700,
                              600, size.right, size.bottom, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(fader_.SubclassWindow(window_));
    fader_.SetAppearance(kPanel, textColor, 0, 10, fadeDuration, fadeEnd);
    fader_.m_drawFrame = false;
    fader_.m_textAlign = DT_LEFT;
    fader_.StartFade(text, L"", 100, false, L"", L"");
    ShowWindow(window_, SW_SHOWNOACTIVATE);
  }
  ~ReferenceLine() { DestroyWindow(window_); }
  HWND Window() const { return window_; }

 private:
  CFadingText fader_;
  HWND window_ = nullptr;
};

// Each line is compared pixel for pixel with a reference fader given the expected text, colour,
// duration and end. Any differing pixel means the line shows other text or looks different.
TEST(AboutBoxTest, LinesShowTheirTexts) {
  constexpr DWORD kOpened = 700000;
  ScopedFadeClock clock(kOpened);
  const struct {
    int id;
    COLORREF textColor;
    DWORD fadeDuration;
    FadeEnd fadeEnd;
    const wchar_t* text;
  } lines[] = {
      {IDC_ABOUT_LINE1, 0xA0280C, 1500, Hold, L"Quorvane Version 2.3"},
      {IDC_ABOUT_LINE2, 0xC03008, 2000, Hold, L"Copyright (C) 2026 Zentrova"},
      {IDC_ABOUT_LINE3, 0x00C0C0, 3000, Hold, L"Made by Zentrova Network Tools"},
      {IDC_ABOUT_LINE4, 0xE02020, 3000, Pulse, L"for test purposes only"},
  };
  CAboutDlg about;
  RunModal(about, [&](HWND box) {
    clockNow = kOpened + 4500;  // every line in its own colour
    for (const auto& line : lines) {
      SCOPED_TRACE(testing::Message() << "line " << line.id - IDC_ABOUT_LINE1 + 1);
      RECT size;
      const std::vector<COLORREF> shown = PixelsOf(GetDlgItem(box, line.id), &size);
      // The reference is built with the clock at kOpened, the moment the box's lines started.
      // Moving the clock back to 4500 puts both at the same point in their fades.
      clockNow = kOpened;
      ReferenceLine reference(size, line.textColor, line.fadeDuration, line.fadeEnd, line.text);
      clockNow = kOpened + 4500;
      const std::vector<COLORREF> expected = PixelsOf(reference.Window());
      // Equal sizes hold because the reference window was created from the line's client size.
      ASSERT_EQ(shown.size(), expected.size());
      std::size_t differing = 0;
      for (std::size_t i = 0; i < shown.size(); ++i) differing += shown[i] != expected[i];
      EXPECT_EQ(differing, 0u) << "pixels unlike those of the text the line must show";
    }
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
}

}  // namespace
