// A list view in report view.
#pragma once

#include <commctrl.h>

#include "framework/CWnd.h"

class CListCtrl : public CWnd {
 public:
  // `column` is the position to insert at; the message returns the new column's index, or -1 when
  // insertion fails.
  int InsertColumn(int column, const wchar_t* title, int format, int width, int subItem) const {
    LVCOLUMNW c{};
    // The mask names the four fields that are filled in, so the control reads only those. The
    // title's pointer is cast only because the field is non-const.
    c.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM, c.fmt = format, c.cx = width, c.pszText = const_cast<wchar_t*>(title), c.iSubItem = subItem;
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&c)));
  }
  // Inserts a row with `text` in column 0 at `item`; returns the new row's index.
  int InsertItem(int item, const wchar_t* text) const {
    // Zero-initialising leaves iSubItem at 0, so the text goes into column 0.
    LVITEMW row{};
    row.mask = LVIF_TEXT, row.iItem = item, row.pszText = const_cast<wchar_t*>(text);
    return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&row)));
  }
  BOOL SetItem(const LVITEMW* item) const { return static_cast<BOOL>(SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
  DWORD_PTR GetItemData(int item) const {
    LVITEMW row{};
    row.mask = LVIF_PARAM, row.iItem = item;
    // When the get fails, for example for a row index out of range, the result is 0, the same as a
    // row whose data is 0.
    return SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&row)) ? static_cast<DWORD_PTR>(row.lParam) : 0;
  }
};
