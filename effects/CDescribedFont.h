// A font that keeps its logical-font description beside it, and takes a whole new one
// from a comma-separated text: thirteen numbers, a face name and a colour.
#pragma once

#include <windows.h>

#include "framework/CFont.h"
#include "framework/CString.h"

class CDescribedFont : public CFont {
 public:
  // Character height 12, normal weight, proof quality, variable pitch (0x12).
  explicit CDescribedFont(CString faceName);
  ~CDescribedFont() override = default;

  // Replaces every field and the colour and creates the font anew; the caller's text
  // keeps only what followed the fourteenth separator. Without a font afterwards when
  // the system cannot create one.
  void SetFromDescription(CString& description);

  // Cuts the text before the first `separator` and the separator's first character off
  // the front of `source` and returns that text. When the separator does not occur (or
  // is null) the source stays whole and the token is empty.
  static CString ExtractToken(CString& source, const wchar_t* separator);

  LOGFONTW m_logFont;
  COLORREF m_fontColor;  // stored only; nothing here draws in it
};
