// The about box's "Help": the browser on the help page of the current directory,
// started without waiting for it.
#include <windows.h>

#include <cerrno>
#include <cwchar>
#include <process.h>

#include "framework/CString.h"
#include "ui/CAboutDlg.h"
#include "ui/SpawnArgument.h"

namespace {

constexpr DWORD kFolderRoom = 256;  // characters, the terminator included

}  // namespace

// The runtime's spawn joins its arguments with blanks and quotes none, so the page's
// path is quoted here, or a path with blanks would reach the browser in pieces. An
// unset or overlong ProgramFiles or current directory is reported like a failed start.
void CAboutDlg::OnHelpButton() {
  int failure = 0;  // an errno value; 0 while every step has worked
  wchar_t programFiles[kFolderRoom] = {};
  const DWORD programFilesLength = GetEnvironmentVariableW(L"ProgramFiles", programFiles, kFolderRoom);
  if (programFilesLength == 0 || programFilesLength >= kFolderRoom) {
    programFiles[0] = L'\0';
    failure = programFilesLength == 0 ? ENOENT : ERANGE;
  }
  CString browserPath;
  browserPath.Format(L"%ls\\Internet Explorer\\iexplore.exe", programFiles);

  wchar_t currentDirectory[kFolderRoom] = {};
  if (_wgetcwd(currentDirectory, kFolderRoom) == nullptr) {
    currentDirectory[0] = L'\0';
    if (failure == 0) failure = errno;
  }
  CString pagePath;
  pagePath.Format(L"%ls\\Quorvane.htm", currentDirectory);

  if (failure == 0) {
    const CString quotedPage = SpawnArgument(pagePath);
    const wchar_t* const arguments[] = {L"iexplore", quotedPage.c_str(), nullptr};
    const intptr_t process = _wspawnvp(_P_NOWAIT, browserPath.c_str(), arguments);
    if (process != -1) {
      CloseHandle(reinterpret_cast<HANDLE>(process));  // the browser lives on its own
      return;
    }
    failure = errno;
  }
  CString message;
  message.Format(L"Error is 0x%x for %ls %ls", static_cast<unsigned>(failure), browserPath.c_str(),
                 pagePath.c_str());
  MessageBox(message.c_str(), L"Error launching help", MB_OK);
}
