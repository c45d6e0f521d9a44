// The item and its text buffer live in the list's process: a list view message carries
// pointers that only mean something there.
#include "tests/e2e/RemoteListView.h"

#include <commctrl.h>

namespace {

constexpr int kTextCapacity = 256;  // characters
// The item and its text buffer share one block: CellText points pszText at remote_ +
// sizeof(LVITEMW), so a single allocation and a single remote address carry both.
constexpr SIZE_T kRemoteSize = sizeof(LVITEMW) + kTextCapacity * sizeof(wchar_t);
constexpr UINT kAnswerTimeoutMs = 5000;

}  // namespace

// The block is allocated once here. If VirtualAllocEx fails, remote_ stays null, every CellText
// returns false, and Rows then returns empty.
RemoteListView::RemoteListView(HANDLE process, HWND list)
    : process_(process),
      list_(list),
      remote_(static_cast<BYTE*>(
          VirtualAllocEx(process, nullptr, kRemoteSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE))) {}

RemoteListView::~RemoteListView() {
  if (remote_ != nullptr) VirtualFreeEx(process_, remote_, 0, MEM_RELEASE);
}

bool RemoteListView::Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                          LRESULT* result) {
  DWORD_PTR answer = 0;
  // SMTO_ABORTIFHUNG returns at once when the list's thread is hung; otherwise the call gives up
  // after kAnswerTimeoutMs. A zero return leaves *result untouched.
  if (SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kAnswerTimeoutMs,
                          &answer) == 0) {
    return false;
  }
  *result = static_cast<LRESULT>(answer);
  return true;
}

int RemoteListView::RowCount() const {
  LRESULT count = -1;
  return Send(list_, LVM_GETITEMCOUNT, 0, 0, &count) ? static_cast<int>(count) : -1;
}

int RemoteListView::ColumnCount() const {
  LRESULT header = 0;
  LRESULT count = -1;
  // LVM_GETHEADER answers with the header's window handle as an LRESULT. Zero means there is no
  // header to count columns on.
  if (!Send(list_, LVM_GETHEADER, 0, 0, &header) || header == 0) return -1;
  return Send(reinterpret_cast<HWND>(header), HDM_GETITEMCOUNT, 0, 0, &count) ? static_cast<int>(count) : -1;
}

bool RemoteListView::CellText(int row, int column, std::wstring* text) const {
  if (remote_ == nullptr) return false;
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = reinterpret_cast<wchar_t*>(remote_ + sizeof(LVITEMW));
  item.cchTextMax = kTextCapacity;
  // The item must be in the list's process before the message is sent, because the list reads
  // iSubItem, pszText and cchTextMax through lParam in its own address space.
  if (!WriteProcessMemory(process_, remote_, &item, sizeof item, nullptr)) return false;
  LRESULT length = 0;
  // The returned length is not used; the text is taken from the remote buffer instead.
  if (!Send(list_, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote_), &length)) {
    return false;
  }
  wchar_t buffer[kTextCapacity] = {};
  if (!ReadProcessMemory(process_, item.pszText, buffer, sizeof buffer, nullptr)) return false;
  // The last character is forced to a terminator so that assign stops inside the local buffer,
  // even when the remote text filled all 256 characters.
  buffer[kTextCapacity - 1] = L'\0';
  text->assign(buffer);
  return true;
}

std::vector<std::vector<std::wstring>> RemoteListView::Rows() const {
  const int rows = RowCount();
  const int columns = ColumnCount();
  std::vector<std::vector<std::wstring>> cells;
  for (int row = 0; row < rows; ++row) {
    // When ColumnCount failed (-1), each row gets no cells and the inner loop is skipped. When
    // RowCount failed, the outer loop never runs and the result is empty.
    cells.emplace_back(static_cast<std::size_t>(columns < 0 ? 0 : columns));
    for (int column = 0; column < columns; ++column) {
      // One failed cell discards every row, so the caller sees the same empty result as a list
      // that does not answer; ListShows then simply polls again.
      if (!CellText(row, column, &cells.back()[static_cast<std::size_t>(column)])) return {};
    }
  }
  return cells;
}
