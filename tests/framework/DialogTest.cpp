// Modal runs: end codes, owners, focus, the keyboard's commands, and timers that keep
// ticking in the owner while a nested run is open.
#include <gtest/gtest.h>

#include "framework/CWinApp.h"
#include "tests/framework/ModalDriver.h"
#include "tests/framework/TestDialog.h"

namespace {

TEST(DialogTest, RunEndsWithTheCodeGivenAndTheWindowOutlivesTheHandler) {
  TestDialog dialog;
  bool windowAliveAfterEndDialog = false;
  // EndDialog is called inside the button's handler. The window must still exist right after it,
  // because the run ends only when control gets back to the modal loop.
  dialog.onPush = [&] {
    dialog.EndDialog(77);
    windowAliveAfterEndDialog = IsWindow(dialog.m_hWnd) != FALSE;
  };
  const INT_PTR result = RunModal(dialog, [](HWND window) {
    // The click is posted, not sent, so it arrives through the running dialog's message loop.
    PostMessageW(GetDlgItem(window, IDC_PUSH), BM_CLICK, 0, 0);
  });
  EXPECT_EQ(result, 77);
  EXPECT_TRUE(windowAliveAfterEndDialog) << "ending only marks the run to end";
  EXPECT_EQ(dialog.m_hWnd, nullptr) << "the window is gone once the run has returned";
}

TEST(DialogTest, MissingTemplateGivesMinusOne) {
  TestDialog dialog(IDD_MISSING);
  // A template id with no resource behind it makes DoModal return -1.
  EXPECT_EQ(dialog.DoModal(), -1);
}

TEST(DialogTest, OpeningLoadsTheDataAndFocusesTheFirstTabStop) {
  TestDialog dialog;
  dialog.radio = 2;
  RunModal(dialog, [&](HWND window) {
    // exchanges counts data exchanges. Exactly one at this point is the load made while opening,
    // which turned radio = 2 into a check on C, the third button.
    EXPECT_EQ(dialog.exchanges, 1);
    EXPECT_TRUE(FocusReturnsTo(window, GetDlgItem(window, IDC_TEST_EDIT)));
    EXPECT_EQ(SendDlgItemMessageW(window, IDC_RADIO_C, BM_GETCHECK, 0, 0), BST_CHECKED);
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
}

struct KeyCase {
  const char* what;
  UINT message;
  WPARAM key;
  LPARAM keyData;
  INT_PTR expected;
};

// Keys are posted to the focused edit box, as typing would deliver them.
TEST(DialogTest, EnterIsOkWithSavedDataEscapeIsCancel) {
  const KeyCase cases[] = {
      {"Enter", WM_KEYDOWN, VK_RETURN, 1, IDOK},
      {"Escape", WM_KEYDOWN, VK_ESCAPE, 1, IDCANCEL},
  };
  for (const KeyCase& c : cases) {
    TestDialog dialog;
    const INT_PTR result = RunModal(dialog, [&](HWND window) {
      // The dialog starts with radio 1 (B). Clicking A changes only the buttons, so the member
      // becomes 0 only if the dialog saves on the way out.
      SendDlgItemMessageW(window, IDC_RADIO_A, BM_CLICK, 0, 0);
      SetFocus(GetDlgItem(window, IDC_TEST_EDIT));
      PostMessageW(GetDlgItem(window, IDC_TEST_EDIT), c.message, c.key, c.keyData);
    });
    EXPECT_EQ(result, c.expected) << c.what;
    // Enter ends with IDOK, which saves index 0. Escape ends with IDCANCEL, which leaves the
    // member at its starting value of 1.
    const int expectedRadio = c.expected == IDOK ? 0 : 1;  // only OK saves
    EXPECT_EQ(dialog.radio, expectedRadio) << c.what;
  }
}

TEST(DialogTest, OwnerIsTheParentElseTheMainWindowAndKeepsItsTimers) {
  CWinApp app;
  TestDialog outer;
  app.m_pMainWnd = &outer;
  HWND outerHandle = nullptr;
  HWND nestedOwner = nullptr;
  bool ownerEnabledDuringNestedRun = true;
  int ticksDuringNestedRun = 0;
  RunModal(outer, [&](HWND outerWindow) {
    outerHandle = outerWindow;
    // The outer dialog is the main window and is opened with no parent, so it has no owner.
    EXPECT_EQ(GetWindow(outerWindow, GW_OWNER), nullptr) << "the main window owns nothing";
    // Timer 55 ticks every 20 ms on the outer window. The test counts those ticks while the nested
    // run is open.
    SetTimer(outerWindow, 55, 20, nullptr);
    TestDialog nested(IDD_NESTED);  // no parent: the main window owns it
    RunModal(nested, [&](HWND nestedWindow) {
      nestedOwner = GetWindow(nestedWindow, GW_OWNER);
      ownerEnabledDuringNestedRun = IsWindowEnabled(outerWindow) != FALSE;
      const int ticksBefore = outer.timerTicks;
      // The predicate returns false until the outer dialog has counted three more ticks. Only then
      // does it cancel the nested dialog. This shows that WM_TIMER still reaches the owner while
      // the owner is disabled.
      PollFromMessageLoop([&, ticksBefore, nestedWindow] {
        if (outer.timerTicks < ticksBefore + 3) return false;
        ticksDuringNestedRun = outer.timerTicks - ticksBefore;
        PostMessageW(nestedWindow, WM_COMMAND, IDCANCEL, 0);
        return true;
      });
    });
    // Once the nested run has returned, its owner must be enabled again, or the outer dialog could
    // no longer take input.
    EXPECT_TRUE(IsWindowEnabled(outerWindow)) << "the owner is enabled again after the run";
    KillTimer(outerWindow, 55);
    PostMessageW(outerWindow, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(nestedOwner, outerHandle);
  EXPECT_FALSE(ownerEnabledDuringNestedRun);
  EXPECT_GE(ticksDuringNestedRun, 3);
}

}  // namespace
