// The monitor list's clicks: a single click does nothing; a double click edits one
// conversation's controls while it runs.
#include <windows.h>
#include <commctrl.h>

#include "engine/ConversationThread.h"
#include "res/resource.h"
#include "ui/CEditControl.h"
#include "ui/CQuorvaneDlg.h"
#include "ui/ControlsRange.h"
#include "ui/MonitorDisplay.h"

namespace {

constexpr int kMonitorColumnCount = 15;

// Under tableLock: the live conversation with this identity, if it is still there.
void ApplyToLiveConversation(platform::ThreadHandle key, const ConnectionControls& controls) {
  TableLockGuard lock;
  for (std::int32_t i = 0; i < conversationTable.count; ++i) {
    ConversationEntry& entry = conversationTable.entries[i];
    if (entry.threadHandle != key || entry.thread == nullptr) continue;
    entry.controls = controls;
    entry.thread->ApplyControls(&controls);  // for buffers that arrive from now on
    return;
  }
  // Ended and removed while the editor was open: nothing is written, nothing is shown.
}

}  // namespace

void CQuorvaneDlg::OnListClick(NMHDR*, LRESULT* result) { *result = 0; }

// The conversation is found by its identity alone, never by its place: the monitor
// keeps ticking while the editor is open, and rows and snapshots may change meanwhile.
void CQuorvaneDlg::OnListDoubleClick(NMHDR* notification, LRESULT* result) {
  *result = 0;
  LVHITTESTINFO hit{};
  hit.pt = reinterpret_cast<NMITEMACTIVATE*>(notification)->ptAction;
  const int item = static_cast<int>(
      m_listMonitor.SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  if (item == -1) return;

  for (int column = 0; column < kMonitorColumnCount; ++column) {
    LVITEMW selected{};
    selected.mask = LVIF_STATE;
    selected.iItem = item;
    selected.iSubItem = column;
    selected.state = LVIS_SELECTED;
    selected.stateMask = LVIS_SELECTED;
    m_listMonitor.SetItem(&selected);
  }

  const auto key = static_cast<platform::ThreadHandle>(m_listMonitor.GetItemData(item));
  const ConversationEntry* shown = FindByThreadHandle(m_pCurrentSnapshot, key);
  if (shown == nullptr) return;
  ConnectionControls edited = shown->controls;  // the snapshot may be gone after the run
  {
    CEditControl editor(&edited);
    if (editor.DoModal() != IDOK) return;
  }
  if (!AreControlsInRange(edited)) {
    MessageBox(L"Control parameters are out of range.\n\nDelay must be less than 5000ms, "
               L"Loss less than 25%.\n\nRequest Ignored.",
               L"Input Validation Error", MB_OK);
    return;
  }
  ApplyToLiveConversation(key, edited);
}
