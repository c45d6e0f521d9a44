// Every way of closing the main dialog: the cancel command reaches Exit, which frees
// the monitor's snapshots; Enter is the framework's OK and passes Exit by.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/framework/ModalDriver.h"
#include "tests/ui/UiTestSupport.h"

namespace {

struct CloseCase {
  const char* what;
  void (*act)(HWND dialog);
  INT_PTR endCode;
  bool passesExit;
};

void PostToSourcePort(HWND dialog, UINT message, WPARAM key, LPARAM keyData) {
  HWND box = GetDlgItem(dialog, IDC_SOURCE_PORT);
  SetFocus(box);
  PostMessageW(box, message, key, keyData);
}

const CloseCase closeCases[] = {
    {"Exit button", [](HWND d) { PostMessageW(GetDlgItem(d, IDCANCEL), BM_CLICK, 0, 0); }, IDCANCEL, true},
    {"Escape", [](HWND d) { PostToSourcePort(d, WM_KEYDOWN, VK_ESCAPE, 1); }, IDCANCEL, true},
    {"close box (WM_CLOSE)", [](HWND d) { PostMessageW(d, WM_CLOSE, 0, 0); }, IDCANCEL, true},
    {"system menu Close (SC_CLOSE)", [](HWND d) { PostMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL, true},
    {"Alt+F4", [](HWND d) { PostMessageW(d, WM_SYSKEYDOWN, VK_F4, 1 | (KF_ALTDOWN << 16)); }, IDCANCEL, true},
    {"Enter in an edit box", [](HWND d) { PostToSourcePort(d, WM_KEYDOWN, VK_RETURN, 1); }, IDOK, false},
};

TEST(MainDialogCloseTest, EachWayReachesItsPath) {
  for (const CloseCase& c : closeCases) {
    ScratchRegistryKey registry;
    TestableDlg dialog;
    const INT_PTR endCode = RunModal(dialog, [&](HWND window) {
      dialog.m_pCurrentSnapshot = new ConversationTable;
      dialog.m_pPreviousSnapshot = new ConversationTable;
      c.act(window);
    });
    EXPECT_EQ(endCode, c.endCode) << c.what;
    EXPECT_EQ(dialog.m_pCurrentSnapshot == nullptr, c.passesExit) << c.what;
    EXPECT_EQ(dialog.m_pPreviousSnapshot == nullptr, c.passesExit) << c.what;
  }  // the destructor frees what Exit did not
}

}  // namespace
