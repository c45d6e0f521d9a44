// Closing with Enter passes Exit by: the dialog's destructor ends an engine that still
// runs, and every engine thread has ended before the program goes on.
#include <gtest/gtest.h>

#include <windows.h>

#include "engine/ConversationTable.h"
#include "engine/EnginePause.h"
#include "engine/InboundThread.h"
#include "res/resource.h"
#include "tests/framework/ModalDriver.h"
#include "tests/ui/UiTestSupport.h"

namespace {

TEST(MainDialogDestructorTest, EnterWhileTheEngineRunsEndsTheListenerThread) {
  ScratchRegistryKey registry;
  const auto savedPause = enginePause;
  enginePause = [](std::uint32_t) {};  // the fixed waits are not what this test is about
  {
    TableLockGuard lock;
    globalSettings = GlobalSettings{};  // port 0: the system chooses a free one
  }
  HANDLE listenerThread = nullptr;
  {
    TestableDlg dialog;
    const INT_PTR endCode = RunModal(dialog, [&](HWND window) {
      dialog.m_pListener = new InboundThread();
      dialog.m_hListenerThread = dialog.m_pListener->Start();
      ASSERT_NE(dialog.m_hListenerThread, -1);
      EXPECT_TRUE(PumpUntil([&] { return dialog.m_pListener->ListenSocket() != 0; }))
          << "the listener is listening";
      DuplicateHandle(GetCurrentProcess(), reinterpret_cast<HANDLE>(dialog.m_hListenerThread),
                      GetCurrentProcess(), &listenerThread, SYNCHRONIZE, FALSE, 0);
      HWND box = GetDlgItem(window, IDC_SOURCE_PORT);
      SetFocus(box);
      PostMessageW(box, WM_KEYDOWN, VK_RETURN, 1);
    });
    EXPECT_EQ(endCode, IDOK);
    EXPECT_NE(dialog.m_pListener, nullptr) << "Enter passed Exit by";
  }
  ASSERT_NE(listenerThread, nullptr);
  EXPECT_EQ(WaitForSingleObject(listenerThread, 0), WAIT_OBJECT_0)
      << "the listener's thread ended with the dialog";
  CloseHandle(listenerThread);
  enginePause = savedPause;
}

}  // namespace
