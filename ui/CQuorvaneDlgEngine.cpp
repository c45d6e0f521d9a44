// The main dialog's engine buttons and Exit.
#include "ui/CQuorvaneDlg.h"

#include <cstdint>

#include "engine/EnginePause.h"
#include "engine/InboundThread.h"

namespace {

constexpr std::uint32_t kListenerEndPauseMs = 1000;  // after the conversations have ended

}  // namespace

// Not built yet: reading the controls, storing the connection settings in the registry
// and starting a listener, with the button states and the status picture.
void CQuorvaneDlg::OnStart() {}

// Not built yet: the wait cursor, EndEngine, the button states and the status picture.
void CQuorvaneDlg::OnStop() {}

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
