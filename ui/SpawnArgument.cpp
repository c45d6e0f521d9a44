// Quoting one argument by the rules that the runtime's command-line parsing undoes.
#include "ui/SpawnArgument.h"

CString SpawnArgument(const CString& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == CString::npos) return argument;
  CString quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count double only before a quote.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(backslashes * 2, L'\\');  // they stand before the closing quote
  quoted.push_back(L'"');
  return quoted;
}
