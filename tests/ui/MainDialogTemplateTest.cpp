// The main dialog's template: every control's id, class, text, place, size and style
// in template (tab) order, as the resource holds them and as the running window shows.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "res/resource.h"
#include "tests/framework/ModalDriver.h"
#include "tests/ui/DialogTemplateReader.h"
#include "tests/ui/UiTestSupport.h"

namespace {

// Several statics and group boxes share this id, so they are told apart only by their place in
// kTemplate.
constexpr WORD kUnaddressed = 0xFFFF;  // -1 in a classic template's 16-bit id
constexpr DWORD kEditStyle = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// CBS_NOINTEGRALHEIGHT keeps the list at exactly the height given, e.g. 48 units for the in-to-out
// combo, instead of rounding it to whole items.
constexpr DWORD kComboStyle = CBS_DROPDOWNLIST | CBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP;
// SS_LEFT is zero, so labels differ from the default only by WS_GROUP.
constexpr DWORD kLabelStyle = SS_LEFT | WS_GROUP;

// Rows give the id, class, text, x, y, width, height and style in dialog units, in the order the
// template lists the controls. The status picture has a null text and names the bitmap
// IDB_STATUS_IDLE instead.
const ControlRow kTemplate[] = {
    {IDC_SOURCE_PORT, L"Edit", L"", 48, 18, 52, 14, kEditStyle},
    {IDC_DEST_IP, L"SysIPAddress32", L"", 197, 18, 100, 15, WS_TABSTOP},
    {IDC_DEST_PORT, L"Edit", L"", 337, 18, 52, 14, kEditStyle},
    {IDC_IN_TO_OUT_TYPE, L"ComboBox", L"", 49, 57, 48, 48, kComboStyle},
    {IDC_IN_TO_OUT_LOSS, L"Edit", L"", 57, 78, 40, 14, kEditStyle},
    {IDC_IN_TO_OUT_DELAY, L"Edit", L"", 150, 56, 40, 14, kEditStyle},
    {IDC_IN_TO_OUT_JITTER, L"Edit", L"", 150, 78, 40, 14, kEditStyle},
    {IDC_OUT_TO_IN_TYPE, L"ComboBox", L"", 247, 58, 48, 47, kComboStyle},
    {IDC_OUT_TO_IN_LOSS, L"Edit", L"", 254, 78, 40, 14, kEditStyle},
    {IDC_OUT_TO_IN_DELAY, L"Edit", L"", 343, 56, 40, 14, kEditStyle},
    {IDC_OUT_TO_IN_JITTER, L"Edit", L"", 343, 78, 40, 14, kEditStyle},
    {IDC_PRESERVE_ORDER, L"Button", L"Preserve Order", 399, 60, 45, 27, BS_AUTOCHECKBOX | BS_MULTILINE | WS_TABSTOP},
    {IDC_START, L"Button", L"Start", 643, 7, 50, 14, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP},
    {IDC_STOP, L"Button", L"Stop", 643, 26, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {IDC_ABOUT_BUTTON, L"Button", L"About", 643, 54, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {IDCANCEL, L"Button", L"Exit", 643, 84, 50, 16, BS_PUSHBUTTON | WS_TABSTOP},
    {IDC_DISPLAY_BYTES, L"Button", L"Display Bytes", 164, 107, 59, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {IDC_DISPLAY_BANDWIDTH, L"Button", L"Display Bandwidth", 242, 107, 74, 10, BS_AUTORADIOBUTTON | WS_TABSTOP},
    {IDC_DISPLAY_PACKETS, L"Button", L"Display Pakets/sec", 335, 107, 75, 10, BS_AUTORADIOBUTTON | WS_TABSTOP},
    {IDC_MONITOR_LIST, L"SysListView32", L"", 7, 119, 686, 115,
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_EDITLABELS | LVS_ALIGNLEFT | WS_BORDER | WS_TABSTOP},
    {1010, L"Static", L"Port:", 14, 21, 30, 8, kLabelStyle},
    {kUnaddressed, L"Button", L"Inbound Connection", 7, 7, 122, 31, BS_GROUPBOX},
    {kUnaddressed, L"Button", L"Outbound Connection", 143, 7, 259, 30, BS_GROUPBOX},
    {1012, L"Static", L"Port:", 306, 21, 30, 8, kLabelStyle},
    {1011, L"Static", L"IP Addr:", 149, 21, 30, 8, kLabelStyle},
    {kUnaddressed, L"Button", L"Global Controls", 7, 39, 446, 62, BS_GROUPBOX},
    {1013, L"Static", L"Delay (MS):", 106, 59, 38, 8, kLabelStyle},
    {kUnaddressed, L"Static", L"Inbound ---> Outbound", 77, 47, 85, 8, SS_CENTER | WS_GROUP},
    {kUnaddressed, L"Static", L"Inbound <--- Outbound", 271, 47, 87, 8, SS_CENTER | WS_GROUP},
    {1015, L"Static", L"Delay (MS):", 300, 59, 38, 8, kLabelStyle},
    {1014, L"Static", L"Loss(%):", 21, 81, 30, 8, kLabelStyle},
    {1016, L"Static", L"Loss(%):", 219, 81, 30, 8, kLabelStyle},
    {kUnaddressed, L"Static", L"Connections:", 7, 108, 43, 8, kLabelStyle},
    {IDC_STATUS_PICTURE, L"Static", nullptr, 459, 7, 177, 94, SS_BITMAP | SS_SUNKEN, IDB_STATUS_IDLE},
    {kUnaddressed, L"Static", L"Delay:", 21, 59, 22, 8, kLabelStyle},
    {kUnaddressed, L"Static", L"Delay:", 219, 61, 22, 8, kLabelStyle},
    {1017, L"Static", L"Jitter (MS):", 106, 81, 37, 8, kLabelStyle},
    {1021, L"Static", L"Jitter (MS):", 300, 81, 37, 8, kLabelStyle},
};

// DS_SETFONT is what makes the template carry pointSize and typeface. The extended flag being
// false means a classic DLGTEMPLATE, whose control ids are the 16-bit WORDs that kUnaddressed
// assumes.
TEST(MainDialogTemplateTest, TemplateHoldsTheDialogAndItsControlsInTabOrder) {
  DialogTemplate dialog;
  ASSERT_TRUE(ReadDialogTemplate(IDD_MAIN, &dialog));
  EXPECT_EQ(dialog.style, static_cast<DWORD>(DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU |
                                             WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  EXPECT_EQ(dialog.exStyle, static_cast<DWORD>(WS_EX_APPWINDOW));
  // Position and size are in dialog units; cx 700 and cy 241 are checked again on the running
  // window.
  EXPECT_EQ(dialog.x, 0);
  EXPECT_EQ(dialog.y, 0);
  EXPECT_EQ(dialog.cx, 700);
  EXPECT_EQ(dialog.cy, 241);
  EXPECT_EQ(dialog.caption, kMainTitle);
  EXPECT_EQ(dialog.pointSize, 8);
  EXPECT_EQ(dialog.typeface, L"MS Shell Dlg");
  EXPECT_FALSE(dialog.extended);
  ExpectTemplateControls(dialog, kTemplate);
}

// The scratch key keeps the dialog from loading settings from the user's real key while the window
// is built.
TEST(MainDialogTemplateTest, RunningWindowHasTheControlsInTabOrder) {
  ScratchRegistryKey registry;
  TestableDlg dialog;
  RunModal(dialog, [&](HWND window) {
    ExpectWindowControls(window, kTemplate);
    // A dialog template's cx and cy give the client area, so the client rectangle converted back
    // to dialog units should be 700 by 241.
    ExpectClientSizeInDialogUnits(window, 700, 241);
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
}

}  // namespace
