// The application's start-up: the lock, the emptied table, the command line's switch,
// the main dialog as the main window, and the end of the program when it closes.
#include <gtest/gtest.h>

#include "engine/ConversationTable.h"
#include "tests/framework/ModalDriver.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/CQuorvaneApp.h"

namespace {

TEST(AppStartupTest, InitInstancePreparesTheSharedStateAndRunsTheMainDialog) {
  ScratchRegistryKey registry;
  // The lock is closed first, so a nonzero lock during the dialog must come from InitInstance.
  closeTableLock();
  // The table is dirtied in entries 0, 5 and 63 and given a count, so clearing shows across all
  // entries.
  conversationTable.count = 3;
  conversationTable.entries[0].inbound.name = L"IB10.0.0.1:5000";
  conversationTable.entries[63].outbound.bytesSent = 7;
  conversationTable.entries[5].threadHandle = 99;

  bool dialogShown = false;
  // The poll is registered before InitInstance, which runs the main dialog and returns only after
  // it closes.
  PollFromMessageLoop([&] {
    HWND window = FindThreadWindow(kMainTitle);
    if (window == nullptr) return false;
    dialogShown = true;
    EXPECT_NE(tableLock, 0u);
    EXPECT_EQ(conversationTable.count, 0);
    for (const ConversationEntry& entry : conversationTable.entries) {
      EXPECT_TRUE(entry.inbound.name.empty());
      EXPECT_TRUE(entry.outbound.name.empty());
      EXPECT_EQ(entry.outbound.bytesSent, 0u);
      EXPECT_EQ(entry.threadHandle, 0);
      EXPECT_EQ(entry.thread, nullptr);
    }
    auto* dialog = static_cast<CQuorvaneDlg*>(theApp.m_pMainWnd);
    EXPECT_NE(dialog, nullptr);
    if (dialog != nullptr) {
      EXPECT_EQ(dialog->m_hWnd, window);
      // The command line "-p -a" set below must leave auto-start on once it has been scanned.
      constexpr bool CQuorvaneDlg::*autoStart = &TestableDlg::m_autoStart;
      EXPECT_TRUE(dialog->*autoStart) << "the argument text was scanned";
    }
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    return true;
  });
  theApp.m_lpCmdLine = L"-p -a";
  // FALSE after the dialog closes tells the framework to end the program instead of running a
  // message loop. m_pMainWnd must be cleared by then.
  EXPECT_FALSE(theApp.InitInstance());
  EXPECT_TRUE(dialogShown);
  EXPECT_EQ(theApp.m_pMainWnd, nullptr);
}

}  // namespace
