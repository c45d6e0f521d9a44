// The main dialog's conversation monitor, driven by the one-second timer.
#include "res/resource.h"
#include "ui/CQuorvaneDlg.h"

// The monitor's columns arrive with the monitor itself.
void CQuorvaneDlg::SetupMonitorColumns() {}

void CQuorvaneDlg::OnTimer(UINT_PTR timerId) {
  if (timerId != m_monitorTimer) return;  // no other tick goes on to the default handling
  UpdateData(TRUE);  // the display mode follows the radio buttons at every tick
  if (m_pListener == nullptr) return;
  // Housekeeping, the snapshot and the list's redraw arrive with the monitor.
}
