// The main dialog's conversation monitor, driven by the one-second timer: housekeeping,
// a private copy of the table, and the list and status picture redrawn from it.
#include <new>

#include "engine/InboundThread.h"
#include "framework/CString.h"
#include "res/resource.h"
#include "ui/CQuorvaneDlg.h"
#include "ui/MonitorDisplay.h"

namespace {

struct MonitorColumn {
  const wchar_t* title;
  int width;
};

// Columns 6 and 13 are spelled differently on purpose: users know them so.
constexpr MonitorColumn kMonitorColumns[] = {
    {L"Index", 40},     {L"IB Chan", 130}, {L"Delay(ms)", 65}, {L"Loss", 42},
    {L"State", 40},     {L"Rx", 80},       {L"Droped", 55},    {L"Tx", 80},
    {L"OB Chan", 135},  {L"Delay(ms)", 65}, {L"Loss", 42},     {L"State", 40},
    {L"Rx", 80},        {L"Dropped", 55},  {L"Tx", 80},
};

// Rows are found by their item data, the conversation's threadHandle; -1 when none.
int FindRow(const CListCtrl& list, platform::ThreadHandle threadHandle) {
  LVFINDINFOW find{};
  find.flags = LVFI_PARAM;
  find.lParam = static_cast<LPARAM>(threadHandle);
  return static_cast<int>(list.SendMessage(LVM_FINDITEMW, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(&find)));
}

void SetCell(const CListCtrl& list, int row, int column, const wchar_t* text) {
  LVITEMW cell{};
  cell.mask = LVIF_TEXT;
  cell.iItem = row;
  cell.iSubItem = column;
  cell.pszText = const_cast<wchar_t*>(text);
  list.SetItem(&cell);
}

void SetRowData(const CListCtrl& list, int row, platform::ThreadHandle threadHandle) {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  item.lParam = static_cast<LPARAM>(threadHandle);
  list.SetItem(&item);
}

// Columns 2 to 7 for the inbound side or 9 to 14 for the outbound side, from `first`:
// the controls of the direction that carries what this side receives.
void SetSideCells(const CListCtrl& list, int row, int first, const DirectionControls& direction,
                  const ChannelInfo& side, const ChannelInfo* previous, std::int32_t mode) {
  SetCell(list, row, first, DelayText(direction).c_str());
  SetCell(list, row, first + 1, LossText(direction).c_str());
  SetCell(list, row, first + 2, StateText(side.up));
  SetCell(list, row, first + 3, CounterText(mode, Counter::Received, side, previous).c_str());
  SetCell(list, row, first + 4, CounterText(mode, Counter::Dropped, side, previous).c_str());
  SetCell(list, row, first + 5, CounterText(mode, Counter::Sent, side, previous).c_str());
}

}  // namespace

void CQuorvaneDlg::SetupMonitorColumns() {
  int column = 0;
  for (const MonitorColumn& c : kMonitorColumns) {
    m_listMonitor.InsertColumn(column, c.title, LVCFMT_LEFT, c.width, column);
    ++column;
  }
}

void CQuorvaneDlg::OnTimer(UINT_PTR timerId) {
  if (timerId != m_monitorTimer) return;  // no other tick goes on to the default handling
  UpdateData(TRUE);  // the display mode follows the radio buttons at every tick
  if (m_pListener == nullptr) return;
  if (m_pListener->ListenError() != 0) {
    StopAfterListenFailure();
    return;
  }
  m_pListener->CollectStatistics();

  // The new table comes first: without it the tick ends here, and the two snapshots
  // never hold the same table nor a deleted one.
  ConversationTable* fresh = new (std::nothrow) ConversationTable;
  if (fresh == nullptr) return;
  delete m_pPreviousSnapshot;
  m_pPreviousSnapshot = m_pCurrentSnapshot;
  m_pCurrentSnapshot = fresh;
  {
    TableLockGuard lock;  // for the copy only; the list is drawn from the private copies
    CopySnapshot(m_pCurrentSnapshot, &conversationTable);
  }

  // New rows are inserted before departed ones are deleted, so a new row's position
  // is counted in a list that still holds them.
  for (std::int32_t position = 0; position < m_pCurrentSnapshot->count; ++position) {
    ShowEntry(position, m_pCurrentSnapshot->entries[position]);
  }
  if (m_pPreviousSnapshot != nullptr) {
    for (std::int32_t i = 0; i < m_pPreviousSnapshot->count; ++i) {
      const platform::ThreadHandle departed = m_pPreviousSnapshot->entries[i].threadHandle;
      if (FindByThreadHandle(m_pCurrentSnapshot, departed) != nullptr) continue;
      m_listMonitor.SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(FindRow(m_listMonitor, departed)));
    }
  }
  ShowStatusPicture(m_pCurrentSnapshot->count);
}

// A conversation already listed keeps its row and place; a new one is inserted at its
// position in the snapshot. Every cell is rewritten.
void CQuorvaneDlg::ShowEntry(int position, const ConversationEntry& entry) {
  const ConversationEntry* before = FindByThreadHandle(m_pPreviousSnapshot, entry.threadHandle);
  CString index;
  index.Format(L"%d", position + 1);
  int row;
  if (before != nullptr) {
    row = FindRow(m_listMonitor, entry.threadHandle);
    SetCell(m_listMonitor, row, 0, index.c_str());
  } else {
    row = m_listMonitor.InsertItem(position, index.c_str());
    SetRowData(m_listMonitor, row, entry.threadHandle);
  }
  if (row < 0) return;  // a row that is not found gets no text

  SetCell(m_listMonitor, row, 1, entry.inbound.name.c_str());
  SetSideCells(m_listMonitor, row, 2, entry.controls.inToOut, entry.inbound,
               before != nullptr ? &before->inbound : nullptr, m_displayMode);
  SetCell(m_listMonitor, row, 8, entry.outbound.name.c_str());
  SetSideCells(m_listMonitor, row, 9, entry.controls.outToIn, entry.outbound,
               before != nullptr ? &before->outbound : nullptr, m_displayMode);
}

void CQuorvaneDlg::ShowStatusPicture(std::int32_t count) {
  m_statusFrame = NextStatusFrame(m_statusFrame, count);
  m_statusPicture.SetBitmap(m_statusBitmaps[m_statusFrame]);
}

// A snapshot owns nothing: thread and sockets are plain copies the monitor never uses.
void CQuorvaneDlg::CopySnapshot(ConversationTable* destination, const ConversationTable* source) {
  if (destination == nullptr || source == nullptr) return;
  destination->count = source->count;
  for (std::int32_t i = 0; i < source->count; ++i) destination->entries[i] = source->entries[i];
}
