// Splitting the program's path off its command line.
#include "framework/CommandLine.h"

const wchar_t* SkipProgramPath(const wchar_t* commandLine) {
  if (commandLine == nullptr) return L"";
  const wchar_t* at = commandLine;
  if (*at == L'"') {
    // A quoted path may hold blanks; it ends at the closing quote.
    ++at;
    while (*at != L'\0' && *at != L'"') ++at;
    if (*at == L'"') ++at;
  } else {
    while (*at != L'\0' && *at != L' ' && *at != L'\t') ++at;
  }
  while (*at == L' ' || *at == L'\t') ++at;
  return at;
}
