// Starting the built program, finding its window, and making sure it ends.
#include "tests/e2e/ProgramProcess.h"

#include <algorithm>

namespace {

// The test executable's folder plus the path from there to the program.
std::wstring ProgramPath() {
  wchar_t own[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, own, MAX_PATH);
  std::wstring path(own);
  // With no separator, npos plus one is 0 and the whole string is erased; otherwise the folder
  // keeps its trailing separator, so C:\t\x.exe becomes C:\t\.
  path.erase(path.find_last_of(L"\\/") + 1);
  const std::string relative = PROGRAM_FROM_TESTS;
  // Each narrow character is widened on its own, so the relative path comes through intact only in
  // ASCII.
  path.append(relative.begin(), relative.end());
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path;
}

}  // namespace

ProgramProcess::ProgramProcess(const std::wstring& arguments) {
  const std::wstring program = ProgramPath();
  const std::wstring folder = program.substr(0, program.find_last_of(L'\\'));
  // CreateProcessW may write into the command line, so it gets a writable buffer; quoting the path
  // keeps a space in it from splitting the first argument.
  std::wstring commandLine = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &startup, &info_)) {
    info_ = {};
  }
}

ProgramProcess::~ProgramProcess() {
  if (!started()) return;
  // A program still running is killed with exit code 1 and given up to 30 s to end before its
  // handles are closed.
  if (WaitForSingleObject(info_.hProcess, 0) != WAIT_OBJECT_0) {
    TerminateProcess(info_.hProcess, 1);
    WaitForSingleObject(info_.hProcess, 30000);
  }
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
}

HWND ProgramProcess::WaitForWindow(const std::wstring& caption, DWORD deadlineMs) const {
  struct Search {
    DWORD processId;
    const std::wstring& caption;
    HWND found;
  } search{info_.dwProcessId, caption, nullptr};
  const ULONGLONG deadline = GetTickCount64() + deadlineMs;
  while (search.found == nullptr && GetTickCount64() < deadline) {
    // The 50 ms wait paces the search and ends it as soon as the program has exited.
    if (WaitForSingleObject(info_.hProcess, 50) == WAIT_OBJECT_0) break;  // it ended
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
          auto& s = *reinterpret_cast<Search*>(parameter);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          wchar_t text[256] = {};
          GetWindowTextW(window, text, 256);
          // Returning TRUE skips windows of other processes, hidden ones and those whose caption
          // differs; FALSE stops the enumeration at the match.
          if (owner != s.processId || !IsWindowVisible(window) || s.caption != text) return TRUE;
          s.found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
  }
  return search.found;
}

bool ProgramProcess::WaitForEnd(DWORD deadlineMs) const {
  return WaitForSingleObject(info_.hProcess, deadlineMs) == WAIT_OBJECT_0;
}
