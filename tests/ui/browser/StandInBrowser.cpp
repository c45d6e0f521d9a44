// Stands in for the web browser in the help launcher's tests: appends the arguments
// that it was given, as the runtime parsed them, to "arguments.txt" beside itself,
// one record per start: the count, then one argument per line, then "--".
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  path.resize(path.find_last_of(L'\\') + 1);
  path += L"arguments.txt";

  std::wstring record = std::to_wstring(argc) + L"\n";
  for (int i = 0; i < argc; ++i) record += std::wstring(argv[i]) + L"\n";
  record += L"--\n";

  // One write per record, so that two browsers started at once do not interleave.
  HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, record.data(), static_cast<DWORD>(record.size() * sizeof(wchar_t)), &written, nullptr);
  CloseHandle(file);
  return 0;
}
