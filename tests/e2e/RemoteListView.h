// Reads a list view that belongs to another process: its rows and their cells.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class RemoteListView {
 public:
  // `process` needs the rights to allocate, read and write memory in it.
  RemoteListView(HANDLE process, HWND list);
  ~RemoteListView();
  RemoteListView(const RemoteListView&) = delete;
  RemoteListView& operator=(const RemoteListView&) = delete;

  // -1 when the list does not answer (its thread is busy or gone).
  int RowCount() const;
  int ColumnCount() const;
  // Every cell of every row, top to bottom; empty when the list does not answer.
  std::vector<std::vector<std::wstring>> Rows() const;

 private:
  // False when the window does not answer in time.
  static bool Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  bool CellText(int row, int column, std::wstring* text) const;

  HANDLE process_;
  HWND list_;
  BYTE* remote_;  // an LVITEMW and its text buffer, in the other process
};
