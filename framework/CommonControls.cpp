// Registering the common control classes.
#include "framework/CommonControls.h"

#include <commctrl.h>

BOOL InitControlClasses() {
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES | ICC_INTERNET_CLASSES};
  return InitCommonControlsEx(&classes);
}
