// A font.
#pragma once

#include "framework/CGdiObject.h"

class CFont : public CGdiObject {
 public:
  // Attach refuses a null handle, so a failed creation returns FALSE and attaches nothing.
  BOOL CreateFontIndirect(const LOGFONTW* description) { return Attach(::CreateFontIndirectW(description)); }
  HFONT GetSafeHandle() const { return static_cast<HFONT>(m_hObject); }
};
