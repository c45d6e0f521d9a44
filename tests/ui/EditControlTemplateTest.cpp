// The per-conversation editor's template: the dialog and its 21 controls in template
// (tab) order, as the resource holds them and as the running window shows them.
#include <gtest/gtest.h>

#include <windows.h>

#include "engine/LinkControls.h"
#include "res/resource.h"
#include "tests/framework/ModalDriver.h"
#include "tests/ui/DialogTemplateReader.h"
#include "ui/CEditControl.h"

namespace {

constexpr DWORD kUnaddressed = 0xFFFFFFFF;  // -1 in an extended template's 32-bit id
// Each style set is written without WS_CHILD | WS_VISIBLE, which ExpectTemplateControls adds
// before comparing.
constexpr DWORD kEditStyle = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kComboStyle = CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP;
// Labels and headings start groups, so arrow keys do not step from a box into them.
constexpr DWORD kLabelStyle = SS_LEFT | WS_GROUP;
constexpr DWORD kHeadingStyle = SS_CENTER | WS_GROUP;

// The controls in resource order, which is also the tab order and the z order the running window
// is walked in. Places and sizes are in dialog units, and an empty text is an empty string rather
// than an ordinal.
const ControlRow kTemplate[] = {
    {IDC_EDIT_IN_TO_OUT_DELAY, L"Edit", L"", 164, 29, 40, 14, kEditStyle},
    {IDC_EDIT_IN_TO_OUT_LOSS, L"Edit", L"", 59, 69, 40, 14, kEditStyle},
    {IDC_EDIT_OUT_TO_IN_DELAY, L"Edit", L"", 363, 29, 40, 14, kEditStyle},
    {IDC_EDIT_OUT_TO_IN_LOSS, L"Edit", L"", 257, 69, 40, 14, kEditStyle},
    {IDOK, L"Button", L"Save", 147, 97, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {IDCANCEL, L"Button", L"Cancel", 222, 97, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {kUnaddressed, L"Button", L"Connection Controls", 7, 7, 412, 86, BS_GROUPBOX},
    {1013, L"Static", L"Delay (MS):", 120, 32, 38, 8, kLabelStyle},
    {kUnaddressed, L"Static", L"Inbound ---> Outbound", 13, 15, 209, 8, kHeadingStyle},
    {kUnaddressed, L"Static", L"Inbound <--- Outbound", 231, 15, 168, 8, kHeadingStyle},
    {1015, L"Static", L"Delay (MS):", 320, 32, 38, 8, kLabelStyle},
    {1014, L"Static", L"Loss(%):", 24, 72, 30, 8, kLabelStyle},
    {1016, L"Static", L"Loss(%):", 223, 72, 30, 8, kLabelStyle},
    {IDC_EDIT_IN_TO_OUT_TYPE, L"ComboBox", L"", 59, 30, 48, 39, kComboStyle},
    {IDC_EDIT_OUT_TO_IN_TYPE, L"ComboBox", L"", 257, 30, 48, 39, kComboStyle},
    {1017, L"Static", L"Delay Type:", 14, 32, 40, 8, kLabelStyle},
    {1018, L"Static", L"Delay Type:", 213, 32, 40, 8, kLabelStyle},
    {1019, L"Static", L"Jitter (MS):", 121, 50, 37, 8, kLabelStyle},
    {1020, L"Static", L"Jitter (MS):", 321, 50, 37, 8, kLabelStyle},
    {IDC_EDIT_IN_TO_OUT_JITTER, L"Edit", L"", 164, 47, 40, 14, kEditStyle},
    {IDC_EDIT_OUT_TO_IN_JITTER, L"Edit", L"", 363, 47, 40, 14, kEditStyle},
};

// Checks the header field by field and then every item against the table, so moving, restyling or
// reordering a control fails here.
TEST(EditControlTemplateTest, TemplateHoldsTheDialogAndItsControlsInTabOrder) {
  DialogTemplate dialog;
  ASSERT_TRUE(ReadDialogTemplate(IDD_EDIT_CONTROLS, &dialog));
  // An extended template is required, since the font weight, italic and charset checked below
  // exist only in that layout.
  EXPECT_TRUE(dialog.extended);
  EXPECT_EQ(dialog.helpId, 0u);
  EXPECT_EQ(dialog.style, static_cast<DWORD>(DS_SHELLFONT | DS_MODALFRAME | WS_POPUP |
                                             WS_CAPTION | WS_SYSMENU));
  EXPECT_EQ(dialog.exStyle, 0u);
  EXPECT_EQ(dialog.x, 0);
  EXPECT_EQ(dialog.y, 0);
  EXPECT_EQ(dialog.cx, 426);
  EXPECT_EQ(dialog.cy, 118);
  // An empty TextOrOrdinal, neither an ordinal nor any text, is how the template says "no menu";
  // the class check below uses the same test.
  EXPECT_FALSE(dialog.menu.isOrdinal || !dialog.menu.text.empty()) << "no menu";
  EXPECT_FALSE(dialog.windowClass.isOrdinal || !dialog.windowClass.text.empty())
      << "the standard dialog class";
  EXPECT_EQ(dialog.caption, L"Quorvane: Edit Connection Controls");
  EXPECT_EQ(dialog.pointSize, 8);
  // These font fields come from the extended font block and are only read because the style
  // includes DS_SETFONT through DS_SHELLFONT.
  EXPECT_EQ(dialog.weight, 400);
  EXPECT_EQ(dialog.italic, 0);
  EXPECT_EQ(dialog.charset, 1);
  EXPECT_EQ(dialog.typeface, L"MS Shell Dlg");
  ExpectTemplateControls(dialog, kTemplate);
}

// The same table checked against the live editor, so the dialog code must not add, drop or reorder
// children at run time.
TEST(EditControlTemplateTest, RunningEditorHasTheControlsInTabOrderAndItsSize) {
  ConnectionControls controls;
  CEditControl editor(&controls);
  RunModal(editor, [&](HWND window) {
    ExpectWindowControls(window, kTemplate);
    // The expected size equals the template's cx and cy, so the window's frame must not be resized
    // after creation.
    ExpectClientSizeInDialogUnits(window, 426, 118);
    // Posting IDCANCEL ends the modal loop, letting RunModal return after the checks.
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
}

}  // namespace
