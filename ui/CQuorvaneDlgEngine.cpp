// The main dialog's engine buttons and Exit.
#include "ui/CQuorvaneDlg.h"

// Creating and starting the engine arrives with the listener.
void CQuorvaneDlg::OnStart() {}

// Ending the engine arrives with the listener.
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
