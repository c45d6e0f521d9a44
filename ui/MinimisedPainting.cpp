// The minimised painting of the program's dialogs.
#include "ui/MinimisedPainting.h"

#include "framework/CPaintDC.h"
#include "ui/IconPlacement.h"

// Paints a minimised dialog: the window's paint DC goes to the window itself as WM_ICONERASEBKGND
// so that it erases the background, then the icon, when given, is drawn centred at the system icon
// size.
void PaintMinimised(CWnd& window, HICON icon) {
  CPaintDC dc(&window);
  window.SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  if (icon == nullptr) return;
  RECT client;
  window.GetClientRect(&client);
  const POINT at =
      CenteredIconPosition(client.right - client.left, client.bottom - client.top,
                           GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
  dc.DrawIcon(at.x, at.y, icon);
}
