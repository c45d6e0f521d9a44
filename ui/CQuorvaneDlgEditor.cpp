// The monitor list's clicks: a single click does nothing; a double click edits one
// conversation's controls.
#include "ui/CQuorvaneDlg.h"

void CQuorvaneDlg::OnListClick(NMHDR*, LRESULT* result) { *result = 0; }

// Not built yet: the per-conversation editor.
void CQuorvaneDlg::OnListDoubleClick(NMHDR*, LRESULT* result) { *result = 0; }
