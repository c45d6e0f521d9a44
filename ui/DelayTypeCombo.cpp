// Filling a delay-type drop-down.
#include "ui/DelayTypeCombo.h"

void FillDelayTypes(const CComboBox& combo) {
  combo.InsertString(0, L"Static");
  combo.InsertString(1, L"Variable");
  combo.SetItemHeight(0, 15);  // refused by Wine for a drop-down list; not examined
  combo.SetItemHeight(1, 15);
}
