// The about box, from the "About" button and from the system menu's about item.
#include "ui/CAboutDlg.h"
#include "ui/CQuorvaneDlg.h"

// A new box each time, so every opening starts its fades afresh. Its end code tells
// nothing the main dialog acts on.
void CQuorvaneDlg::OnAbout() {
  CAboutDlg about;
  (void)about.DoModal();
}
