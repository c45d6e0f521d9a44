// The per-conversation editor opened modally on a record and driven while it runs: the
// boxes filled from the record, the delay-type changes, "Save" and the ways out.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>

#include "engine/LinkControls.h"
#include "res/resource.h"
#include "tests/framework/ModalDriver.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/CEditControl.h"

namespace {

// CB_GETCURSEL gives the zero-based index, or CB_ERR (-1) when nothing is selected.
int Selection(HWND window, int comboId) {
  return static_cast<int>(SendDlgItemMessageW(window, comboId, CB_GETCURSEL, 0, 0));
}

bool IsEnabled(HWND window, int id) { return IsWindowEnabled(GetDlgItem(window, id)) != FALSE; }

// A record whose Static side still holds a jitter of 30, so a disabled box visibly keeps its
// value. The Variable side sits at 4999 and 24, just inside the delay and loss limits, and
// preserveOrder is set to prove it passes through.
ConnectionControls SampleControls() {
  ConnectionControls controls;
  controls.inToOut = {Static, 120, 30, 5};
  controls.outToIn = {Variable, 4999, 250, 24};
  controls.preserveOrder = true;
  return controls;
}

TEST(EditControlTest, OpensWithTheRecordShownPerDirection) {
  ConnectionControls controls = SampleControls();
  // Each value is shown as a signed 32-bit number, so 0x80000000 appears as -2147483648 and
  // 0xFFFFFFFF as -1.
  controls.inToOut.jitterMs = 0x80000000u;  // stored through the main dialog as negative numbers
  controls.outToIn.lossPercent = 0xFFFFFFFFu;
  CEditControl editor(&controls);
  const INT_PTR endCode = RunModal(editor, [&](HWND window) {
    // Index 0 of each type box is Static and index 1 is Variable, the order the selections below
    // rely on.
    EXPECT_EQ(Selection(window, IDC_EDIT_IN_TO_OUT_TYPE), 0);
    EXPECT_EQ(ControlText(window, IDC_EDIT_IN_TO_OUT_TYPE), L"Static");
    EXPECT_EQ(ControlText(window, IDC_EDIT_IN_TO_OUT_DELAY), L"120");
    EXPECT_EQ(ControlText(window, IDC_EDIT_IN_TO_OUT_JITTER), L"-2147483648");
    EXPECT_FALSE(IsEnabled(window, IDC_EDIT_IN_TO_OUT_JITTER)) << "Static has no jitter";
    EXPECT_EQ(ControlText(window, IDC_EDIT_IN_TO_OUT_LOSS), L"5");

    EXPECT_EQ(Selection(window, IDC_EDIT_OUT_TO_IN_TYPE), 1);
    EXPECT_EQ(ControlText(window, IDC_EDIT_OUT_TO_IN_TYPE), L"Variable");
    EXPECT_EQ(ControlText(window, IDC_EDIT_OUT_TO_IN_DELAY), L"4999");
    EXPECT_EQ(ControlText(window, IDC_EDIT_OUT_TO_IN_JITTER), L"250");
    EXPECT_TRUE(IsEnabled(window, IDC_EDIT_OUT_TO_IN_JITTER));
    EXPECT_EQ(ControlText(window, IDC_EDIT_OUT_TO_IN_LOSS), L"-1");

    EXPECT_TRUE(FocusReturnsTo(window, GetDlgItem(window, IDC_EDIT_IN_TO_OUT_DELAY)));
    PostMessageW(GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0);
  });
  // Cancel must leave even out-of-range values untouched in the record.
  EXPECT_EQ(endCode, IDCANCEL);
  EXPECT_EQ(controls.inToOut.jitterMs, 0x80000000u) << "Cancel writes nothing";
  EXPECT_EQ(controls.outToIn.lossPercent, 0xFFFFFFFFu);
}

TEST(EditControlTest, UnknownDelayTypeSelectsNothingAndKeepsJitterEnabled) {
  ConnectionControls controls = SampleControls();
  // A type that is neither Static nor Variable selects nothing, and only Static disables the
  // jitter box.
  controls.inToOut.delayType = 7;
  CEditControl editor(&controls);
  RunModal(editor, [&](HWND window) {
    EXPECT_EQ(Selection(window, IDC_EDIT_IN_TO_OUT_TYPE), CB_ERR);
    EXPECT_TRUE(IsEnabled(window, IDC_EDIT_IN_TO_OUT_JITTER));
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
}

TEST(EditControlTest, TypeChangeWritesTheRecordAndSwitchesItsJitterBoxAtOnce) {
  ConnectionControls controls = SampleControls();
  CEditControl editor(&controls);
  const INT_PTR endCode = RunModal(editor, [&](HWND window) {
    // Picking a type writes the record and toggles that side's jitter box before any Save, and it
    // touches only its own direction.
    PickDelayType(window, IDC_EDIT_IN_TO_OUT_TYPE, 1);
    EXPECT_EQ(controls.inToOut.delayType, static_cast<std::uint32_t>(Variable));
    EXPECT_TRUE(IsEnabled(window, IDC_EDIT_IN_TO_OUT_JITTER));
    EXPECT_TRUE(IsEnabled(window, IDC_EDIT_OUT_TO_IN_JITTER)) << "the other direction stays";

    PickDelayType(window, IDC_EDIT_OUT_TO_IN_TYPE, 0);
    EXPECT_EQ(controls.outToIn.delayType, static_cast<std::uint32_t>(Static));
    EXPECT_FALSE(IsEnabled(window, IDC_EDIT_OUT_TO_IN_JITTER));
    EXPECT_EQ(controls.outToIn.delayMs, 4999u) << "only the type is written";

    PickDelayType(window, IDC_EDIT_IN_TO_OUT_TYPE, 0);
    EXPECT_EQ(controls.inToOut.delayType, static_cast<std::uint32_t>(Static));
    EXPECT_FALSE(IsEnabled(window, IDC_EDIT_IN_TO_OUT_JITTER));
    // Escape posted to the dialog ends it with IDCANCEL even though types were already written to
    // the record.
    PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 1);
  });
  EXPECT_EQ(endCode, IDCANCEL);
}

TEST(EditControlTest, SaveReadsTheEightValuesAsTyped) {
  ConnectionControls controls = SampleControls();
  CEditControl editor(&controls);
  const INT_PTR endCode = RunModal(editor, [&](HWND window) {
    // A WPARAM of -1 clears the selection, so CB_GETCURSEL yields CB_ERR, which Save stores as all
    // 32 bits set.
    SendDlgItemMessageW(window, IDC_EDIT_IN_TO_OUT_TYPE, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetDlgItemTextW(window, IDC_EDIT_IN_TO_OUT_DELAY, L"");
    SetDlgItemTextW(window, IDC_EDIT_IN_TO_OUT_JITTER, L"77");  // disabled, read all the same
    SetDlgItemTextW(window, IDC_EDIT_IN_TO_OUT_LOSS, L"abc");
    // Each box is read as a signed number and stored as its 32 bits: -1 gives 0xFFFFFFFF. Leading
    // blanks are skipped, and text with no leading number or out of the signed range gives 0.
    SetDlgItemTextW(window, IDC_EDIT_OUT_TO_IN_DELAY, L"-1");
    SetDlgItemTextW(window, IDC_EDIT_OUT_TO_IN_JITTER, L"  5000ms");
    SetDlgItemTextW(window, IDC_EDIT_OUT_TO_IN_LOSS, L"99999999999");
    PostMessageW(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
  });
  EXPECT_EQ(endCode, IDOK);
  EXPECT_EQ(controls.inToOut.delayType, 0xFFFFFFFFu) << "no selection";
  EXPECT_EQ(controls.inToOut.delayMs, 0u) << "empty";
  EXPECT_EQ(controls.inToOut.jitterMs, 77u);
  EXPECT_EQ(controls.inToOut.lossPercent, 0u) << "no number";
  EXPECT_EQ(controls.outToIn.delayType, static_cast<std::uint32_t>(Variable));
  EXPECT_EQ(controls.outToIn.delayMs, 0xFFFFFFFFu) << "a negative number as its 32 bits";
  EXPECT_EQ(controls.outToIn.jitterMs, 5000u) << "digits up to the first other character";
  EXPECT_EQ(controls.outToIn.lossPercent, 0u) << "outside the signed range";
  EXPECT_TRUE(controls.preserveOrder) << "passes through untouched";
}

// One way of ending the editor: a label for failures, an action run inside the modal loop, and the
// end code it must produce.
struct EndCase {
  const char* what;
  void (*act)(HWND editor);
  INT_PTR endCode;
};

// Focuses the delay box first so the key arrives as if typed there. The dialog's key handling then
// turns Escape into cancel and Enter into the default button.
void KeyInDelayBox(HWND editor, WPARAM key) {
  HWND box = GetDlgItem(editor, IDC_EDIT_IN_TO_OUT_DELAY);
  SetFocus(box);
  PostMessageW(box, WM_KEYDOWN, key, 1);
}

// Enter ends with IDOK because Save is the template's only default push button.
const EndCase endCases[] = {
    {"Cancel button", [](HWND e) { PostMessageW(GetDlgItem(e, IDCANCEL), BM_CLICK, 0, 0); }, IDCANCEL},
    {"Escape", [](HWND e) { KeyInDelayBox(e, VK_ESCAPE); }, IDCANCEL},
    {"close box", [](HWND e) { PostMessageW(e, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL},
    {"Enter, the default Save", [](HWND e) { KeyInDelayBox(e, VK_RETURN); }, IDOK},
};

// Each case starts from a fresh record and types 333 into a box that holds 120. Only IDOK may
// carry the 333 into the record; every other way out leaves 120.
TEST(EditControlTest, EachWayOutEndsWithItsCodeAndOnlySaveWrites) {
  for (const EndCase& c : endCases) {
    ConnectionControls controls = SampleControls();
    CEditControl editor(&controls);
    const INT_PTR endCode = RunModal(editor, [&](HWND window) {
      SetDlgItemTextW(window, IDC_EDIT_IN_TO_OUT_DELAY, L"333");
      c.act(window);
    });
    EXPECT_EQ(endCode, c.endCode) << c.what;
    EXPECT_EQ(controls.inToOut.delayMs, c.endCode == IDOK ? 333u : 120u) << c.what;
  }
}

}  // namespace
