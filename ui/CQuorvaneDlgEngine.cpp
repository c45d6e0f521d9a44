// The main dialog's engine buttons and Exit, and the report of a listener that could
// not listen.
#include "ui/CQuorvaneDlg.h"

#include <cstdint>

#include "engine/EnginePause.h"
#include "engine/InboundThread.h"
#include "framework/CString.h"
#include "framework/MessageBox.h"
#include "ui/ConnectionSettingsRegistry.h"

namespace {

constexpr std::uint32_t kListenerEndPauseMs = 1000;  // after the conversations have ended

constexpr int kPictureIdle = 0;
constexpr int kPictureStarted = 1;

// The wait cursor for one scope; the cursor shown before comes back at its end.
class WaitCursor {
 public:
  WaitCursor() : previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(previous_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR previous_;
};

}  // namespace

// Nothing here waits on the network: the listening socket is set up on the listener's
// own thread, and a failure there is noticed by the monitor's next tick.
void CQuorvaneDlg::OnStart() {
  WaitCursor wait;
  if (m_pListener != nullptr) return;  // an engine runs already
  ReadControls();
  WriteConnectionSettings(m_settings);
  m_pListener = new InboundThread();  // copies globalSettings
  m_hListenerThread = m_pListener->Start();
  m_btnStart.EnableWindow(FALSE);
  m_btnStop.EnableWindow(TRUE);
  m_statusPicture.SetBitmap(m_statusBitmaps[kPictureStarted]);
  m_statusFrame = kPictureStarted;
}

// About three seconds with an empty table, about twelve otherwise; the monitor does not
// tick meanwhile and the list keeps its rows.
void CQuorvaneDlg::OnStop() {
  WaitCursor wait;
  if (m_pListener != nullptr) EndEngine();
  m_btnStop.EnableWindow(FALSE);
  m_btnStart.EnableWindow(TRUE);
  // m_statusFrame stays: the next start sets it before the monitor reads it again.
  m_statusPicture.SetBitmap(m_statusBitmaps[kPictureIdle]);
}

// The cancel command: the "Exit" button, Escape, the close box and the system menu's
// Close. A running engine is stopped before the dialog closes.
void CQuorvaneDlg::OnExit() {
  if (m_pListener != nullptr) OnStop();
  CDialog::OnCancel();
  delete m_pCurrentSnapshot;
  m_pCurrentSnapshot = nullptr;
  delete m_pPreviousSnapshot;
  m_pPreviousSnapshot = nullptr;
}

void CQuorvaneDlg::EndEngine() {
  m_pListener->Stop();  // admits nobody more; every conversation ends
  enginePause(kListenerEndPauseMs);
  m_pListener->EndListener();  // never by force: its accept returns, its thread ends
  if (m_hListenerThread != -1) platform::closeThreadHandle(m_hListenerThread);
  delete m_pListener;
  m_pListener = nullptr;
}

// A listener that could not listen would otherwise leave the engine looking as if it
// ran, waiting for clients that can never arrive. The user learns the port and the
// system's reason at once, then the engine stops by the ordinary steps. While the box
// is open the engine is held here rather than in m_pListener, so that the ticks that
// come meanwhile neither report it again nor collect from it.
void CQuorvaneDlg::StopAfterListenFailure() {
  InboundThread* failed = m_pListener;
  m_pListener = nullptr;
  CString text;
  text.Format(L"Cannot listen on the inbound port %u (system error %d).\n\nThe engine stops.",
              static_cast<unsigned>(failed->ListenPort()), failed->ListenError());
  ShowMessageBox(m_hWnd, text.c_str(), AfxGetAppName().c_str(), MB_OK | MB_ICONEXCLAMATION);
  m_pListener = failed;
  OnStop();
}
