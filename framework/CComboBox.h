// A combo box.
#pragma once

#include "framework/CWnd.h"

class CComboBox : public CWnd {
 public:
  // Inserts at the given index without sorting; the message's result, the new item's index or an
  // error value, comes back as an int.
  int InsertString(int index, const wchar_t* text) const { return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text))); }
  int SetItemHeight(int index, UINT height) const { return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(index), height)); }
  int SetCurSel(int index) const { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
  // Gives CB_ERR when no item is selected.
  int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
};
