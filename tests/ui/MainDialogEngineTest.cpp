// Start, Stop and Exit through the dialog's buttons: the engine's states, the registry
// values of each start, and a start whose inbound port is taken.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "engine/ConversationTable.h"
#include "engine/InboundThread.h"
#include "framework/MessageBox.h"
#include "platform/platform.h"
#include "res/resource.h"
#include "tests/framework/ModalDriver.h"
#include "tests/support/SocketFixtures.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using namespace testsupport;

bool IsEnabled(HWND window, int id) { return IsWindowEnabled(GetDlgItem(window, id)) != FALSE; }

class MainDialogEngineTest : public testing::Test {
 protected:
  // Connection settings that a start can use at once: an OS-chosen inbound port.
  static void TypeSettings(HWND window, const wchar_t* sourcePort, DWORD address,
                           const wchar_t* destPort) {
    SetDlgItemTextW(window, IDC_SOURCE_PORT, sourcePort);
    SendDlgItemMessageW(window, IDC_DEST_IP, IPM_SETADDRESS, 0, address);
    SetDlgItemTextW(window, IDC_DEST_PORT, destPort);
  }

  void ExpectStopped(HWND window) const {
    EXPECT_EQ(dialog.m_pListener, nullptr);
    EXPECT_TRUE(IsEnabled(window, IDC_START));
    EXPECT_FALSE(IsEnabled(window, IDC_STOP));
    EXPECT_EQ(ShownPicture(window), dialog.m_statusBitmaps[0]);
  }

  void ExpectRegistry(DWORD sourcePort, DWORD destIP, DWORD destPort) const {
    DWORD value = 0;
    EXPECT_TRUE(registry.GetDword(L"SourcePort", &value) && value == sourcePort) << value;
    EXPECT_TRUE(registry.GetDword(L"DestIP", &value) && value == destIP) << std::hex << value;
    EXPECT_TRUE(registry.GetDword(L"DestPort", &value) && value == destPort) << value;
  }

  ShortEnginePauses pauses;
  SocketLibrary sockets;
  ScratchRegistryKey registry;
  TestableDlg dialog;
};

TEST_F(MainDialogEngineTest, StartRunsTheEngineAndStoresTheSettingsStopEndsIt) {
  HANDLE listenerThread = nullptr;
  RunModal(dialog, [&](HWND window) {
    KillTimer(window, IDT_MONITOR);  // this test's ticks are its own
    TypeSettings(window, L"0", MAKEIPADDRESS(10, 1, 2, 3), L"3389");
    SetDlgItemTextW(window, IDC_IN_TO_OUT_DELAY, L"abc");
    ClickButton(window, IDC_START);

    ASSERT_NE(dialog.m_pListener, nullptr);
    EXPECT_NE(dialog.m_hListenerThread, -1);
    EXPECT_FALSE(IsEnabled(window, IDC_START));
    EXPECT_TRUE(IsEnabled(window, IDC_STOP));
    EXPECT_EQ(ShownPicture(window), dialog.m_statusBitmaps[1]);
    EXPECT_EQ(dialog.m_statusFrame, 1);
    EXPECT_EQ(ControlText(window, IDC_IN_TO_OUT_DELAY), L"abc") << "the boxes keep their text";
    ExpectRegistry(0, 0x0A010203, 3389);
    EXPECT_TRUE(PumpUntil([&] { return dialog.m_pListener->ListenSocket() != 0; }))
        << "listening on the port the system chose";
    DuplicateHandle(GetCurrentProcess(), reinterpret_cast<HANDLE>(dialog.m_hListenerThread),
                    GetCurrentProcess(), &listenerThread, SYNCHRONIZE, FALSE, 0);

    // A second start while running changes nothing.
    InboundThread* running = dialog.m_pListener;
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_START, BN_CLICKED), 0);
    EXPECT_EQ(dialog.m_pListener, running);

    MonitorTick(window);
    MonitorTick(window);
    const std::int32_t frameBeforeStop = dialog.m_statusFrame;
    ClickButton(window, IDC_STOP);
    ExpectStopped(window);
    EXPECT_EQ(dialog.m_statusFrame, frameBeforeStop) << "Stop leaves the frame to the next start";
    ASSERT_NE(listenerThread, nullptr);
    EXPECT_EQ(WaitForSingleObject(listenerThread, 0), WAIT_OBJECT_0) << "no listener thread left";

    // Stopping again only sets the buttons and the picture again.
    EnableWindow(GetDlgItem(window, IDC_STOP), TRUE);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_STOP, BN_CLICKED), 0);
    ExpectStopped(window);

    // The next start takes the settings as they are now.
    TypeSettings(window, L"0", MAKEIPADDRESS(127, 0, 0, 1), L"-1");
    ClickButton(window, IDC_START);
    ASSERT_NE(dialog.m_pListener, nullptr);
    EXPECT_EQ(dialog.m_statusFrame, 1);
    ExpectRegistry(0, 0x7F000001, 0xFFFFFFFF);
    ClickButton(window, IDCANCEL);
  });
  EXPECT_EQ(dialog.m_pListener, nullptr) << "Exit stopped the engine";
  EXPECT_EQ(dialog.m_pCurrentSnapshot, nullptr) << "and freed the snapshots";
  EXPECT_EQ(dialog.m_pPreviousSnapshot, nullptr);
  if (listenerThread != nullptr) CloseHandle(listenerThread);
}

TEST_F(MainDialogEngineTest, ExitWhileRunningEndsEveryEngineThreadBeforeTheDialogCloses) {
  HANDLE listenerThread = nullptr;
  const INT_PTR endCode = RunModal(dialog, [&](HWND window) {
    TypeSettings(window, L"0", MAKEIPADDRESS(127, 0, 0, 1), L"1");
    ClickButton(window, IDC_START);
    ASSERT_NE(dialog.m_pListener, nullptr);
    DuplicateHandle(GetCurrentProcess(), reinterpret_cast<HANDLE>(dialog.m_hListenerThread),
                    GetCurrentProcess(), &listenerThread, SYNCHRONIZE, FALSE, 0);
    PostMessageW(window, WM_CLOSE, 0, 0);  // the close box reaches Exit as well
  });
  EXPECT_EQ(endCode, IDCANCEL);
  EXPECT_EQ(dialog.m_pListener, nullptr);
  ASSERT_NE(listenerThread, nullptr);
  EXPECT_EQ(WaitForSingleObject(listenerThread, 0), WAIT_OBJECT_0);
  CloseHandle(listenerThread);
}

// The listener cannot have its port: the user is told which port and why, and the
// dialog returns to Stopped, with the registry holding the values of that start. Both
// ways of starting: the button, and the automatic start (the settings then come from
// the registry).
TEST_F(MainDialogEngineTest, AStartOnAPortInUseIsReportedAndStopped) {
  ScopedSocket holder(platform::createTcpSocket());
  ASSERT_TRUE(platform::bindAnyAddress(holder.get(), 0));
  ASSERT_TRUE(platform::listenOn(holder.get(), 5));
  const std::uint16_t taken = platform::localPort(holder.get());

  for (const bool automatic : {false, true}) {
    SCOPED_TRACE(automatic ? "automatic start" : "Start button");
    registry.Delete();
    TestableDlg started;
    if (automatic) {
      registry.SetDword(L"SourcePort", taken);
      registry.SetDword(L"DestIP", 0x7F000001);
      registry.SetDword(L"DestPort", 9);
      started.m_autoStart = true;
    }
    std::vector<MessageBoxShown> boxes;
    SetMessageBoxObserver([&](const MessageBoxShown& box) {
      boxes.push_back(box);
      EXPECT_EQ(box.owner, started.m_hWnd);
      EXPECT_TRUE(IsEnabled(box.owner, IDC_STOP)) << "the box comes first, then the stop";
      // No second report while the box is open, though the monitor keeps ticking.
      PostMessageW(box.owner, WM_TIMER, IDT_MONITOR, 0);
    });
    PressButtonWhenShown(AfxGetAppName(), IDOK);
    RunModal(started, [&](HWND window) {
      if (!automatic) {
        const std::wstring port = std::to_wstring(taken);
        TypeSettings(window, port.c_str(), MAKEIPADDRESS(127, 0, 0, 1), L"9");
        ClickButton(window, IDC_START);
      }
      // The monitor's own timer notices it.
      EXPECT_TRUE(PumpUntil([&] { return !boxes.empty() && started.m_pListener == nullptr; }));
      EXPECT_EQ(started.m_pListener, nullptr);
      EXPECT_TRUE(IsEnabled(window, IDC_START));
      EXPECT_FALSE(IsEnabled(window, IDC_STOP));
      EXPECT_EQ(ShownPicture(window), started.m_statusBitmaps[0]);
      ExpectRegistry(taken, 0x7F000001, 9);
      ClickButton(window, IDCANCEL);
    });
    SetMessageBoxObserver(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, std::wstring(AfxGetAppName()));
    EXPECT_NE(boxes[0].text.find(std::to_wstring(taken)), std::wstring::npos) << "names the port";
    EXPECT_NE(boxes[0].text.find(L"10048"), std::wstring::npos) << "and the system's error";
    EXPECT_EQ(boxes[0].type & MB_TYPEMASK, static_cast<UINT>(MB_OK));
  }
}

}  // namespace
