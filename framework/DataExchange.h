// Dialog data exchange: binding members to a dialog's controls and moving values
// between members and controls.
#pragma once

#include <windows.h>

class CWnd;

class CDataExchange {
 public:
  CWnd* m_pDlgWnd;
  BOOL m_bSaveAndValidate;  // TRUE saves the controls into the members, FALSE loads
};

// On the first exchange binds `control` to the dialog's control `id`, so that the
// member's map sees the control's messages first; later exchanges do nothing.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

// A radio group: from the control `id` (which starts a group) up to the next control
// that starts one, counting radio buttons only. Loading checks the button at `value` and
// unchecks the others; saving gives the index of the checked button, -1 when none is.
void DDX_Radio(CDataExchange* pDX, int id, int& value);
