// An IPv4 address control: four fields, the first in bits 31 to 24 of the address.
#pragma once

#include <commctrl.h>

#include "framework/CWnd.h"

class CIPAddressCtrl : public CWnd {
 public:
  void SetAddress(DWORD address) const { SendMessage(IPM_SETADDRESS, 0, static_cast<LPARAM>(address)); }
  // The four fields, first field first; returns how many fields are not blank.
  int GetAddress(BYTE& field0, BYTE& field1, BYTE& field2, BYTE& field3) const {
    DWORD address = 0;
    const int filled = static_cast<int>(SendMessage(IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)));
    field0 = FIRST_IPADDRESS(address), field1 = SECOND_IPADDRESS(address), field2 = THIRD_IPADDRESS(address), field3 = FOURTH_IPADDRESS(address);
    return filled;
  }
};
