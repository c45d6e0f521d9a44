// The framework's wide (UTF-16) string: a std::wstring with printf-style formatting
// and loading from the string table.
#pragma once

#include <windows.h>

#include <string>

class CString : public std::wstring {
 public:
  using std::wstring::wstring;
  CString() = default;
  CString(const std::wstring& text) : std::wstring(text) {}

  // Replaces the text. With mingw-w64's C99 stdio a wide "%s" expects a narrow string,
  // so format wide arguments with "%ls". "%I64u" and "%%" work as usual.
  void Format(const wchar_t* format, ...);

  // The text of a string resource of this program; the empty text when it is missing.
  BOOL LoadString(UINT id);
};
