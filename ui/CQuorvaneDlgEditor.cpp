// The monitor list's clicks: a single click does nothing; a double click edits one
// conversation's controls.
#include "ui/CQuorvaneDlg.h"

void CQuorvaneDlg::OnListClick(NMHDR*, LRESULT* result) { *result = 0; }

// The per-conversation editor arrives with the editor.
void CQuorvaneDlg::OnListDoubleClick(NMHDR*, LRESULT* result) { *result = 0; }
