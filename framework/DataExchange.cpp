// Binding and radio-group exchange.
#include "framework/DataExchange.h"

#include "framework/CWnd.h"

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
  // A member that is already bound is skipped, so repeated UpdateData calls never bind it twice.
  if (control.m_hWnd == nullptr) control.SubclassDlgItem(static_cast<UINT>(id), pDX->m_pDlgWnd);
}

namespace {

bool IsRadioButton(HWND control) {
  return (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
}

bool StartsGroup(HWND control) { return (GetWindowLongW(control, GWL_STYLE) & WS_GROUP) != 0; }

}  // namespace

void DDX_Radio(CDataExchange* pDX, int id, int& value) {
  HWND first = pDX->m_pDlgWnd->GetDlgItem(id);
  // Saving starts from -1 so that the first checked button found wins; any later checked one is
  // ignored.
  if (pDX->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (HWND control = first; control != nullptr; control = GetWindow(control, GW_HWNDNEXT)) {
    // Walks the following siblings in order; the first control may carry WS_GROUP itself, and the
    // next control that carries it ends the group.
    if (control != first && StartsGroup(control)) break;
    // Controls in the group that are not radio buttons take no index: radio, edit, radio gives the
    // indices 0 and 1.
    if (!IsRadioButton(control)) continue;
    if (!pDX->m_bSaveAndValidate) {
      SendMessageW(control, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    } else if (value == -1 && SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED) {
      value = index;
    }
    ++index;
  }
}
