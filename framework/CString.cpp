// Formatting and string-table loading for CString.
#include "framework/CString.h"
#include "framework/ModuleInstance.h"

#include <cstdarg>
#include <cwchar>
#include <vector>

void CString::Format(const wchar_t* format, ...) {
  std::vector<wchar_t> buffer(256);
  for (;;) {
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vswprintf(buffer.data(), buffer.size(), format, arguments);
    va_end(arguments);
    if (length >= 0 && static_cast<std::size_t>(length) < buffer.size()) {
      assign(buffer.data(), length);
      return;
    }
    // vswprintf reports truncation only as a failure: grow and try again, within reason.
    if (buffer.size() >= (1u << 24)) {
      clear();
      return;
    }
    buffer.resize(buffer.size() * 4);
  }
}

BOOL CString::LoadString(UINT id) {
  const wchar_t* text = nullptr;
  // With a length of 0, LoadStringW hands back a read-only pointer to the resource.
  const int length = ::LoadStringW(AfxGetInstanceHandle(), id,
                                 reinterpret_cast<LPWSTR>(&text), 0);
  if (length <= 0 || text == nullptr) {
    clear();
    return FALSE;
  }
  assign(text, length);
  return TRUE;
}
