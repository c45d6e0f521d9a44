// The main dialog's conversation monitor, driven by the one-second timer.
#include "res/resource.h"
#include "ui/CQuorvaneDlg.h"

// Not built yet: the monitor's fifteen columns.
void CQuorvaneDlg::SetupMonitorColumns() {}

void CQuorvaneDlg::OnTimer(UINT_PTR timerId) {
  if (timerId != m_monitorTimer) return;  // no other tick goes on to the default handling
  UpdateData(TRUE);  // the display mode follows the radio buttons at every tick
  if (m_pListener == nullptr) return;
  // Not built yet: housekeeping, the snapshot, the list's rows and the status picture.
}
