// The engine behind the main dialog, for the monitor and editor tests.
#include "tests/ui/MonitorTestSupport.h"

#include <commctrl.h>

#include "engine/InboundThread.h"
#include "res/resource.h"
#include "tests/framework/ModalDriver.h"
#include "tests/ui/UiTestSupport.h"

using namespace testsupport;

// The source port "0" lets the system choose the inbound port.
std::uint16_t StartEngineTowards(HWND dialog, std::uint16_t serverPort) {
  KillTimer(dialog, IDT_MONITOR);
  SetDlgItemTextW(dialog, IDC_SOURCE_PORT, L"0");
  SendDlgItemMessageW(dialog, IDC_DEST_IP, IPM_SETADDRESS, 0, MAKEIPADDRESS(127, 0, 0, 1));
  SetDlgItemTextW(dialog, IDC_DEST_PORT, std::to_wstring(serverPort).c_str());
  ClickButton(dialog, IDC_START);
  // FromHandlePermanent returns the dialog object attached to the window, which is cast to reach
  // m_pListener. It is null when Start made no listener, and then 0 is returned.
  auto* self = static_cast<TestableDlg*>(CWnd::FromHandlePermanent(dialog));
  if (self == nullptr || self->m_pListener == nullptr) return 0;
  std::uint16_t port = 0;
  // The listener may not have its socket bound yet when the click returns, so this polls. The port
  // is assigned inside the condition so that the value found is the one returned.
  PumpUntil([&] {
    const platform::Socket listening = self->m_pListener->ListenSocket();
    return listening != 0 && (port = platform::localPort(listening)) != 0;
  });
  return port;
}

// The entry is read under the table lock, like every other use of conversationTable here.
platform::ThreadHandle LiveThreadHandle(int position) {
  TableLockGuard lock;
  return conversationTable.entries[position].threadHandle;
}

// Each pass sends one tick and then reads column 4 of the row. The 5 ms sleep gives the engine
// time between polls.
bool TickUntilDown(HWND dialog, int row) {
  return PumpUntil([&] {
    MonitorTick(dialog);
    if (ListCell(dialog, row, 4) == L"Down") return true;
    Sleep(5);
    return false;
  });
}
