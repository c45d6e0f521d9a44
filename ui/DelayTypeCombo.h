// The delay-type drop-downs that the main dialog and the editor share.
#pragma once

#include "framework/CComboBox.h"

// Item 0 stands for DelayType Static, item 1 for Variable.
void FillDelayTypes(const CComboBox& combo);
