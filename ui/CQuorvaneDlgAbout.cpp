// The about box, from the "About" button and from the system menu's about item.
#include "ui/CQuorvaneDlg.h"

// Not built yet: the about box with its fading text lines.
void CQuorvaneDlg::OnAbout() {}
